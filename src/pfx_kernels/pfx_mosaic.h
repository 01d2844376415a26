// Mosaic kernels: square cells of any size, and fixed 8 or 16 pixel blocks filled flat or bilinearly
// between block samples. Blocks are counted from the top-left corner; columns and rows left over where the
// frame is not a multiple of the block size keep their pixels.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

// Bilinear corner weights: four tables T0..T3 of 16 x 16 bytes, one after another, entry [r][j] at
// 16 r + j. T0 weights a block's own sample, T1 the one to its right, T2 the one below, T3 below right.
constexpr int32_t PFX_WEIGHTS16_BYTES = 4 * 256;

// Fills such a table: T0[r][j] = floor(255 (16 - j)(16 - r) / 256), T1 = floor(255 j (16 - r) / 256),
// T2 = floor(255 (16 - j) r / 256), T3 = floor(255 j r / 256). The 8-pixel blocks read T[2r][2j].
void pfx_mosaic_weights(uint8_t* table);

// Every pixel (x, y) takes the pixel at (x - x mod size, y - y mod size), in place; a size below 1 does
// nothing.
void pfx_mosaic_cells(FrameSlot* slot, int32_t size);

// Each 8 x 8 (16 x 16) block filled with its top-left pixel, in place.
void pfx_mosaic8(FrameSlot* slot);
void pfx_mosaic16(FrameSlot* slot);

// Blocks interpolated between the top-left pixels of the block and of its neighbours to the right, below
// and below right; beyond the frame's last column or row the samples come from that edge. Built in the
// channel's scratch frame, which then becomes the channel frame.
void pfx_mosaic8_corners(FrameSlot* slot, int32_t channel, const uint8_t* weights);
void pfx_mosaic16_corners(FrameSlot* slot, int32_t channel, const uint8_t* weights);

// Blocks interpolated between the means of their four quadrants, through the scratch frame as above.
void pfx_mosaic8_means(FrameSlot* slot, int32_t channel, const uint8_t* weights);
void pfx_mosaic16_means(FrameSlot* slot, int32_t channel, const uint8_t* weights);

} // namespace tv
