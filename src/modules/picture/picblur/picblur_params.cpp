// Parameter lines: saving a row's state as lines, and reading one line into it.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/line_fault.h"
#include "base/show_time.h"
#include "modules/module_lines.h"
#include "modules/picture/picblur/picblur_parts.h"

namespace tv {

using namespace picblur;

namespace {

void write(ModuleCall* call, const char* format, ...) __attribute__((format(printf, 2, 3)));
void write(ModuleCall* call, const char* format, ...) {
    char line[192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    call->write_line(line);
}

// The entry whose name or alias is the text, as the "pic" line selects it, or -1. An empty text is the
// alias of a list entry (which has none) and the name of a browse entry, so it names one of them when
// the bank holds any.
int32_t find_entry(const std::string& text) {
    for (int32_t i = 0; i < entry_count; ++i)
        if (text == entries[i].name || text == entries[i].alias) return i;
    return -1;
}

} // namespace

void picblur_save(ModuleCall* call, const PicblurState* st) {
    if (!call->write_line) return;
    const int32_t row = call->layer < PICBLUR_ROWS ? call->layer : 0;
    const char* name = st->pic >= 0 && st->pic < entry_count ? entries[st->pic].name : "";
    write(call, "pic,%s", name);
    write(call, "pos_x,%f", static_cast<double>(st->pos_x));
    write(call, "pos_y,%f", static_cast<double>(st->pos_y));
    write(call, "scale,%d", st->scale);
    write(call, "scale_wid,%d", kept_width[row]);
    write(call, "scale_hei,%d", kept_height[row]);
    write(call, "scale_anim,%d", st->scale_anim);
    write(call, "scale_anim_time,%d", st->scale_anim_time);
    write(call, "scale_anim_min,%d", st->scale_anim_min);
    write(call, "shift_size,%d", st->shift_size);
    write(call, "rand_size,%d", st->rand_size);
    write(call, "rot_size,%d", st->rot_size);
    write(call, "rot_pos,%f", static_cast<double>(st->rot_pos));
    write(call, "blur,%d", st->blur);
    if (st->blur_flash) write(call, "blur_flash");
    if (st->fire) write(call, "fire");
    if (st->flash) write(call, "flash");
    write(call, "color_cut,%d", st->color_cut);
    write(call, "color_cut_type,%d", st->color_cut_type);
    if (st->color_cut_rand) write(call, "color_cut_rand");
    if (!st->red) write(call, "red_off");
    if (!st->green) write(call, "green_off");
    if (!st->blue) write(call, "blue_off");
}

void picblur_parse(ModuleCall* call, PicblurState* st) {
    if (!call->line) return;
    const ModuleLine split = module_line_split(call);
    const std::string &key = split.name, &value = split.value;
    const int32_t row = call->layer < PICBLUR_ROWS ? call->layer : -1;
    const auto number = [&] { return module_line_int(call, value); };
    if (key == "load") {
        // A load that adds nothing is told, an empty one too: saves never write "load".
        if (!picblur_load_line(value)) line_fault_note(&call->fault, LINE_FAULT_NAME, 1);
    } else if (key == "pic") {
        const int32_t i = find_entry(value);
        if (i < 0) {
            module_line_no_name(call, value);
            return;
        }
        // An empty name selects the first entry without an alias: told as read as that entry.
        if (value.empty()) line_fault_read_as(&call->fault, entries[i].name, 1);
        picblur_show(st, i);
    } else if (key == "pos_x") {
        st->pos_x = module_line_float(call, value);
    } else if (key == "pos_y") {
        st->pos_y = module_line_float(call, value);
    } else if (key == "scale") {
        st->scale = util_clamp(number(), 0, 255);
        st->cached_scale = 255;
        st->cached_pic = -1;
        if (row >= 0) kept_width[row] = kept_height[row] = 0;
    } else if (key == "scale_wid") {
        if (row >= 0) kept_width[row] = number();
    } else if (key == "scale_hei") {
        if (row >= 0) kept_height[row] = number();
    } else if (key == "scale_anim") {
        st->scale_anim = static_cast<uint8_t>(number());
        st->anim_start = SHOW_TIME_MS;
    } else if (key == "scale_anim_time") {
        st->scale_anim_time = util_clamp(number(), 2, 99999);
    } else if (key == "scale_anim_min") {
        st->scale_anim_min = util_clamp(number(), 0, 255);
    } else if (key == "shift_size") {
        st->shift_size = number();
    } else if (key == "rand_size") {
        st->rand_size = number();
    } else if (key == "rot_size") {
        st->rot_size = number();
    } else if (key == "rot_pos") {
        st->rot_pos = module_line_float(call, value);
    } else if (key == "blur") {
        st->blur = static_cast<uint8_t>(util_clamp(number(), 0, 127)); // a weight row of the blend table
    } else if (key == "blur_flash") {
        module_line_alone(call);
        st->blur_flash = 1;
    } else if (key == "fire") {
        module_line_alone(call);
        st->fire = 1;
    } else if (key == "flash") {
        module_line_alone(call);
        st->flash = 1;
    } else if (key == "color_cut") {
        st->color_cut = static_cast<uint8_t>(util_clamp(number(), 0, 7)); // an index into the masks
    } else if (key == "color_cut_type") {
        st->color_cut_type = static_cast<uint8_t>(number());
    } else if (key == "color_cut_rand") {
        module_line_alone(call);
        st->color_cut_rand = 1;
    } else if (key == "red_off") {
        module_line_alone(call);
        st->red = 0;
    } else if (key == "green_off") {
        module_line_alone(call);
        st->green = 0;
    } else if (key == "blue_off") {
        module_line_alone(call);
        st->blue = 0;
    } else {
        module_line_unknown(call);
    }
}

} // namespace tv
