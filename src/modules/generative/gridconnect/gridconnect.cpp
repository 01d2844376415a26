/*
 * Projects one grid model as six copies and joins their matching points with lines. Init parses
 * the model once for each channel, since render writes the matrix and projected vertices into the
 * channel's own scene. Render sets the camera, moves the grid from copy to copy, lets project_into
 * store the screen points in GRIDCONNECT_TABLES, and then draws from those tables by type. Reset
 * and the panel work on the template; render, save and parse on the layer's state.
 */
#include "modules/generative/gridconnect/gridconnect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/fields.h"
#include "base/files.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "gfx/line2d.h"
#include "gfx/picture_ops.h"
#include "gfx/pipeline3d.h"
#include "modules/module_lines.h"

namespace tv {

Scene3D GRIDCONNECT_SCENE[GRIDCONNECT_CHANNELS];
GridPoint GRIDCONNECT_TABLES[GRIDCONNECT_CHANNELS][GRIDCONNECT_COPIES][GRIDCONNECT_POINTS];
int32_t GRIDCONNECT_POINT_COUNT[GRIDCONNECT_CHANNELS];

namespace {

constexpr double PI = 3.141592653589793;

GridConnectState TEMPLATE{};

void init() {
    uint8_t* data = nullptr;
    const int32_t length =
        file_read_all(file_dat_name(FileOrigin{"gridconnect"}, "gridconnect\\grid.3d"), &data);
    for (Scene3D& scene : GRIDCONNECT_SCENE) {
        // Frees what an earlier init left before the new model goes in; if the file could not be
        // read the scene stays released.
        sys3d_scene_release(&scene);
        if (length >= 0 && data)
            sys3d_scene_parse(data, static_cast<size_t>(length), "gridconnect\\grid.3d", &scene);
    }
    std::free(data);
}

void reset() {
    // Positional, so the values must follow the field order of GridConnectState.
    TEMPLATE = GridConnectState{0, 0, 0, 0, 0, 192, 192, 192, 0, -150};
}

// The screen points of the grid's model vertices, as the copy stands now, into table k.
void project_into(int32_t channel, Object3D* grid, const float* camera, int32_t k) {
    // The three stages run in this order on the one shared object; the points are copied out
    // because the next copy overwrites them.
    sys3d_object_cull(channel, grid, camera);
    sys3d_object_transform(grid, camera);
    sys3d_object_project(grid);
    GridPoint* table = GRIDCONNECT_TABLES[channel][k];
    for (int32_t i = 0; i < GRIDCONNECT_POINT_COUNT[channel]; ++i)
        table[i] = {static_cast<float>(grid->vertices[i].sx), static_cast<float>(grid->vertices[i].sy)};
}

double sway(int32_t now, int32_t period) {
    // Runs from -1 to 1; a negative time, as later points have just after 0, keeps its sign in the
    // remainder and the wave stays unbroken. The period must not be 0.
    return std::sin(2 * PI * static_cast<double>(now % period) / period);
}

void line(uint32_t* frame, double x0, double y0, double x1, double y1, const Rgb* pen) {
    gfx_line_aa(frame, util_float_to_int(x0), util_float_to_int(y0), util_float_to_int(x1),
                util_float_to_int(y1), pen, 64, 0);
}

void render(const GridConnectState* st, int32_t channel, uint32_t* frame) {
    const int32_t now = SHOW_TIME_MS;
    gfx_fill(frame, Rgb{uint8_t(st->bg_red), uint8_t(st->bg_green), uint8_t(st->bg_blue)});
    Scene3D& scene = GRIDCONNECT_SCENE[channel];
    if (scene.object_count <= 0 || !scene.objects) return; // no grid: the background alone
    Object3D* grid = &scene.objects[0];
    // Vertices less faces, held within the table: 300 vertices and 100 faces give 200 points if
    // the table has room.
    GRIDCONNECT_POINT_COUNT[channel] =
        std::clamp(grid->vertex_count - grid->face_count, 0, GRIDCONNECT_POINTS);

    sys3d_camera_set_near(channel, 10);
    sys3d_camera_set_far(channel, 2000);
    float camera[16];
    sys3d_mat_identity(camera);
    sys3d_mat_translate(camera, 0, 100, static_cast<float>(st->distance));
    float* m = grid->matrix;
    // Starts afresh each frame; the calls below then build on each other, so their order decides
    // where copies 1 to 5 stand.
    sys3d_mat_identity(m);
    sys3d_mat_translate(m, 0, 100, 0);
    // Up to half a turn each way; with periods of 50, 40 and 30 seconds the three turns come back
    // together after 600 seconds.
    sys3d_mat_rotate_x(m, static_cast<float>(PI * sway(now, 50000)));
    sys3d_mat_rotate_y(m, static_cast<float>(PI * sway(now, 40000)));
    sys3d_mat_rotate_z(m, static_cast<float>(PI * sway(now, 30000)));
    project_into(channel, grid, camera, 0);
    // Each pair, 0 and 1, 2 and 3, 4 and 5, differs only by a y move of 200, which makes facing
    // walls.
    sys3d_mat_translate(m, 0, -200, 0);
    project_into(channel, grid, camera, 1);
    sys3d_mat_translate(m, 0, 100, -100);
    sys3d_mat_rotate_x(m, static_cast<float>(PI / 2));
    project_into(channel, grid, camera, 2);
    sys3d_mat_translate(m, 0, 200, 0);
    project_into(channel, grid, camera, 3);
    sys3d_mat_translate(m, 100, -100, 0);
    sys3d_mat_rotate_z(m, static_cast<float>(PI / 2));
    project_into(channel, grid, camera, 4);
    sys3d_mat_translate(m, 0, 200, 0);
    project_into(channel, grid, camera, 5);

    const Rgb pen{uint8_t(st->pen_red), uint8_t(st->pen_green), uint8_t(st->pen_blue)};
    const auto& t = GRIDCONNECT_TABLES[channel];
    const int32_t n = GRIDCONNECT_POINT_COUNT[channel];
    if (st->type == 0) {
        // Each point a little later than the one before, the lines breathe between facing walls.
        for (int32_t k = 0; k < GRIDCONNECT_COPIES; k += 2)
            for (int32_t i = 0; i < n; ++i) {
                const GridPoint &b = t[k][i], &a = t[k + 1][i];
                const double s = sway(now - 10 * i, 3000), u = sway(now - 10 * i, 4000);
                // With s at 0.25, ends at x 100 and 300 close in to 150 and 250; at -0.25 they
                // reach out to 50 and 350. As x and y sway with different periods, the line also
                // turns.
                line(frame, b.x - s * (b.x - a.x), b.y - u * (b.y - a.y), a.x + s * (b.x - a.x),
                     a.y + u * (b.y - a.y), &pen);
            }
    } else if (st->type == 1) {
        // Copy 0 is repeated at the end so r + 1 stays in range; neighbours in this order are
        // never a facing pair.
        static constexpr int32_t RING[7] = {0, 2, 4, 1, 3, 5, 0};
        for (int32_t i = 0; i < n; ++i)
            for (int32_t r = 0; r < 6; ++r) {
                const GridPoint &p = t[RING[r]][i], &q = t[RING[r + 1]][i];
                line(frame, p.x, p.y, q.x, q.y, &pen);
            }
    }
}

void save(const GridConnectState* st, void (*write_line)(const char*)) {
    module_write_line(write_line, "type,%d", st->type);
    module_write_line(write_line, "col_bg_r,%d", st->bg_red);
    module_write_line(write_line, "col_bg_g,%d", st->bg_green);
    module_write_line(write_line, "col_bg_b,%d", st->bg_blue);
    module_write_line(write_line, "col_pen_r,%d", st->pen_red);
    module_write_line(write_line, "col_pen_g,%d", st->pen_green);
    module_write_line(write_line, "col_pen_b,%d", st->pen_blue);
    module_write_line(write_line, "distance,%d", st->distance);
}

void parse(ModuleCall* call, GridConnectState* st) {
    const ModuleLine split = module_line_split(call);
    const std::string &key = split.name, &value = split.value;
    // Built on each call because it points into the given state; the keys must match those save
    // writes.
    const struct {
        const char* key;
        int32_t* field;
        int32_t lo, hi;
    } keys[] = {
        {"type", &st->type, 0, 1},
        {"col_bg_r", &st->bg_red, 0, 255},
        {"col_bg_g", &st->bg_green, 0, 255},
        {"col_bg_b", &st->bg_blue, 0, 255},
        {"col_pen_r", &st->pen_red, 0, 255},
        {"col_pen_g", &st->pen_green, 0, 255},
        {"col_pen_b", &st->pen_blue, 0, 255},
        {"distance", &st->distance, -1000, 1000},
    };
    for (const auto& k : keys)
        if (key == k.key) {
            *k.field = module_line_clamped(call, value, k.lo, k.hi);
            return;
        }
    module_line_unknown(call);
}

} // namespace

void gridconnect_dispatch(uint8_t command, ModuleCall* call) {
    auto* st = static_cast<GridConnectState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_RENDER:
        // The layer indexes the scene and point arrays, so one past their end draws nothing.
        if (st && call->layer < GRIDCONNECT_CHANNELS && call->frame && *call->frame)
            render(st, call->layer, *call->frame);
        break;
    case MODCMD_SAVE:
        if (st) save(st, call->write_line);
        break;
    case MODCMD_PARSE:
        if (st && call->line) parse(call, st);
        break;
    case MODCMD_BUILD_PANEL: gridconnect_panel(&TEMPLATE, call); break;
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
