// twister: a 1024 x 1024 picture mapped onto a tunnel seen end-on. Each frame pixel takes its picture
// row from its direction around a tunnel centre and its picture column from its depth, read from two
// large maps built once at init. The centre moves on a ring around the middle of the frame, and each
// pixel's centre is taken further along the ring by the depth of the pixel before it, which twists
// the walls; with the sound switch on, the spectrum shifts the picture columns.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t TWISTER_MAX_PICTURES = 64;
constexpr int32_t TWISTER_TEXTURE = 1024; // the pictures' width and height
constexpr int32_t TWISTER_TABLE = 2048;   // entries of the orbit and depth tables
constexpr int32_t TWISTER_MAP = 1536;     // the maps' width and height
constexpr int32_t TWISTER_MAP_MIDDLE = TWISTER_MAP / 2;

struct TwisterState {
    int32_t pic; // index into the picture list (kept by attach)
    int32_t hi;  // the panel's slider; the render does not read it
    uint8_t fft; // the spectrum shifts the picture columns
};

struct TwisterTables {
    int32_t orbit_x[TWISTER_TABLE], orbit_y[TWISTER_TABLE]; // tunnel centres, two turns of a ring
    int32_t depth_u[TWISTER_TABLE];                         // picture column by depth
    int32_t depth_shift[TWISTER_TABLE];                     // orbit step by depth
    // The two maps, TWISTER_MAP x TWISTER_MAP each, in 16-bit cells (every value fits, and the render,
    // which reads them in no order, finds more of them in the cache): directions 0..1023 from the
    // map's middle, and depths 0..1340, the d.tga byte plus half the distance from the corner.
    uint16_t* angle_map;
    uint16_t* depth_map;
};

// Module-wide: the tables, the picture list and the position on the orbit (every row's tick moves it).
extern TwisterTables TWISTER;
extern std::vector<Picture*> TWISTER_PICTURES;
extern float TWISTER_ORBIT_F; // 0 .. 1023
extern int32_t TWISTER_ORBIT;

void twister_dispatch(uint8_t command, ModuleCall* call);
// Builds the panel over st, the module's state template.
void twister_panel(ModuleCall* call, TwisterState* st);

// Fills the tables for the frame size from the depth bytes (TWISTER_MAP x TWISTER_MAP, or null for
// zeros); the maps must be allocated.
void twister_tables_build(const uint8_t* depth_bytes);

// What one frame pixel reads: its orbit entry, its cells of the depth and angle maps, its depth (the
// entry of depth_u and depth_shift) and the picture row and column it shows. Indexes are kept inside
// their tables whatever the frame size.
struct TwisterPixel {
    int32_t orbit;
    int32_t dx, dy;
    int64_t depth_cell, angle_cell;
    int32_t depth;
    int32_t row, column;
};

// Walks the frame's pixels in row order, carrying the orbit step from pixel to pixel, and hands each
// pixel's reads to visit(pixel index, TwisterPixel).
template <class Visit>
void twister_scan(const TwisterTables& t, int32_t orbit_pos, int32_t offset, int32_t width, int32_t height,
                  Visit&& visit) {
    constexpr int32_t last = TWISTER_MAP - 1;
    int32_t k = 0;
    int64_t i = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x, ++i) {
            TwisterPixel p;
            p.orbit = std::clamp(orbit_pos + k, 0, TWISTER_TABLE - 1);
            p.dx = x - t.orbit_x[p.orbit];
            p.dy = y - t.orbit_y[p.orbit];
            const int32_t ax = std::min(std::abs(p.dx), last), ay = std::min(std::abs(p.dy), last);
            p.depth_cell = int64_t{ay} * TWISTER_MAP + ax;
            p.angle_cell = int64_t{std::clamp(p.dy + TWISTER_MAP_MIDDLE, 0, last)} * TWISTER_MAP +
                           std::clamp(p.dx + TWISTER_MAP_MIDDLE, 0, last);
            p.depth = std::min<int32_t>(t.depth_map[p.depth_cell], TWISTER_TABLE - 1);
            p.row = t.angle_map[p.angle_cell];
            p.column = (offset + t.depth_u[p.depth]) & (TWISTER_TEXTURE - 1);
            visit(i, p);
            k = t.depth_shift[p.depth];
        }
}

} // namespace tv
