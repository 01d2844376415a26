/*
 * Draws a turning cloud of linked points from two kinds of state: a point table shared by the
 * rows, and a state block that dispatch receives for each row. Reset must run before ticks and
 * renders mean anything, since it fills the table and starts the dots on its edges. A tick only
 * advances angles, offsets, dots and growth counters; a render turns the table into one row's
 * screen positions and then draws from those. The colour of the last edge drawn is carried from
 * point to point, so drawing order affects the picture.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/fields.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/show_time.h"
#include "gfx/blend.h"
#include "gfx/blit.h"
#include "gfx/dots.h"
#include "gfx/line2d.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/scene3d.h"
#include "gfx/triangle.h"
#include "modules/module_lines.h"
#include "modules/module_panel.h"
#include "modules/presentation/v_net/v_net.h"

namespace tv {

VNetPoint VNET_POINTS_TABLE[VNET_POINTS];
// One set of projected points per row, so a row's render does not overwrite the positions another
// row is drawing from. The first index is the row, which is why dispatch checks it against
// VNET_ROWS.
VNetView VNET_VIEWS[VNET_ROWS][VNET_POINTS];

namespace {

constexpr double TWO_PI = 6.283185306;
constexpr int32_t FIRST_DOT = 80; // colour 2, size 0

// The starting state that dispatch reports to the caller after each command. Reset rewrites it;
// ticks and renders work on the row's own block instead.
VNetState TEMPLATE{};
BlankModulePanel PANEL{};
// "dot.tga", "dot_red.tga" and the two network dots (loaded, not drawn).
Picture DOT, DOT_RED, DOT_R, DOT_E;

void init() {
    file_load_picture(file_dat_name(FileOrigin{"v_net"}, "dot.tga"), &DOT);
    file_load_picture(file_dat_name(FileOrigin{"v_net"}, "dot_red.tga"), &DOT_RED);
    file_load_picture(file_dat_name(FileOrigin{"v_net"}, "vokt\\network\\dotr.tga"), &DOT_R);
    file_load_picture(file_dat_name(FileOrigin{"v_net"}, "vokt\\network\\dote_.tga"), &DOT_E);
}

void release() {
    for (Picture* p : {&DOT, &DOT_RED, &DOT_R, &DOT_E}) gfx_pic_free(p);
}

void reset() {
    TEMPLATE = VNetState{};
    // The points must exist before the dots are placed, because each dot takes its target from the
    // neighbour list of its starting point.
    v_net_build_points();
    for (VNetDot& d : TEMPLATE.dots) {
        d.from = rand_next() % VNET_POINTS;
        d.to = VNET_POINTS_TABLE[d.from].neighbours[rand_next() % VNET_NEIGHBOURS];
        d.pos = 0;
    }
    TEMPLATE.off_x = 256;
    // project subtracts off_z, so a negative value pushes the cloud away from the eye: -256 adds
    // 256 to each depth.
    TEMPLATE.off_z = -256;
    TEMPLATE.scale = 512;
}

// Values are clamped to 0 to 255, but render tells only some types apart. Type 0 draws triangles,
// coloured edges and dots; 1 draws a glow at each point; 2 draws grey edges; the rest draw
// travelling dots alone.
void parse(ModuleCall* call, VNetState* st) {
    const ModuleLine split = module_line_split(call);
    const std::string &key = split.name, &value = split.value;
    if (key == "type")
        st->type = module_line_clamped(call, value, 0, 255);
    else if (key == "dot_start")
        st->dot_start = module_line_clamped(call, value, 0, 255);
    else
        module_line_unknown(call);
}

// Turns each point about y, then x, then z, moves it, and divides by depth. The order of the turns
// matters, as each uses the result of the one before. The screen centre is 640, 360, and y is
// subtracted because rows count downwards. With scale 512, a point at x 100 and depth 256 lands at
// 640 + 200 = 840.
void project(const VNetState* st, VNetView* views) {
    const double cy = std::cos(st->rot_y), sy = std::sin(st->rot_y);
    const double cx = std::cos(st->rot_x), sx = std::sin(st->rot_x);
    const double cz = std::cos(st->rot_z), sz = std::sin(st->rot_z);
    for (int32_t i = 0; i < VNET_POINTS; ++i) {
        const VNetPoint& p = VNET_POINTS_TABLE[i];
        const double x1 = p.x * cy - p.z * sy, z1 = p.x * sy + p.z * cy;
        const double y2 = cx * p.y + sx * z1, z2 = cx * z1 - sx * p.y;
        const double x3 = cz * x1 + sz * y2, y3 = cz * y2 - sz * x1;
        VNetView& v = views[i];
        v.x = static_cast<float>(x3 + st->off_x);
        v.y = static_cast<float>(y3 + st->off_y);
        v.z = static_cast<float>(z2 - st->off_z);
        // At or behind the eye the quotient is infinite: the conversion keeps it at the range's ends.
        v.sx = static_cast<float>(util_float_to_int(640 + double(v.x) * st->scale / v.z));
        v.sy = static_cast<float>(util_float_to_int(360 - double(v.y) * st->scale / v.z));
    }
}

// A sine with a 3000 ms period, delayed by shift. When t is less than shift the remainder is
// negative, which still gives the right phase: -500 and 2500 lie one whole turn apart.
double wave(int32_t t, int32_t shift) {
    return std::sin(TWO_PI * ((t - shift) % 3000) / 3000);
}

void triangle(uint32_t* frame, int32_t slot, const VNetView* v, int32_t i, const Rgb& fill, const Rgb& add) {
    const VNetPoint& p = VNET_POINTS_TABLE[i];
    Vertex3D c[3] = {};
    // The corners are the point and its two nearest neighbours, since the lists are sorted nearest
    // first.
    const int32_t ids[3] = {i, p.neighbours[0], p.neighbours[1]};
    for (int k = 0; k < 3; ++k) {
        c[k].sx = util_float_to_int(v[ids[k]].sx);
        c[k].sy = util_float_to_int(v[ids[k]].sy);
        c[k].tz = v[ids[k]].z;
    }
    const Face3D face{&c[0], &c[1], &c[2], nullptr, 0, nullptr, 1, 0};
    gfx_tri_fill(frame, slot, &face, &fill);
    gfx_tri_fill_add(frame, slot, &face, &add);
}

// Draws the links from point i to its neighbours. reg is both input and output: it holds the last
// edge colour when the call returns, and render blends the next triangle from it. An edge skipped
// for its depth leaves reg as it was.
void edges(uint32_t* frame, const VNetState* st, const VNetView* v, int32_t i, int32_t now, Rgb* reg) {
    const VNetView& a = v[i];
    for (int32_t k = 0; k < VNET_NEIGHBOURS; ++k) {
        const VNetView& b = v[VNET_POINTS_TABLE[i].neighbours[k]];
        const double s = std::sin(100 * k + ((now - k) % 3000 + 100 * k) * TWO_PI / 3000);
        // Both ends must be in front of the eye; dividing by a negative depth would mirror an end
        // to the other side of the screen.
        if (!(a.z > 0 && b.z > 0)) continue;
        // A third of the mean depth darkens the edge. Depths adding up to 600 give d = 100 and
        // bright = 155.
        const double d = std::min((double(a.z) + b.z) / 6, 255.0), bright = 255 - d;
        // The narrowing to a byte wraps, so the colour cycles through space: a mean coordinate of
        // 300 becomes 44.
        if (st->type == 0)
            *reg = {uint8_t(util_float_to_int((a.x + b.x) / 2)), uint8_t(util_float_to_int((a.y + b.y) / 2)),
                    uint8_t(util_float_to_int((a.z + b.z) / 2))};
        else
            *reg = {uint8_t(bright), uint8_t(bright), uint8_t(bright)};
        const int32_t n = util_float_to_int(bright);
        const int32_t x0 = util_float_to_int(a.sx), y0 = util_float_to_int(a.sy);
        const int32_t x1 = util_float_to_int(b.sx), y1 = util_float_to_int(b.sy);
        // The brightness also picks the line style, in bands of 16: remainders 0 to 11 give a
        // smooth line, 12 to 15 a dotted one. So 155 (remainder 11) is smooth and 157 (remainder
        // 13) is dotted.
        if (n % 16 < 12) {
            const int32_t alpha = util_float_to_int(util_float_to_int(127 * s + 127) * bright / 255);
            gfx_line_aa(frame, x0, y0, x1, y1, reg, uint8_t(alpha), 0);
        } else if (n % 32 > 8) {
            gfx_line_dotted(frame, x0, y0, x1, y1, rand_next() % 8 + 1, reg);
        }
    }
}

void travelling_dots(uint32_t* frame, const VNetState* st, const VNetView* v) {
    // Only the whole part of dot_count is used, so dots appear one after another as the tick
    // raises it.
    const int32_t count = std::min(util_float_to_int(st->dot_count), VNET_DOTS);
    for (int32_t n = 0; n < count; ++n) {
        const VNetDot& d = st->dots[n];
        const VNetView &a = v[d.from], &b = v[d.to];
        const double x = a.sx + (double(b.sx) - a.sx) * d.pos, y = a.sy + (double(b.sy) - a.sy) * d.pos;
        const double z = a.z + (double(b.z) - a.z) * d.pos;
        if (!(z > 0)) continue;
        // Distance fades the dot and brings up the red one. At depth 96, e is 48: the picture is 6
        // places further on, the dot's alpha is 255 - 32 = 223 and the red alpha is 24.
        const double e = std::min(z / 2, 255.0);
        const Picture& p = DOT_BANK[FIRST_DOT + st->dot_start + util_float_to_int(e / 8)];
        gfx_blit_alpha(frame, util_float_to_int(x) - p.width / 2, util_float_to_int(y) - p.height / 2,
                       p.width, p.height, &p, 0, 0, 1, 0, uint8_t(util_float_to_int(255 - e * 2 / 3)));
        gfx_blit_alpha(frame, util_float_to_int(x - 8), util_float_to_int(y - 8), DOT_RED.width,
                       DOT_RED.height, &DOT_RED, 0, 0, 1, 0, uint8_t(util_float_to_int(e / 2)));
    }
}

void render(const VNetState* st, uint32_t* frame, int32_t row) {
    gfx_clear(frame);
    VNetView* v = VNET_VIEWS[row];
    project(st, v);
    const int32_t now = SHOW_TIME_MS.load(std::memory_order_relaxed);
    Rgb reg{255, 255, 255};
    for (int32_t i = 0; i < VNET_POINTS; ++i) {
        if (st->type == 1)
            gfx_blit_add(frame, util_float_to_int(v[i].sx - 32), util_float_to_int(v[i].sy - 32), DOT.width,
                         DOT.height, &DOT, 0, 0);
        if (st->type == 0) {
            // Averages the previous colour with 25. Point 0 starts from white, giving (255 + 25) /
            // 2 = 140 per channel.
            reg = {uint8_t((reg.r + 25) / 2), uint8_t((reg.g + 25) / 2), uint8_t((reg.b + 25) / 2)};
            const Rgb fill{uint8_t(util_float_to_int(80 + 32 * wave(now, 10 * i))),
                           uint8_t(util_float_to_int(40 + 8 * wave(now, 4 * i))), 0};
            // The comparison includes equality, so the triangle of point 0 shows even while
            // tri_count is 0.
            if (i <= st->tri_count) triangle(frame, row, v, i, fill, reg);
        }
        if (st->type == 0 || st->type == 2) edges(frame, st, v, i, now, &reg);
    }
    if (st->type != 1 && st->type != 2) travelling_dots(frame, st, v);
}

} // namespace

// All positions are drawn first, each coordinate from -512 to 511, because the distance pass needs
// the complete table. Nearness is one-way: a point can list another that does not list it back.
void v_net_build_points() {
    for (VNetPoint& p : VNET_POINTS_TABLE) {
        p = VNetPoint{};
        p.x = static_cast<float>(rand_next() % 1024 - 512);
        p.y = static_cast<float>(rand_next() % 1024 - 512);
        p.z = static_cast<float>(rand_next() % 1024 - 512);
    }
    // The 16 nearest other points of each, nearest first (equal distances by index), picked without
    // sorting the whole list.
    struct Pair {
        float distance;
        int32_t index;
    };
    static thread_local Pair pairs[VNET_POINTS];
    for (int32_t i = 0; i < VNET_POINTS; ++i) {
        const VNetPoint& a = VNET_POINTS_TABLE[i];
        int32_t n = 0;
        for (int32_t j = 0; j < VNET_POINTS; ++j) {
            if (j == i) continue;
            const VNetPoint& b = VNET_POINTS_TABLE[j];
            const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
            pairs[n++] = {std::sqrt(dx * dx + dy * dy + dz * dz), j};
        }
        // Only the first 16 of the 1023 pairs are put in order. Breaking ties by index keeps the
        // result definite when distances are equal.
        std::partial_sort(pairs, pairs + VNET_NEIGHBOURS, pairs + n, [](const Pair& x, const Pair& y) {
            return x.distance < y.distance || (x.distance == y.distance && x.index < y.index);
        });
        for (int32_t k = 0; k < VNET_NEIGHBOURS; ++k) {
            VNET_POINTS_TABLE[i].neighbours[k] = pairs[k].index;
            VNET_POINTS_TABLE[i].distances[k] = pairs[k].distance;
        }
    }
}

// Advances one row by t ms. The dots reach their full count after about 25.6 seconds and the
// triangles after about 20.5, and both counters then stay at their limits.
void v_net_tick(VNetState* st, int32_t t) {
    st->rot_x += 2.5e-05f * t;
    st->rot_y += 3.6e-05f * t;
    st->rot_z += 3.25e-05f * t;
    st->off_x += -0.025f * t;
    st->off_z += -0.001f * t;
    for (VNetDot& d : st->dots) {
        d.pos += 0.001f * t;
        // A dot takes 1000 ms per edge whatever its length. The overshoot is kept so the motion
        // stays even: 0.99 plus 20 ms gives 1.01, which becomes 0.01 on the next edge. That edge
        // starts where the old one ended, so the dot does not jump.
        if (d.pos > 1.0f) {
            d.pos -= 1.0f;
            d.from = d.to;
            d.to = VNET_POINTS_TABLE[d.from].neighbours[rand_next() % VNET_NEIGHBOURS];
        }
    }
    st->dot_count += 0.01f * t;
    if (st->dot_count >= VNET_DOTS) st->dot_count = VNET_DOTS;
    st->tri_count += 0.05f * t;
    if (st->tri_count >= VNET_POINTS) st->tri_count = VNET_POINTS;
}

void v_net_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<VNetState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_TICK:
        if (row) v_net_tick(row, call->time_ms);
        break;
    case MODCMD_RENDER:
        if (row && call->frame && *call->frame && call->layer < VNET_ROWS)
            render(row, *call->frame, call->layer);
        break;
    case MODCMD_PARSE:
        if (row && call->line) parse(call, row);
        break;
    case MODCMD_RELEASE: release(); break;
    case MODCMD_BUILD_PANEL: module_panel_blank(&PANEL, "BLACK", call); break;
    default: break; // nothing is saved
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
