// starfield: 1024 stars flying out from a vanishing point over a fading trail, or (mode 1) an orange
// spiral curve. The stars and the vanishing point live in the module's template, which every row
// shares; a row's own copy only decides the mode.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

constexpr int32_t STAR_COUNT = 1024;

struct Star {
    float x, y;   // offsets from the vanishing point
    float dx, dy; // unit direction
    int32_t birth;
};

struct StarfieldState {
    uint8_t mode; // 0 stars, 1 spiral
    Star stars[STAR_COUNT];
    int32_t vanish_x, vanish_y;
};

extern StarfieldState STARFIELD_TEMPLATE;

void starfield_dispatch(uint8_t command, ModuleCall* call);

// Gives star i a new place and direction, born at the show time.
void starfield_respawn(int32_t i);
// The grey of a star that has flown t: 0..255 and back every 510 steps of v = int(5.1 t).
uint8_t starfield_grey(double t);

} // namespace tv
