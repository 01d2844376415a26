// The blend table and the blits that blend through it.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

constexpr int32_t COLTAB_ROWS = 384;
constexpr int32_t COLTAB_BYTES = COLTAB_ROWS * 256; // 98,304
constexpr int32_t COLTAB_FILE_BYTES = 256 * 256;    // rows 0..255 come from the file

// T[r][v] at byte 256 r + v; rows 256 + k mirror row 127 - k. Built by gfx_init, read-only afterwards.
// The table is owned here: it is installed and released only through the two calls below.
extern uint8_t* ColtabTable;

// Row 256 + k becomes a copy of row 127 - k, for k = 0..127.
void gfx_coltab_mirror(uint8_t* table);
// Builds the table from the first length bytes of rows (rows 0..255; what is missing is cleared) and the
// mirrored rows, in a block of its own that replaces the old table. False when memory ran out (the old
// table is then gone too).
bool gfx_coltab_install(const uint8_t* rows, int32_t length);
void gfx_coltab_release();

// The standard blend of s over d at half level h (0..127): T[h][s] + T[127 - h][d], not saturated.
inline uint8_t gfx_blend(const uint8_t* table, int32_t h, uint8_t s, uint8_t d) {
    return static_cast<uint8_t>(table[(h << 8) + s] + table[((127 - h) << 8) + d]);
}

// 8-bit picture: grey at level 255, else blended into blue, green and red at the level.
void gfx_blit_gray8(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                    int32_t sx, int32_t sy, int32_t level);
// 32-bit picture blended by its alpha bytes: mode 0 copies; a non-zero tint scales the source first.
void gfx_blit_alpha(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                    int32_t sx, int32_t sy, uint8_t mode, uint32_t tint, uint8_t level);
// As gfx_blit_alpha; the untinted blends also add the source alpha into the frame's fourth byte.
void gfx_blit_alpha_acc(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                        int32_t sx, int32_t sy, uint8_t mode, uint32_t tint, uint8_t level);

} // namespace tv
