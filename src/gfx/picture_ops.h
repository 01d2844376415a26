// Picture allocation and conversion, and whole-frame clear, fill and single pixels.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

// Releases the old pixels and takes a zeroed 32-bit block of width x height pixels through the counted
// allocator; kind, width and height are set even when the allocation fails (the result is then null).
uint8_t* gfx_pic_alloc(Picture* picture, int32_t width, int32_t height);
// As gfx_pic_alloc with one byte a pixel and kind 1.
uint8_t* gfx_pic_alloc8(Picture* picture, int32_t width, int32_t height);
// Releases the pixels and both palettes and clears the record.
void gfx_pic_free(Picture* picture);
// An 8-bit picture becomes 32-bit grey (v x 0x010101); unchanged when the block cannot be had.
void gfx_pic_to32(Picture* picture);
// Writes the alpha byte into the fourth byte of every pixel of a 32-bit picture.
void gfx_pic_set_alpha(Picture* picture, uint8_t alpha);
// Copies the 8-bit picture's bytes into the 32-bit picture's alpha bytes; the 8-bit pixels are released
// afterwards unless keep is set. Refused (logged) when the 8-bit picture holds fewer pixels.
void gfx_pic_alpha_from8(Picture* picture32, Picture* picture8, uint8_t keep);
// Scales a 32-bit picture to the frame width and letterboxes it to at least the frame height.
void gfx_pic_fit_screen(Picture* picture);

// Clears FRAME_WIDTH x FRAME_HEIGHT pixels; null means MIX_FRAME.
void gfx_clear(uint32_t* frame);
void gfx_fill(uint32_t* frame, Rgb colour);
// Writes the colour when (x, y) lies inside the frame.
void gfx_pixel(uint32_t* frame, int32_t x, int32_t y, uint32_t colour);

// Bytes a picture's pixel block takes (kind 1: one a pixel, else four), 0 for a negative size.
int64_t gfx_pic_bytes(const Picture* picture);

} // namespace tv
