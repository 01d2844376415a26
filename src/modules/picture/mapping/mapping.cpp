/*
 * Clears a row's frame and draws the first count triangles of its state, each projected and then
 * textured from the collected picture list. Reset fills the template, whose address and size the
 * dispatch puts into the call after every command; tick and render work on the row's own state
 * instead. The picture list is shared by the rows and holds borrowed pointers, so release empties
 * it and collecting rebuilds it.
 */
#include "modules/picture/mapping/mapping.h"


#include "base/fields.h"
#include "base/frames.h"
#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"
#include "gfx/tri_textured.h"
#include "modules/module_lines.h"

namespace tv {

std::vector<Picture*> MAPPING_PICTURES;

namespace {

MappingState TEMPLATE{};

Vertex3D vertex(float x, float y, float u, float v) {
    Vertex3D p{};
    p.x = x;
    p.y = y;
    p.z = 1;
    p.u = u;
    p.v = v;
    return p;
}

// Every entry gets the same starting triangle, so one added later already has a shape. The edit
// buffer must match entry 0, because the first tick copies it over that entry.
void attach() {
    MapTriangle t{};
    t.vertex[0] = vertex(-50, 0, 0, 0);
    t.vertex[1] = vertex(50, 0, 1, 0);
    t.vertex[2] = vertex(0, 50, 0.5f, 1);
    for (MapTriangle& each : TEMPLATE.triangles) each = t;
    TEMPLATE.current = TEMPLATE.count = 1;
    TEMPLATE.edit = TEMPLATE.triangles[0];
}

// Writes the buffer over the current triangle on each tick, so whoever changes current must reload
// edit too, or the old triangle lands on the new one.
void tick(MappingState* st) {
    const int32_t n = util_clamp(st->current, 1, MAPPING_TRIANGLES);
    st->triangles[n - 1] = st->edit;
}

void render(const ModuleCall* call, MappingState* st) {
    if (!call->frame || !*call->frame) return;
    uint32_t* frame = *call->frame;
    gfx_clear(frame);
    const int32_t pictures = static_cast<int32_t>(MAPPING_PICTURES.size());
    if (pictures == 0) return;
    const int32_t count = util_clamp(st->count, 0, MAPPING_TRIANGLES);
    for (int32_t n = 0; n < count; ++n) {
        // A reference, since the projection writes its results into the row's own vertices.
        MapTriangle& t = st->triangles[n];
        for (Vertex3D& v : t.vertex) mapping_project(&v);
        Face3D face{};
        face.p0 = &t.vertex[0];
        face.p1 = &t.vertex[1];
        face.p2 = &t.vertex[2];
        // The clamp keeps a stored index inside the list when fewer pictures were collected.
        face.texture = MAPPING_PICTURES[static_cast<size_t>(util_clamp(t.pic, 0, pictures - 1))];
        gfx_tri_textured(frame, call->layer < CHANNEL_COUNT ? call->layer : 0, &face);
    }
}

bool textured(const Picture* p) {
    return p->kind == PIC_32;
}

void collect() {
    MAPPING_PICTURES.clear();
    const int32_t n = picreg_count();
    for (int32_t i = 0; i < n && i < MAPPING_MAX_PICTURES; ++i) {
        Picture* p = picreg_nth(i);
        if (p && p->pixels && textured(p)) MAPPING_PICTURES.push_back(p);
    }
}

} // namespace

// With a 640 wide frame, x = 1 and z = 2 give 320 + 256 / 2 = 448.
void mapping_project(Vertex3D* v) {
    const double z = v->z == 0.0f ? 0.0001 : v->z;
    v->sx = util_float_to_int(FRAME_WIDTH / 2 + 256.0 * v->x / z);
    v->sy = util_float_to_int(FRAME_HEIGHT / 2 + 256.0 * v->y / z);
    v->tx = static_cast<float>(v->sx);
    v->ty = static_cast<float>(v->sy);
    v->tz = v->z;
}

void mapping_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<MappingState*>(call->layer_state);
    switch (command) {
    case MODCMD_RESET: attach(); break;
    case MODCMD_TICK:
        if (row) tick(row);
        break;
    case MODCMD_RENDER:
        if (row) render(call, row);
        break;
    case MODCMD_COLLECT_PICTURES: collect(); break;
    case MODCMD_BUILD_PANEL: mapping_panel(call, &TEMPLATE); break;
    case MODCMD_RELEASE:
        MAPPING_PICTURES.clear();
        break;
    case MODCMD_PARSE: module_line_unknown(call); break; // the panel edits the triangles, no line
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
