/*
 * Start-up frees what an earlier init left, loads the maps, allocates two frames per channel and
 * the key table, and builds the first four ramps. Maps fill FADERS.maps from the front, and
 * map_count marks how many entries are valid, so lookups by index go through fader_map_entry. The
 * ramps turn a position into a table row and a blend level ahead of time.
 */
#include "mixer/fader_block.h"

#include <cstdlib>
#include <string>

#include "base/fields.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/ramp_store.h"
#include "gfx/scale.h"

namespace tv {

FaderBlock FADERS{};
FrameSlot CHANNEL_FRAME[4] = {};
FrameSlot CHANNEL_BACK_FRAME[4] = {};

namespace {
constexpr int32_t LIST_LINE_CAPACITY = 128;
constexpr size_t MAP_PATH_MAX = 127;

// Stands in both getters after init, so that calling one gives null instead of jumping through a
// null pointer.
uint32_t* getter_none() {
    return nullptr;
}

// Loads one map picture into the next free map; refuses pictures the transitions cannot read as one
// byte per frame pixel.
bool fader_map_load(const DatName& path, uint8_t key) {
    if (FADERS.map_count >= FADER_MAP_MAX) return false;
    // The next free entry is filled in place and counted only at the end, so a refused picture
    // leaves it free for the next one.
    FaderMap& m = FADERS.maps[FADERS.map_count];
    if (file_load_picture(path, &m.map) != 0) return false;
    if (m.map.kind != PIC_8 || m.map.width != FRAME_WIDTH || m.map.height != FRAME_HEIGHT) {
        log("ERROR (fader_init) >> %s is not an 8-bit %dx%d map", path.c_str(), FRAME_WIDTH, FRAME_HEIGHT);
        gfx_pic_free(&m.map);
        return false;
    }
    // The thumbnail is optional: the map is counted even when its allocation fails.
    if (gfx_pic_alloc8(&m.thumb, 32, 24)) gfx_thumb_32x24(m.map.pixels, m.thumb.pixels);
    m.key = key;
    ++FADERS.map_count;
    return true;
}
} // namespace

void fader_maps_load() {
    const FileOrigin own{"fader_init"};
    const DatName list = file_dat_name(own, "tarvelin\\fadermaps\\list.txt");
    TextReader reader;
    if (!text_reader_open(&reader, list, TEXT_CHECKED, 0)) {
        // Without a list the mask becomes the only map. Its key stays lower case, which no list
        // entry can have, since their letters are raised to upper case.
        fader_map_load(file_dat_name(own, "tarvelin\\motionblur\\mask.tga"), 'q');
        return;
    }
    reader.what = "fader_init"; // the log's name; the names still come from the list
    reader.comments = "#;";     // a comment longer than a line is cut without a word
    char line[LIST_LINE_CAPACITY];
    while (FADERS.map_count < FADER_MAP_MAX && text_reader_line(&reader, line, LIST_LINE_CAPACITY)) {
        // Lowers the whole line, so file names are looked up in lower case and the key has to be
        // raised again below.
        field_trim_lower(line);
        if (line[0] == 0 || line[0] == '#' || line[0] == ';') continue;
        std::string key = field_nth(line, 0, ' ', 1);
        std::string name = field_nth(line, 1, ' ', 1);
        if (key.empty() || name.empty()) continue;
        const DatName path = file_dat_name(text_reader_origin(&reader), "tarvelin\\fadermaps\\", name);
        if (!path.ok()) continue;
        if (path.str().size() > MAP_PATH_MAX) {
            log("ERROR (fader_init) >> map name too long: %s", name.c_str());
            continue;
        }
        char k = key[0];
        fader_map_load(path, static_cast<uint8_t>(k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k));
    }
    text_reader_close(&reader);
}

void fader_init() {
    log("> faders < init");
    // Must come before the allocations, or a second init would lose the maps and frames of the
    // first.
    fader_release();
    FADERS.getter_a = getter_none;
    FADERS.getter_b = getter_none;
    FADERS.map_count = 0;
    fader_maps_load();
    for (int c = 0; c < 4; ++c) {
        CHANNEL_FRAME[c] = frame_alloc();
        CHANNEL_BACK_FRAME[c] = frame_alloc();
    }
    for (int s = 0; s < 4; ++s) fader_build_ramp(s, 0);
    mem_alloc(&FADERS.key_table, KEY_TABLE_BYTES);
}

void fader_release() {
    for (FaderMap& m : FADERS.maps) {
        gfx_pic_free(&m.map);
        gfx_pic_free(&m.thumb);
        m.key = 0;
    }
    FADERS.map_count = 0;
    mem_release(&FADERS.key_table);
    for (int c = 0; c < 4; ++c) {
        mem_release(&CHANNEL_FRAME[c]);
        mem_release(&CHANNEL_BACK_FRAME[c]);
    }
}

void fader_build_ramp(int32_t slot, int32_t width) {
    // A slot outside the tables is ignored, while a width out of range is clamped; at most 127
    // keeps the divisor d at 2 or more.
    if (slot < 0 || slot >= RAMP_SLOT_COUNT) return;
    if (width < 0) width = 0;
    if (width > 127) width = 127;
    const int32_t d = 256 - 2 * width;
    // Covers 256 positions on either side of 0..255 too, so a position that runs past an end finds
    // the end's value without a clamp.
    for (int32_t p = -256; p <= 511; ++p) {
        int32_t row, level;
        if (p >= 256 - width) {
            row = 127 * 256;
            level = 255;
        } else if (p < width) {
            row = 0;
            level = 0;
        } else {
            // The ramp rises between width and 256 - width, so a greater width makes it steeper.
            // With width 64, d is 128; position 128 gives k = 64, table row 63 (stored as offset
            // 16128) and level 127.
            const int32_t k = p - width;
            row = (127 * k / d) * 256;
            level = 255 * k / d;
        }
        const int32_t i = ramp_index(p);
        RAMP_ROW[slot][i] = row;
        // The level sits in both 16-bit halves, 127 as 0x007F007F, and is stored three times in a
        // row like the row offset.
        const uint32_t pair = static_cast<uint32_t>(level) | static_cast<uint32_t>(level) << 16;
        for (int j = 0; j < 3; ++j) {
            RAMP_ROW3[slot][3 * i + j] = row;
            RAMP_PAIR3[slot][3 * i + j] = pair;
        }
    }
}

FaderMap* fader_map_entry(int32_t index) {
    if (FADERS.map_count <= 0) return nullptr;
    if (index < 0 || index >= FADERS.map_count) index = 0;
    return &FADERS.maps[index];
}

Picture* fader_map_at(int32_t index) {
    FaderMap* entry = fader_map_entry(index);
    return entry ? &entry->map : nullptr;
}

} // namespace tv
