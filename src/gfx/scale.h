// Scalers (bilinear and four-sample box), previews, thumbnails and the 320 x 240 doubler.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

constexpr int32_t BILINEAR_BYTES = 16 * 16 * 4;
constexpr int32_t PREVIEW_W = 36, PREVIEW_H = 27;
constexpr int32_t PREVIEW_MAP80_COUNT = PREVIEW_W * PREVIEW_H; // 972

// Entry (i, j) at byte 64 i + 4 j, i the vertical and j the horizontal 4-bit fraction: the weights of the
// top-left, top-right, bottom-left and bottom-right source pixel.
extern uint8_t BILINEAR_WEIGHTS[BILINEAR_BYTES];
extern uint8_t BILINEAR_WEIGHTS2[BILINEAR_BYTES];
// 36 x 27 pixel indices into an 80 x 60 image (null until built).
extern int32_t* PREVIEW_MAP80;

void gfx_build_bilinear(uint8_t* table);
// Allocates and fills PREVIEW_MAP80 (once, until it is released).
void gfx_build_preview_map();
void gfx_preview_map_release();

// Pitches are in pixels; 0 means the packed width. Zero target sizes and sources of one row or one
// column are refused (nothing is written).
void gfx_scale(uint32_t* dst, int32_t dw, int32_t dh, const uint32_t* src, int32_t sw, int32_t sh,
               int32_t src_pitch, int32_t dst_pitch);
void gfx_scale_bilinear(uint32_t* dst, int32_t dw, int32_t dh, const uint32_t* src, int32_t sw, int32_t sh,
                        int32_t src_pitch);
void gfx_scale_gray8(uint8_t* dst, int32_t dw, int32_t dh, const uint8_t* src, int32_t sw, int32_t sh,
                     int32_t src_pitch, int32_t dst_pitch);
void gfx_scale_box(uint32_t* dst, int32_t dw, int32_t dh, const uint32_t* src, int32_t sw, int32_t sh);
void gfx_scale_box2(uint32_t* dst, int32_t dw, int32_t dh, const uint32_t* src, int32_t sw, int32_t sh,
                    int32_t src_pitch);
void gfx_scale_box_gray8(uint32_t* dst, int32_t dw, int32_t dh, const uint8_t* src, int32_t sw, int32_t sh);
void gfx_scale_box2_gray8(uint8_t* dst, int32_t dw, int32_t dh, const uint8_t* src, int32_t sw, int32_t sh,
                          int32_t src_pitch);

// Makes the picture a 36 x 27 box-scaled preview of the image; flip reverses its rows.
void gfx_preview(const uint32_t* src, int32_t width, int32_t height, Picture* picture, uint8_t flip);
// Samples the frame into an 80 x 60 image.
void gfx_thumb_80x60(uint32_t* dst, const uint32_t* frame);
// 36 x 27 picture from an 80 x 60 picture through PREVIEW_MAP80.
void gfx_preview_fast(Picture* dst, const Picture* src);
// Samples a frame-sized 8-bit map into a 32 x 24 byte image.
void gfx_thumb_32x24(const uint8_t* map, uint8_t* dst);
// A bottom-up 320 x 240 image becomes a top-down 640 x 480 image.
void gfx_upscale_320(uint32_t* dst, const uint32_t* src);

} // namespace tv
