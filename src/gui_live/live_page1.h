// The parts of the posteffects editor's effects page 1, each appending its groups' layout entries
// (the cursor moves on) and binding its records to the edit copy.
#pragma once

#include <cstdint>

#include "gfx/picture.h"
#include "gui_live/live_layout.h"

namespace tv {

// Rows 1..18: levels, gray, negative, strobe, flip, mirror, zoom 2x, zoom, blur and the colours.
void live_page1_top_add(WidgetLayoutEntry*& at);
// The position and shift pads, the knob groups of threshold, dither and posterize, mosaic and emboss.
void live_page1_pads_add(WidgetLayoutEntry*& at);
// Difference, raster, offset with its map browser, font and snapshots, feedback.
void live_page1_maps_add(WidgetLayoutEntry*& at);
// Frees the zoom 2x preview's picture.
void live_page1_release();
// The zoom 2x preview of a centre: the 16 x 12 box zoomed and a cross at the centre, in a 32 x 24
// 8-bit picture.
void live_zoom2x_preview_paint(Picture* pic, int32_t pos_x, int32_t pos_y);
// The font cycle's name of loaded face v, centred in eight places between fill glyphs.
const char* live_font_face_name(int32_t v);

} // namespace tv
