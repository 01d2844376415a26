// The faders' shared working store: the input getters, the fader maps, the channels' double-buffered
// frames, the soft-edge ramps and the colour-key table.
#pragma once

#include <cstdint>

#include "base/frames.h"
#include "gfx/picture.h"

namespace tv {

constexpr int FADER_MAP_MAX = 36;
constexpr int32_t KEY_TABLE_BYTES = 262144;

// A frame getter: returns the pixels of the frame holding a fader input (may render on demand).
using FrameGetter = uint32_t* (*)();

struct FaderMap {
    uint8_t key;   // upper-case first character of the list line; 'q' for the mask fallback
    Picture map;   // 8-bit, the engine frame size
    Picture thumb; // 8-bit, 32 x 24
};

struct FaderBlock {
    uint8_t map_weights[3][256]; // per ramp slot: the map transitions' mask or weight table
    FrameGetter getter_a;
    FrameGetter getter_b;
    int32_t map_count;
    FaderMap maps[FADER_MAP_MAX];
    uint8_t* key_table; // colour-key table: (b >> 2) | (g >> 2) << 6 | (r >> 2) << 12
};

extern FaderBlock FADERS;
extern FrameSlot CHANNEL_FRAME[4];
extern FrameSlot CHANNEL_BACK_FRAME[4];

void fader_init();
// Releases the fader maps, the channels' frames and the colour-key table.
void fader_release();
// Rebuilds one ramp slot (0..6) for a soft edge of the given width (0..127).
void fader_build_ramp(int32_t slot, int32_t width);
// The map a map index stands for: an index beyond the loaded maps shows map A (the first); null when
// no map is loaded.
Picture* fader_map_at(int32_t index);
// The same map's whole entry, with its thumbnail.
FaderMap* fader_map_entry(int32_t index);
// Index of the colour-key table entry of a pixel.
inline uint32_t fader_key_index(uint32_t pixel) {
    return ((pixel & 0xFF) >> 2) | (((pixel >> 8) & 0xFF) >> 2) << 6 | (((pixel >> 16) & 0xFF) >> 2) << 12;
}

} // namespace tv
