// Perspective-correct textured triangles: U / w, V / w and w = 1 / z vary linearly on the screen.
#pragma once

#include <cstdint>

#include "gfx/picture.h"
#include "gfx/scene3d.h"

namespace tv {

constexpr int32_t TEXTURE_ROWS_MAX = 4096;
constexpr int TEXTURE_SLOTS = 10;

// Entry y names texture row y; rows from the height on repeat the last row.
struct TextureRows {
    const uint32_t* rows[TEXTURE_ROWS_MAX];
    int32_t width;
    int32_t height;
};

extern TextureRows TEXTURE_ROW_TABLES[TEXTURE_SLOTS];

// Draws the face textured with face->texture (32-bit) into the frame, using slot 0..9's row table.
// Textures taller than 4096 rows and vertices at or behind the eye (tz <= 0) draw nothing.
void gfx_tri_textured(uint32_t* frame, int32_t slot, const Face3D* face);
// One span of row_offset's row: texel (V / w, U / w) per pixel, columns and rows clamped to the texture.
void gfx_span_textured(uint32_t* frame, const TextureRows* texture, double xa, double xb, double ua,
                       double ub, double va, double vb, double wa, double wb, int32_t row_offset);
double gfx_fabs(double x);

} // namespace tv
