// Kernels that draw a frame from textured triangles: the frame as a plane turned in 3D, and two
// kaleidoscope tilings of a small triangle cut from the texture's centre. They draw with the 3D engine's
// texture slot of their channel, each call on its own vertex and triangle records.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

// The texture as a quad 64 units wide with the frame's aspect, turned about x, then y, then z (radians),
// pushed 64 units away and projected at scale (1 fills the frame's width), moved left by offset_x and up
// by offset_y; drawn into dst over what it holds.
void pfx_plane3d(uint32_t* dst, int32_t channel, Picture* texture, float angle_x, float angle_y,
                 float angle_z, float scale, int32_t offset_x, int32_t offset_y);

// Kaleidoscope of cells size pixels wide (sizes below 32 are taken as 32), the pattern moved by
// (pos_x, pos_y) in 64ths of a cell and turned by rotation x pi / 64. Type "v1": hexagonal cells of eight
// triangles, neighbouring columns mirrored; type "v2": diamonds over pointed lower parts, every second row
// moved half a cell.
void pfx_kaleido_v1(uint32_t* dst, int32_t channel, Picture* texture, int32_t size, int32_t pos_x,
                    int32_t pos_y, int32_t rotation);
void pfx_kaleido_v2(uint32_t* dst, int32_t channel, Picture* texture, int32_t size, int32_t pos_x,
                    int32_t pos_y, int32_t rotation);

} // namespace tv
