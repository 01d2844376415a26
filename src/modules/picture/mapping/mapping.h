// mapping: up to 32 triangles placed in 3D space, each textured with a registered picture and
// projected with the engine's perspective onto a cleared frame. Only the panel edits the triangles,
// through an edit buffer that the tick copies into the triangle being edited.
#pragma once

#include <cstdint>
#include <vector>

#include "base/module_call.h"
#include "gfx/picture.h"
#include "gfx/scene3d.h"

namespace tv {

constexpr int32_t MAPPING_TRIANGLES = 32;
constexpr int32_t MAPPING_MAX_PICTURES = 256;

struct MapTriangle {
    Vertex3D vertex[3];
    int32_t pic; // index into the picture list
};

struct MappingState {
    int32_t current; // triangle being edited, 1 .. count
    int32_t count;   // triangles drawn, 1 .. 32
    MapTriangle edit;
    MapTriangle triangles[MAPPING_TRIANGLES]; // triangle n is entry n - 1
};

// Every 32-bit registered picture, collected after all modules are loaded.
extern std::vector<Picture*> MAPPING_PICTURES;

void mapping_dispatch(uint8_t command, ModuleCall* call);
// Builds the panel over st, the module's state template.
void mapping_panel(ModuleCall* call, MappingState* st);
// The panel's edits: triangle n (bounded to 1 .. count) becomes the one edited, its copy loaded into
// the edit buffer; a triangle more (32 at most) becomes the one edited.
void mapping_select(MappingState* st, int32_t n);
void mapping_add_triangle(MappingState* st);

// The screen position of a vertex: x / z and y / z scaled by 256 from the frame's centre; z = 0 counts
// as 0.0001, and positions beyond the integer range stop at its limits.
void mapping_project(Vertex3D* v);

} // namespace tv
