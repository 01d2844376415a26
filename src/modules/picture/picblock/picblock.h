// picblock: once a period, a rectangle cut out of a photo, scaled into a block, given an alpha (flat,
// or a ramp that softens two edges; round blocks keep the round mask too) and blended into the
// row's frame where the rectangle lies in the photo. With the background kept, the blocks pile up
// into a collage; after the posteffects, pulsing border rectangles can frame the newest block.
//
// The photos are the other modules' 32-bit pictures, collected from the picture registry once
// every module is loaded (256 at most). Each row builds its blocks in a block picture of its own.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"
#include "modules/picture/pic_table.h"

namespace tv {

constexpr int32_t PICBLOCK_MAX_PHOTOS = 256;
constexpr int32_t PICBLOCK_BLOCK_MAX = 800; // a block's width and height at most
constexpr int32_t PICBLOCK_ROUND = 320;     // the size of round blocks and of the round mask
constexpr int32_t PICBLOCK_ROWS = 4;

struct PicblockState {
    int32_t photo;               // index into the photo list
    int32_t last_slot;           // time slot of the block now shown, -1 none
    int32_t v1;                  // block width base
    int32_t v2;                  // block height base
    int32_t v3;                  // random range added to the width
    int32_t v4;                  // random range added to the height
    int32_t v5;                  // added to the block width to give the source width
    int32_t v6;                  // added to the block height to give the source height
    int32_t v7;                  // swing of the source width
    int32_t v8;                  // swing of the source height
    int32_t v9;                  // period, ms: one new block a period
    int32_t v10;                 // alpha base
    int32_t v11;                 // alpha period, ms
    int32_t v12;                 // alpha swing
    int32_t src_x, src_y;        // top-left of the source rectangle in the photo
    uint8_t keep_bg;             // keep the background between frames
    uint8_t fade_pic;            // fade each block in and out over its period
    uint8_t clear_bg;            // clear the frame before drawing
    uint8_t round;               // 320 x 320 blocks, the source moved by sine waves
    uint8_t overlay;             // border rectangles after the posteffects
    uint8_t shad;                // an alpha ramp instead of a flat alpha
    uint8_t shad_dir;            // 0 ramp across the width, 1 across the height
    Picture block;               // the block of the last render (its pixels are the row's block picture)
    int32_t src_w, src_h;        // size of the source rectangle
    int32_t alpha;               // level of the last blend
    uint8_t col_r, col_g, col_b; // colour of the border rectangles
};

void picblock_dispatch(uint8_t command, ModuleCall* call);

namespace picblock {
extern PicTable photos;
extern Picture round_mask;                   // 8-bit, from picblock\round2.tga
extern Picture blocks[PICBLOCK_ROWS];        // each row's block picture, 800 x 800
extern uint32_t* backgrounds[PICBLOCK_ROWS]; // each row's kept background
} // namespace picblock

} // namespace tv
