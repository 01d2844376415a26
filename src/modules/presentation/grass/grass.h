// grass: a meadow of 512 swaying blades on a band that opens from the middle of the frame, a mirrored
// spectrum with filled areas above and below the band, and on command a credits picture revealed in
// steps. Every render publishes the band (FFT_BAND_TOP, FFT_BAND_BOTTOM); every reset raises
// FFT_BAND_INWARD.
//
// The blade table and the credits picture are shared by every row; the curves a render computes are
// each row's own, so two rows can render at once.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/bezier.h"
#include "gfx/picture.h"
#include "modules/colour_levels.h"
#include "modules/generative/barok/barok.h"

namespace tv {

constexpr int32_t GRASS_BLADES = 512;
constexpr int32_t GRASS_CURVE_POINTS = 32;
constexpr int32_t GRASS_ROWS = 4;
constexpr int32_t GRASS_CREDIT_STEPS = 18;
constexpr int32_t GRASS_CREDITS_X = 880; // the credits column, laid out for a 1280 x 720 frame

struct GrassState {
    BarokModes modes; // kept like barok's; nothing grass draws reads them
    ColourLevels colour;
    int32_t reset_time; // drives blade growth, band opening and the spectrum's fade-in
    int32_t credits;    // credits step, 0 none, 1..18
};

struct GrassBlade {
    BezierPoint base, d1, d2;
    double size;
};

// One row's blade edges.
struct GrassRowCurves {
    BezierPoint a[GRASS_BLADES][GRASS_CURVE_POINTS];
    BezierPoint b[GRASS_BLADES][GRASS_CURVE_POINTS];
};

extern GrassState GRASS_TEMPLATE;
extern GrassBlade GRASS_BLADE[GRASS_BLADES];
extern GrassRowCurves GRASS_CURVES[GRASS_ROWS];
extern Picture GRASS_CREDITS; // "grass\credits.tga", 32-bit with alpha

void grass_dispatch(uint8_t command, ModuleCall* call);

// Builds the blades from the fixed seed (the calling thread's generator).
void grass_blades_init();
// The row's blade edges at the time, lifted so that the first blade stands on the band bottom.
void grass_curves(const GrassState* st, int32_t row, int32_t now, double lift);
void grass_render(uint32_t* frame, const GrassState* st, int32_t row, int32_t now);
// The credits of a step: the column from GRASS_CREDITS_X down to the step's row, and from step 14 on
// the bottom strip's first columns. Steps outside 1..18 draw nothing.
void grass_draw_credits(uint32_t* frame, int32_t step);

} // namespace tv
