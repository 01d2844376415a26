// Parameter lines: saving a row's state as lines, and reading one line into it.
#include <string>

#include "base/fields.h"
#include "modules/module_lines.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/pic_module.h"
#include "modules/picture/picblock/picblock_parts.h"

namespace tv {

using namespace picblock;

namespace {

// The keys in the order they are saved, with the "photo" line between the numbers and the switches.
constexpr PicKey<PicblockState, int32_t> NUMBER_KEYS[] = {
    {"v1", &PicblockState::v1, 0, 100000},   {"v2", &PicblockState::v2, 0, 100000},
    {"v3", &PicblockState::v3, 0, 100000},   {"v4", &PicblockState::v4, 0, 100000},
    {"v5", &PicblockState::v5, 0, 100000},   {"v6", &PicblockState::v6, 0, 100000},
    {"v7", &PicblockState::v7, 0, 100000},   {"v8", &PicblockState::v8, 0, 100000},
    {"v9", &PicblockState::v9, 0, 100000},   {"v10", &PicblockState::v10, 0, 100000},
    {"v11", &PicblockState::v11, 0, 100000}, {"v12", &PicblockState::v12, 0, 100000},
};
// A key table is typed by its member, so the byte fields need one apart from the int32_t numbers.
// Switches are bounded by 1, colour parts by 255.
constexpr PicKey<PicblockState, uint8_t> BYTE_KEYS[] = {
    {"overlay", &PicblockState::overlay, 0, 1},   {"keep_bg", &PicblockState::keep_bg, 0, 1},
    {"clear_bg", &PicblockState::clear_bg, 0, 1}, {"shad", &PicblockState::shad, 0, 1},
    {"shad_dir", &PicblockState::shad_dir, 0, 1}, {"round", &PicblockState::round, 0, 1},
    {"fade_pic", &PicblockState::fade_pic, 0, 1}, {"col_r", &PicblockState::col_r, 0, 255},
    {"col_g", &PicblockState::col_g, 0, 255},     {"col_b", &PicblockState::col_b, 0, 255},
};

} // namespace

void picblock_save(ModuleCall* call, const PicblockState* st) {
    pic_save_keys(call, st, NUMBER_KEYS);
    // Saved by registry name, since an index depends on the order in which pictures entered the
    // table. An index outside the table is written as "unknown".
    module_writef(call, "photo,%s", pic_table_name(&photos, st->photo));
    pic_save_keys(call, st, BYTE_KEYS);
}

// Tries the number keys, then the byte keys, then photo; the first table that takes the key ends
// the search, so a key belongs in one table only.
void picblock_parse(ModuleCall* call, PicblockState* st) {
    const ModuleLine split = module_line_split(call);
    const std::string &key = split.name, &value = split.value;
    if (pic_parse_keys(call, st, key, value, NUMBER_KEYS) || pic_parse_keys(call, st, key, value, BYTE_KEYS))
        return;
    // The photo table must be filled before a photo line is read. With 10 pictures in it,
    // "photo,3" selects index 3 if nothing is registered as "3"; a value that matches nothing
    // leaves the photo unchanged and is reported.
    if (key != "photo")
        module_line_unknown(call);
    else if (!pic_table_parse(&photos, value, &st->photo, true))
        module_line_no_name(call, value);
}

} // namespace tv
