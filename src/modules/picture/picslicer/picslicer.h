// picslicer: a photo drawn as strips. Vertical strips of varying width show the photo's columns at
// their own x, shifted up or down by two sine waves; horizontal strips of varying height are
// shifted sideways. Fading edge lines, a dimming level and a kept background go with them, and a
// luminance mesh (a grid of points moved by the brightness under them, joined by antialiased lines)
// can be laid over the result, at the end of the render and again after the posteffects.
//
// The photos are the other modules' 32-bit pictures, collected from the picture registry once
// every module is loaded (128 at most).
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "modules/picture/pic_table.h"

namespace tv {

constexpr int32_t PICSLICER_MAX_PHOTOS = 128;
constexpr int32_t PICSLICER_ROWS = 4;
// The mesh: 65 x 49 corner points and 64 x 48 centre points, 10 pixels apart.
constexpr int32_t MESH_CORNERS_X = 65, MESH_CORNERS_Y = 49;
constexpr int32_t MESH_CENTRES_X = 64, MESH_CENTRES_Y = 48;

struct PicslicerState {
    int32_t photo_alfa;          // level of the strips: 255 copies, other values blend by their low byte
    int32_t photo;               // index into the photo list
    uint8_t dir_h;               // horizontal strips
    uint8_t dir_v;               // vertical strips
    uint8_t overlay;             // the luminance mesh
    int32_t levels;              // below 255 the frame is multiplied by levels / 256 at the end
    int32_t v1;                  // strip size base
    int32_t v2;                  // period of the strip-size wave
    int32_t v3;                  // swing of the strip size
    int32_t v4;                  // phase step of the size wave per pixel of position
    int32_t v5;                  // period of the first shift wave
    int32_t v6;                  // its phase step
    int32_t v7;                  // period of the second shift wave
    int32_t v8;                  // its phase step
    int32_t v9;                  // edge lines per side in shade mode
    int32_t skip;                // draw only every skip-th strip, 0 all
    int32_t skip_add;            // offset of that count
    int32_t pos_x, pos_y;        // offset of the mesh's corner grid
    int32_t pos2_x, pos2_y;      // offset of the mesh's centre grid
    int32_t level_x, level_y;    // movement of the corner grid per unit of brightness, / 256
    int32_t level2_x, level2_y;  // the same for the centre grid
    uint8_t col_r, col_g, col_b; // mesh colour
    int32_t overlay_alfa;        // mesh opacity
    uint8_t keep_bg;             // keep the frame between renders
    uint8_t shade;               // shade mode: fading edge lines
};

void picslicer_dispatch(uint8_t command, ModuleCall* call);
// Builds the panel over st, the module's state template.
void picslicer_panel(ModuleCall* call, PicslicerState* st);

// The luminance mesh of the state over the frame, with the row's point arrays.
void pfx_luma_grid_lines(uint32_t* frame, const PicslicerState* st, int32_t row);

namespace picslicer {
extern PicTable photos;
struct MeshPoint {
    int32_t x, y;
};
// Each row's mesh points, so that rows drawing their meshes at once do not share them.
extern MeshPoint corners[PICSLICER_ROWS][MESH_CORNERS_X * MESH_CORNERS_Y];
extern MeshPoint centres[PICSLICER_ROWS][MESH_CENTRES_X * MESH_CENTRES_Y];
} // namespace picslicer

} // namespace tv
