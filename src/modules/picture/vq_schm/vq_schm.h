// vq-schm: seven fixed picture schemes over eight pictures loaded at init: a scrolling stripe (0), a
// wandering zoom window over an X-ray picture (1), a crossfade cycle through three structure pictures
// (2), breathing zoom windows over the structures (3) and the sign pictures (4, 5), and a grid of
// pulsing tiles (6). Nothing clears the frame: what a scheme does not cover keeps its last content.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

struct SchemeState {
    int32_t scheme; // toggled by the panel, saved and parsed; the drawing does not read it
    int32_t start;  // start time of the cycles of schemes 2 to 5
    int32_t x, y;   // window position computed by the tick
    int32_t type;   // the scheme, 0..6
    int32_t v1, v2, v3, v4, v5, v6, v7, v8, v9;
    int32_t rx, ry; // X-ray window position
    int32_t ww, wh; // window size computed by the tick
    uint8_t keep_bg;
};

// The pictures, shared by every row.
struct SchemePictures {
    Picture stripe;
    Picture xray;
    Picture structure[3];
    Picture sign[3];
    Picture tiles;
};
extern SchemePictures SCHEME_PICTURES;

void vq_schm_dispatch(uint8_t command, ModuleCall* call);
// Builds the panel over st, the module's state template.
void vq_schm_panel(ModuleCall* call, SchemeState* st);

// The cycle step k (0, 1, 2) of schemes 2 to 5 and the crossfade level 0..254 of scheme 2 at time t.
int32_t vq_schm_cycle_step(const SchemeState* st, int32_t t);
int32_t vq_schm_fade_level(const SchemeState* st, int32_t t);

void vq_schm_tick(SchemeState* st, int32_t t);
// The panel's step through the drawings: type + step over the seven (reaching the tiles sets their
// grid), then the tick at now, which starts the cycles.
void vq_schm_step_type(SchemeState* st, int32_t step, int32_t now);
void vq_schm_render(uint32_t* frame, const SchemeState* st, int32_t t);
// The tile work picture and its guard (rows drawing scheme 6 at once take turns).
bool vq_schm_tiles_alloc();
void vq_schm_tiles_free();

} // namespace tv
