// The network diagrams. v_net: a turning cloud of 1024 points, each joined to its 16 nearest
// neighbours by depth-shaded lines, with filled triangles growing in and 256 glowing dots travelling
// along the edges. v_netsp: cracks growing across a canvas kept from frame to frame: walkers leave
// coloured trails, branch, and stop where their track crosses another.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t VNET_POINTS = 1024;
constexpr int32_t VNET_NEIGHBOURS = 16;
constexpr int32_t VNET_DOTS = 256;
constexpr int32_t VNET_ROWS = 4;

struct VNetDot {
    int32_t from, to;
    float pos;
};

struct VNetState {
    float rot_x, rot_y, rot_z;
    float off_x, off_y, off_z;
    float scale;
    VNetDot dots[VNET_DOTS];
    float dot_count, tri_count;
    int32_t type;
    int32_t dot_start;
};

struct VNetPoint {
    float x, y, z;
    int32_t neighbours[VNET_NEIGHBOURS]; // nearest first
    float distances[VNET_NEIGHBOURS];
};

// A point as a row's camera sees it.
struct VNetView {
    float x, y, z; // turned and moved; z the depth
    float sx, sy;  // screen position (whole pixels)
};

extern VNetPoint VNET_POINTS_TABLE[VNET_POINTS];
extern VNetView VNET_VIEWS[VNET_ROWS][VNET_POINTS];

void v_net_dispatch(uint8_t command, ModuleCall* call);
// New points from the calling thread's generator and their neighbour lists.
void v_net_build_points();
void v_net_tick(VNetState* st, int32_t t);

constexpr int32_t VNETSP_WALKERS = 2048;

struct VNetWalker {
    uint8_t active, kind;
    float start_x, start_y;
    float x, y;
    float angle;
    int32_t steps;
};

extern VNetWalker VNETSP_WALKERS_TABLE[VNETSP_WALKERS];

void v_netsp_dispatch(uint8_t command, ModuleCall* call);
// Whether track A-B crosses track C-D (parallel tracks never do; a shared end point does).
bool v_netsp_tracks_cross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy);

} // namespace tv
