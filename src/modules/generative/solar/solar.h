// solar: the bodies that circle the root body "Sun", each a round sprite orbiting the frame centre at
// its own distance and speed, from the table of bodies.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

constexpr int32_t SOLAR_BODIES_MAX = 90;
constexpr int32_t SOLAR_NAME = 63; // characters of a name kept

struct SolarBody {
    char name[SOLAR_NAME + 1];
    char parent[SOLAR_NAME + 1];
    int32_t value3;
    float period; // days
    float value5, value6;
    int32_t value7;
    float value12;
    float distance; // orbit distance factor
};

struct SolarState {
    float x[SOLAR_BODIES_MAX], y[SOLAR_BODIES_MAX]; // last placed position of each slot
    int32_t start;
};

extern SolarBody SOLAR_TABLE[SOLAR_BODIES_MAX];
extern int32_t SOLAR_COUNT;

void solar_dispatch(uint8_t command, ModuleCall* call);
// The table from the file's text (a header line, then a body a line).
void solar_read_table(const char* text, int32_t length);
// Places the children of the named body about its stored position and draws them.
void solar_place_children(SolarState* st, uint32_t* frame, const char* name, int32_t now, double time_scale,
                          double distance_scale);

} // namespace tv
