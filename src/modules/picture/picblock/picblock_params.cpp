// Parameter lines: saving a row's state as lines, and reading one line into it.
#include <string>

#include "base/fields.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/picblock/picblock_parts.h"

namespace tv {

using namespace picblock;

namespace {

// The numbers in the order they are saved, each read back clamped to 0..100000.
struct NumberKey {
    const char* key;
    int32_t PicblockState::*field;
};
constexpr NumberKey NUMBER_KEYS[] = {
    {"v1", &PicblockState::v1},   {"v2", &PicblockState::v2},   {"v3", &PicblockState::v3},
    {"v4", &PicblockState::v4},   {"v5", &PicblockState::v5},   {"v6", &PicblockState::v6},
    {"v7", &PicblockState::v7},   {"v8", &PicblockState::v8},   {"v9", &PicblockState::v9},
    {"v10", &PicblockState::v10}, {"v11", &PicblockState::v11}, {"v12", &PicblockState::v12},
};

// The switches in the order they are saved, each read back as 0 or 1.
struct FlagKey {
    const char* key;
    uint8_t PicblockState::*field;
};
constexpr FlagKey FLAG_KEYS[] = {
    {"overlay", &PicblockState::overlay},   {"keep_bg", &PicblockState::keep_bg},
    {"clear_bg", &PicblockState::clear_bg}, {"shad", &PicblockState::shad},
    {"shad_dir", &PicblockState::shad_dir}, {"round", &PicblockState::round},
    {"fade_pic", &PicblockState::fade_pic},
};
constexpr FlagKey COLOUR_KEYS[] = {
    {"col_r", &PicblockState::col_r}, {"col_g", &PicblockState::col_g}, {"col_b", &PicblockState::col_b}};

} // namespace

void picblock_save(ModuleCall* call, const PicblockState* st) {
    for (const NumberKey& k : NUMBER_KEYS) pic_writef(call, "%s,%d", k.key, st->*k.field);
    pic_writef(call, "photo,%s", pic_table_name(&photos, st->photo));
    for (const FlagKey& k : FLAG_KEYS) pic_writef(call, "%s,%d", k.key, st->*k.field);
    for (const FlagKey& k : COLOUR_KEYS) pic_writef(call, "%s,%d", k.key, st->*k.field);
}

void picblock_parse(ModuleCall* call, PicblockState* st) {
    if (!call->line) return;
    const std::string key = field_first(call->line), value = field_second(call->line);
    for (const NumberKey& k : NUMBER_KEYS)
        if (key == k.key) {
            st->*k.field = util_atoi_clamped(value, 0, 100000);
            return;
        }
    for (const FlagKey& k : FLAG_KEYS)
        if (key == k.key) {
            st->*k.field = static_cast<uint8_t>(util_atoi_clamped(value, 0, 1));
            return;
        }
    for (const FlagKey& k : COLOUR_KEYS)
        if (key == k.key) {
            st->*k.field = static_cast<uint8_t>(util_atoi_clamped(value, 0, 255));
            return;
        }
    if (key == "photo") pic_table_parse(&photos, value, &st->photo, true);
}

} // namespace tv
