// gridconnect: six copies of one 3D point grid, placed like the walls of a box around a slowly swaying
// centre, their projected points linked by faint antialiased lines on a plain background: breathing
// lines between the facing walls (type 0), or a ring through all six copies of each point (type 1).
// The grid is gridconnect\grid.3d; its first 1024 vertices are used.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/scene3d.h"

namespace tv {

constexpr int32_t GRIDCONNECT_POINTS = 1024;
constexpr int32_t GRIDCONNECT_COPIES = 6;
constexpr int32_t GRIDCONNECT_CHANNELS = 4;

struct GridConnectState {
    int32_t type; // 0 breathing lines, 1 rings
    int32_t bg_blue, bg_green, bg_red;
    int32_t spare;
    int32_t pen_blue, pen_green, pen_red;
    int32_t spare2;
    int32_t distance; // of the camera, -1000..1000
};

struct GridPoint {
    float x, y;
};

// Per render channel, so that rows rendering at once on two threads share nothing: the grid scene and
// the screen points of its six copies, with the number of points each table holds.
extern Scene3D GRIDCONNECT_SCENE[GRIDCONNECT_CHANNELS];
extern GridPoint GRIDCONNECT_TABLES[GRIDCONNECT_CHANNELS][GRIDCONNECT_COPIES][GRIDCONNECT_POINTS];
extern int32_t GRIDCONNECT_POINT_COUNT[GRIDCONNECT_CHANNELS];

void gridconnect_dispatch(uint8_t command, ModuleCall* call);
// Builds the panel over the template state into the call record.
void gridconnect_panel(GridConnectState* st, ModuleCall* call);

} // namespace tv
