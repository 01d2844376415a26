// The offset maps of the OFFSET effect: pairs of 8-bit pictures of the frame size read from the offset
// list at start-up, whose bytes say where each pixel takes its source column and row from; each with its
// full-strength map and a 32 x 24 preview.
#pragma once

#include <cstdint>

#include "gfx/picture.h"
#include "posteffects/pfx_buffers.h"

namespace tv {

constexpr int32_t PFX_OFFSET_ICON_W = 32, PFX_OFFSET_ICON_H = 24;

// The first PFX_OFFSET_COUNT entries are in use.
extern Picture PFX_OFFSET_X[PFX_OFFSET_MAPS_MAX];
extern Picture PFX_OFFSET_Y[PFX_OFFSET_MAPS_MAX];
extern Picture PFX_OFFSET_ICON[PFX_OFFSET_MAPS_MAX];
extern int32_t* PFX_OFFSET_FULL[PFX_OFFSET_MAPS_MAX]; // frame-sized: level 255 with smoothing

// Reads "tarvelin\posteffects\offset\list.txt" (lines "file1 file2") and the two pictures of each item.
// Items whose pictures fail to load or are not 8-bit pictures of the frame size, blank lines and items
// past the 32nd take no place (logged).
void pfx_load_offset_maps();
// Fills out (a frame-sized map of byte offsets) from map's pictures at level 0..255; with smoothing each
// inner pixel reads 17 samples around it.
void pfx_build_offset_map(int32_t map, int32_t* out, int32_t level, int32_t smoothing);
// Releases the pictures and maps of this unit.
void pfx_free_offset_maps();

} // namespace tv
