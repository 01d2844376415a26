#include "modules/picture/pic_table.h"

#include <cstdlib>
#include <string>

#include "base/fields.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"

namespace tv {

void pic_table_free(PicTable* t) {
    if (t->own_count > 0) picreg_remove_group(t->group);
    for (int32_t i = 0; i < t->own_count; ++i) gfx_pic_free(&t->own[i]);
    t->own_count = 0;
    t->count = 0;
}

bool pic_list_lines(const char* path, int32_t capacity, const std::function<bool(const char*)>& line) {
    uint8_t* block = nullptr;
    int32_t size = file_read_all(path, &block, 0);
    if (size < 0) return false;
    std::string text(static_cast<size_t>(capacity > 1 ? capacity : 2), '\0');
    int32_t pos = 0;
    while (file_read_line_mem(reinterpret_cast<const char*>(block), &size, &pos, text.data(),
                              static_cast<int32_t>(text.size()), 1))
        if (!line(text.c_str())) break;
    std::free(block);
    return true;
}

void pic_table_load_list(PicTable* t, const PicListRules& rules) {
    int32_t number = 0;
    auto load = [&](const char* name) {
        ++number;
        if (t->count >= t->capacity || t->own_count >= PIC_TABLE_OWN_MAX) return false;
        if (name[0] == 0 || (rules.skip_comments && (name[0] == '#' || name[0] == ';'))) return true;
        if (!file_name_inside_dat(rules.list_path, name, number)) return true;
        // The line is lower-cased already, so the registered name is the one parameter lines give.
        const std::string path = std::string(rules.folder) + "\\" + name;
        Picture* p = &t->own[t->own_count];
        *p = Picture{};
        if (file_load_picture(path.c_str(), p) != 0) {
            log(rules.load_error, path.c_str());
            return true;
        }
        if (rules.to32 && p->kind == PIC_8) {
            // A grey picture is drawn as 32-bit pixels: grey and opaque.
            gfx_pic_to32(p);
            gfx_pic_set_alpha(p, 255);
        }
        ++t->own_count;
        t->pics[t->count++] = p;
        picreg_add(p, path.c_str(), t->group);
        return true;
    };
    if (!pic_list_lines(rules.list_path, 512, load) && rules.access_error)
        log(rules.access_error, rules.list_path);
}

void pic_table_collect(PicTable* t) {
    const int32_t n = picreg_count_group(t->group);
    for (int32_t i = 0; i < n && t->count < t->capacity; ++i) {
        Picture* p = picreg_nth_in_group(i, t->group);
        if (p && p->kind == PIC_32 && pic_table_index_of(t, p) < 0) t->pics[t->count++] = p;
    }
}

Picture* pic_table_at(const PicTable* t, int32_t i) {
    return i >= 0 && i < t->count ? t->pics[i] : nullptr;
}

int32_t pic_table_index_of(const PicTable* t, const Picture* picture) {
    if (!picture) return -1;
    for (int32_t i = 0; i < t->count; ++i)
        if (t->pics[i] == picture) return i;
    return -1;
}

const char* pic_table_name(const PicTable* t, int32_t i) {
    const Picture* p = pic_table_at(t, i);
    return p ? picreg_name_of(p) : "unknown";
}

bool pic_table_parse(const PicTable* t, const std::string& value, int32_t* index, bool by_number) {
    if (const Picture* p = picreg_find(value.c_str())) {
        const int32_t i = pic_table_index_of(t, p);
        if (i >= 0) *index = i;
        return i >= 0;
    }
    if (!by_number) return false;
    const int32_t n = util_atoi(value);
    if (n >= 0 && n < t->count) *index = n;
    return n >= 0 && n < t->count && util_is_number(value);
}

int32_t pic_table_step(const PicTable* t, int32_t index, int32_t step) {
    if (t->count <= 0) return index;
    const int32_t i = (index + step) % t->count;
    return i < 0 ? i + t->count : i;
}

} // namespace tv
