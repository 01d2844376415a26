// barok: an ornament on black. 512 white branch curves grow in from the bottom centre, 32 spirals hang
// from the first root, a mirrored spectrum line pair shows while zooming, and a "flash" line draws a
// randomly grown segment tree as grey wedges for 300 ms. Script lines switch on rotation, swaying,
// zoom and a vertical spread. Every render publishes the band (FFT_BAND_TOP, FFT_BAND_BOTTOM) for
// vq-3d.
//
// The branch, spiral and tree tables are shared by every row; the curves a render computes from them
// are each row's own, so two rows can render at once.
#pragma once

#include <cstdint>
#include <string>

#include "base/module_call.h"
#include "gfx/bezier.h"
#include "modules/colour_levels.h"

namespace tv {

constexpr int32_t BAROK_BRANCHES = 512; // 64 groups of 8
constexpr int32_t BAROK_CURVE_POINTS = 32;
constexpr int32_t BAROK_SPIRALS = 32;
constexpr int32_t BAROK_SPIRAL_POINTS = 64;
constexpr int32_t BAROK_SEGMENTS = 512;
constexpr int32_t BAROK_ROWS = 4;
constexpr int32_t BAROK_SEED = 703983;

// The script-driven modes, which grass keeps the same way.
struct BarokModes {
    float growth; // how far the branches have grown in
    int32_t show; // growth advances only while set
    int32_t rot;
    int32_t flow, flow_start;
    int32_t zoom, zoom_start, zoom_paused, zoom_pause_time;
    int32_t scale, scale_start, scale_paused, scale_pause_time;
};

struct BarokState {
    BarokModes modes;
    ColourLevels colour;
    int32_t only_flash;
    int32_t flash_time; // start of the running flash, 0 when none
    int32_t fft_scale;
};

struct BarokBranch {
    int32_t link;      // -1 for a group's first branch, else the point of the previous branch it starts at
    BezierPoint start; // used when link is -1
    BezierPoint d1, d2;
    double angle;
};

struct BarokSpiral {
    float rotation;
    float x[BAROK_SPIRAL_POINTS], y[BAROK_SPIRAL_POINTS];
};

struct BarokSegment {
    int32_t depth;
    float x0, y0, x1, y1;
};

// One row's curves: each branch's raw and drawn points, and the spirals' projected x.
struct BarokRowCurves {
    BezierPoint raw[BAROK_BRANCHES][BAROK_CURVE_POINTS];
    BezierPoint drawn[BAROK_BRANCHES][BAROK_CURVE_POINTS];
    float spiral_x[BAROK_SPIRALS][BAROK_SPIRAL_POINTS];
};

extern BarokState BAROK_TEMPLATE;
extern BarokBranch BAROK_BRANCH[BAROK_BRANCHES];
extern BarokSpiral BAROK_SPIRAL[BAROK_SPIRALS];
extern BarokRowCurves BAROK_CURVES[BAROK_ROWS];

void barok_dispatch(uint8_t command, ModuleCall* call);

// The tables, as initialisation builds them: branches (seeding the calling thread's generator), then
// the spirals from the same draws, then a flash tree seeded with the show time.
void barok_branches_init();
void barok_spirals_init();
// Grows a new flash tree from the seed in the spare buffer and makes it the current one.
void barok_tree_build(int32_t seed);
// Grows segments from i on (depth n at (x, y), angle a) into the tree; returns the next free index.
int32_t barok_tree_grow(BarokSegment* tree, int32_t i, int32_t n, float x, float y, float a);
// The current flash tree (512 segments).
const BarokSegment* barok_tree();

// One mode line of the script ("stop", "show", "rot", "flow", "zoom", "zoom_pause", "scale",
// "scale_pause") applied at the time; false for any other name. A pause value that is no number is
// answered in the call, and so is a value given one of the others, which take none.
bool barok_parse_mode(ModuleCall* call, BarokModes* modes, const std::string& name, const std::string& value,
                      int32_t now);

// The row's drawn branch curves at the time (into BAROK_CURVES[row]).
void barok_curves(const BarokState* st, int32_t row, int32_t now);
void barok_render(uint32_t* frame, BarokState* st, int32_t row, int32_t now);

} // namespace tv
