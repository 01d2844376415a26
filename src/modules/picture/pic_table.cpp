/*
 * Keeps one ordered list of picture pointers per table, in which loaded pictures point into the
 * table's own records and collected ones point at records owned elsewhere. Loading and collecting
 * both append from the current count, so a reload starts with pic_table_free. Lookups turn a
 * registered name or a number into an index, which is what callers store.
 */
#include "modules/picture/pic_table.h"

#include <cstdlib>
#include <string>

#include "base/fields.h"
#include "base/line_reader.h"
#include "base/log.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"

namespace tv {

void pic_table_free(PicTable* t) {
    // Registry entries go first, so no lookup can return a record whose pixels are already freed.
    // Collected pictures only leave the list; their pixels are not freed here.
    if (t->own_count > 0) picreg_remove_group(t->group);
    for (int32_t i = 0; i < t->own_count; ++i) gfx_pic_free(&t->own[i]);
    t->own_count = 0;
    t->count = 0;
}

bool pic_list_lines(const DatName& path, int32_t capacity, const char* comments,
                    const std::function<bool(const char* text, const FileOrigin& at)>& line) {
    TextReader reader;
    if (!text_reader_open(&reader, path, TEXT_LIST, 1)) return false;
    reader.comments = comments;
    std::string text(static_cast<size_t>(capacity > 1 ? capacity : 2), '\0');
    // A callback that returns false ends the reading early, yet the result is still true: it
    // reports only that the list was opened.
    while (text_reader_line(&reader, text.data(), static_cast<int32_t>(text.size())))
        if (!line(text.c_str(), text_reader_origin(&reader))) break;
    text_reader_close(&reader);
    return true;
}

bool pic_list_picture(const FileOrigin& at, const std::string& folder, const char* name,
                      const char* load_error, Picture* picture, std::string* path) {
    const DatName file = file_dat_name(at, folder, name);
    // A refused name is not logged here and leaves both outputs as they were.
    if (!file.ok()) return false;
    *path = file.str();
    *picture = Picture{};
    if (file_load_picture(file, picture) == 0) return true;
    log(load_error, path->c_str());
    return false;
}

void pic_table_load_list(PicTable* t, const PicListRules& rules) {
    auto load = [&](const char* name, const FileOrigin& at) {
        // Two limits apply: with a capacity of 256, loading still stops after 128 own records.
        if (t->count >= t->capacity || t->own_count >= PIC_TABLE_OWN_MAX) return false;
        if (name[0] == 0 || (rules.skip_comments && (name[0] == '#' || name[0] == ';'))) return true;
        // The line is lower-cased already, so the registered name is the one parameter lines give.
        Picture* p = &t->own[t->own_count];
        std::string path;
        // own_count has not moved yet, so the next line reuses this record after a failed load.
        if (!pic_list_picture(at, std::string(rules.folder) + "\\", name, rules.load_error, p, &path))
            return true;
        if (rules.to32 && p->kind == PIC_8) {
            // A grey picture is drawn as 32-bit pixels: grey and opaque.
            gfx_pic_to32(p);
            gfx_pic_set_alpha(p, 255);
        }
        ++t->own_count;
        t->pics[t->count++] = p;
        // Registered after the conversion, so users of the registry get the final pixel format.
        picreg_add(p, path.c_str(), t->group);
        return true;
    };
    if (!pic_list_lines(file_dat_name(FileOrigin{rules.folder}, rules.list_path), 512,
                        rules.skip_comments ? "#;" : "", load) &&
        rules.access_error)
        log(rules.access_error, rules.list_path);
}

void pic_table_collect(PicTable* t) {
    const int32_t n = picreg_count_group(t->group);
    for (int32_t i = 0; i < n && t->count < t->capacity; ++i) {
        Picture* p = picreg_nth_in_group(i, t->group);
        // The index check keeps a second collection from adding a picture twice.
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
    // A registered name wins over a number, even when its picture is outside this table: the value
    // is then refused, not read as an index.
    if (const Picture* p = picreg_find(value.c_str())) {
        const int32_t i = pic_table_index_of(t, p);
        if (i >= 0) *index = i;
        return i >= 0;
    }
    // Only a value that is wholly a number is an index: a misspelt name that begins with digits is a
    // name of nothing, not the picture of its leading number.
    if (!by_number || !util_is_whole_number(value)) return false;
    const int32_t n = util_atoi(value);
    if (n >= 0 && n < t->count) *index = n;
    return n >= 0 && n < t->count;
}

int32_t pic_table_step(const PicTable* t, int32_t index, int32_t step) {
    if (t->count <= 0) return index;
    const int32_t i = (index + step) % t->count;
    // With 5 pictures, a step of -1 from 0 leaves -1, which becomes 4.
    return i < 0 ? i + t->count : i;
}

} // namespace tv
