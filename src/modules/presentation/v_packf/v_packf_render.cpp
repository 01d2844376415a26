/*
 * Draws one frame of the packet diagram from the shared packets and particles, holding their lock
 * throughout. Drawing goes from back to front: ground, ring and cross, nodes, particles, packets,
 * lanes, then the bursts and the lattice. That order matters because a burst copies its colours
 * from the frame as drawn so far. Most motion comes from the show clock, but bursts change the
 * shared state that the tick then moves.
 */
#include <cmath>

#include "base/numeric.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/line2d.h"
#include "gfx/picture_ops.h"
#include "gfx/rotate.h"
#include "gfx/shapes.h"
#include "modules/presentation/v_packf/v_packf_parts.h"

namespace tv {

namespace {

constexpr double TWO_PI = 6.283185306, QUARTER = 1.5707963265;
constexpr Rgb PULSE{192, 0, 0}, LATTICE{128, 96, 0};
// A burst writes up to 16384 records in a row, so it must start below 245760 to stay inside the
// array.
constexpr int32_t LAST_BURST_START = PACKF_PARTICLES - PACKF_BURST;

uint8_t channel(int32_t v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

int32_t to_int(double v) {
    return util_float_to_int(v);
}

// rate is in turns per ms. period times rate should be a whole number, as in 2000 * 0.0005 = 1, or
// the wave would jump where the remainder restarts.
double wave(int32_t t, int32_t period, double rate) {
    return std::sin(TWO_PI * rate * (t % period));
}

void draw_cross(uint32_t* frame, int32_t cx, int32_t cy, int32_t T, const Rgb& pen) {
    // One turn takes 2000 ms, so T = 500 gives a quarter turn. The second line runs a quarter turn
    // ahead of the first.
    const double a = TWO_PI * 0.0005 * (T % 2000);
    for (const double b : {a, a + QUARTER})
        gfx_line_aa(frame, to_int(cx - 100 * std::sin(b)), to_int(cy - 100 * std::cos(b)),
                    to_int(cx + 100 * std::sin(b)), to_int(cy + 100 * std::cos(b)), &pen, 128, 0);
}

void draw_nodes(uint32_t* frame, int32_t cx, int32_t cy, int32_t T, const Rgb& pen, const bool (&lit)[4]) {
    for (int32_t i = 0; i < 4; ++i) {
        // The nodes sit a quarter turn apart on a circle of radius 200 and go round once in 4000
        // ms.
        const double b = i * QUARTER + TWO_PI * 0.00025 * (T % 4000);
        const int32_t nx = to_int(cx + 200 * std::sin(b)), ny = to_int(200 * std::cos(b) + cy);
        gfx_ring(frame, nx, ny, 100, &pen);
        if (!lit[i]) continue;
        for (int32_t k = 0; k < 16; ++k) {
            const int32_t o = 3 * k;
            // The radius swings between 100 and 100 - 2 * o. The largest o is 45, so it stays at
            // 10 or above. The delay by k makes the circles ripple instead of moving together.
            const int32_t radius = to_int(100 - (o + o * wave(T - 16 * k, 2000, 0.0005)));
            const int32_t alpha = to_int(64 + 64 * wave(T - 20 * k, 2000, 0.0005));
            gfx_circle_alpha(frame, nx, ny, radius, &PULSE, channel(alpha));
        }
    }
}

// The magnification of a packet at x: 4 inside the zone, easing down to 2 over 25 pixels either side.
float zoom_at(float x, int32_t cx) {
    const float a = cx - 280.0f, b = cx + 280.0f;
    if (x >= a && x <= b) return 4;
    // Meets the inner value without a step: with cx 640 the zone ends at 920, where the formula
    // gives 4; at 930 it gives 2 + 0.08 * 15 = 3.2.
    if (x > b && x < cx + 305) return 2 + 0.08f * (25 - (x - b));
    if (x > cx - 305 && x < a) return 2 + 0.08f * (x - (cx - 305));
    return 2;
}

void draw_lanes(uint32_t* frame, int32_t cx, int32_t T, const Rgb& pen) {
    const int32_t W = FRAME_WIDTH;
    // Each lane is 136 high between F and E and narrows to 64 beyond C and D. That leaves room for
    // a 32 pixel packet at zoom 4 (128) and at zoom 2 (64).
    const int32_t F = cx - 320, E = cx + 320, D = cx + 410, C = cx - 410;
    // The marks slide left one pixel every 10 ms and jump back after 20. As they stand 20 apart,
    // the jump looks like steady motion.
    const int32_t s = (T % 200) / 10;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t top = 50 + 160 * i, bottom = 186 + 160 * i, itop = 86 + 160 * i,
                      ibottom = 150 + 160 * i;
        gfx_line(frame, F, top, E, top, &pen);
        gfx_line(frame, F, bottom, E, bottom, &pen);
        gfx_line_aa(frame, E, top, D, itop, &pen, 255, 0);
        gfx_line_aa(frame, E, bottom, D, ibottom, &pen, 255, 0);
        gfx_line_aa(frame, F, top, C, itop, &pen, 255, 0);
        gfx_line_aa(frame, F, bottom, C, ibottom, &pen, 255, 0);
        gfx_line(frame, D, itop, W - 1, itop, &pen);
        gfx_line(frame, D, ibottom, W - 1, ibottom, &pen);
        gfx_line(frame, C, itop, 0, itop, &pen);
        gfx_line(frame, C, ibottom, 0, ibottom, &pen);
        for (int32_t m = 0; m < 16; ++m) {
            const uint8_t alpha = static_cast<uint8_t>(15 * (m + 1));
            for (const int32_t x : {cx + 390 + 20 * m - s, cx - 390 - 20 * m - s})
                gfx_line_aa(frame, x, itop + 1, x, itop + 63, &pen, alpha, 0);
        }
    }
}

// A red-holding packet past the zone turns the frame's pixels under its 128 x 128 block (the part
// inside the frame) into particles flying apart. False when the particle records are too full: the
// frame's drawing ends there.
bool burst(uint32_t* frame, PackfPacket& p) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    int32_t r = 0;
    while (r < PACKF_PARTICLES && PACKF_PARTICLE[r].active) ++r;
    // Refusing leaves the packet active, so it is tried again on a later frame.
    if (r >= LAST_BURST_START) return false;
    p.active = 0;
    const int32_t x0 = to_int(p.x - 64), y0 = to_int(p.y - 64);
    for (int32_t j = 0; j < 128; ++j) {
        const int64_t y = int64_t{y0} + j;
        for (int32_t i = 0; i < 128; ++i) {
            const int64_t x = int64_t{x0} + i;
            // Pixels outside the frame use no record, so a block cut by the edge makes fewer
            // particles.
            if (x < 0 || x >= W || y < 0 || y >= H) continue;
            PackfParticle& q = PACKF_PARTICLE[r++];
            q.active = 1;
            q.colour = frame[y * W + x];
            q.x = static_cast<float>(x);
            q.y = static_cast<float>(y);
            // Speeds run from 0.5 to 3.6. Odd and even columns go opposite ways, as do odd and
            // even rows, so the block scatters along four diagonals.
            q.vx = static_cast<float>((rand_next() % 32) * 0.1 + 0.5) * (i & 1 ? -1.0f : 1.0f);
            q.vy = static_cast<float>((rand_next() % 32) * 0.1 + 0.5) * (j & 1 ? -1.0f : 1.0f);
        }
    }
    return true;
}

void draw_lattice(uint32_t* frame, int32_t cx, int32_t T) {
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t J = 50 + 160 * i;
        int32_t p[10];
        p[0] = cx - 305;
        p[9] = cx + 305;
        for (int32_t j = 0; j < 8; ++j) {
            // Each line lags by j * (i + 1) * 200 ms, so the lanes differ: j = 2 lags 400 ms in
            // lane 0 and 800 ms in lane 1.
            p[j + 1] = to_int(cx - 305 * std::sin(TWO_PI * ((T - (j + i * j) * 200) % 3000) / 3000));
            gfx_line_aa(frame, p[j + 1], J, p[j + 1], J + 136, &LATTICE, 128, 0);
        }
        // Joins neighbouring positions with crossed lines. k stops at 8 because p[k + 1] must not
        // pass p[9], the fixed right end.
        for (int32_t k = 0; k <= 8; ++k) {
            gfx_line_aa(frame, p[k], J, p[k + 1], J + 136, &LATTICE, 128, 0);
            gfx_line_aa(frame, p[k], J + 136, p[k + 1], J, &LATTICE, 128, 0);
        }
    }
}

} // namespace

namespace packf {

void render(uint32_t* frame, int32_t row, const PackfState* st) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT, cx = W / 2, cy = H / 2;
    const int32_t T = SHOW_TIME_MS.load(std::memory_order_relaxed);
    const Rgb pen{channel(st->pen_r), channel(st->pen_g), channel(st->pen_b)};
    std::lock_guard<std::mutex> hold(lock);
    gfx_fill(frame, Rgb{channel(st->bg_r), channel(st->bg_g), channel(st->bg_b)});
    gfx_ring(frame, cx, cy, 100, &pen);
    draw_cross(frame, cx, cy, T, pen);
    bool lit[4] = {};
    // active is not tested, so a packet that has burst keeps its node lit until its position
    // leaves the zone.
    for (const PackfPacket& p : PACKF_PACKET)
        if (p.x >= cx - 280.0f && p.x <= cx + 280.0f && PACKF_HAS_RED[p.picture]) lit[p.lane & 3] = true;
    draw_nodes(frame, cx, cy, T, pen, lit);
    if (PACKF_PARTICLE)
        for (int32_t i = 0; i < PACKF_PARTICLES; ++i) {
            const PackfParticle& q = PACKF_PARTICLE[i];
            if (q.active) gfx_pixel(frame, to_int(q.x), to_int(q.y), q.colour);
        }
    for (PackfPacket& p : PACKF_PACKET)
        if (p.active)
            gfx_blit_rotozoom(frame, row, to_int(p.x), to_int(p.y), zoom_at(p.x, cx), 0.0f,
                              &PACKF_PICTURE[p.picture]);
    draw_lanes(frame, cx, T, pen);
    if (!PACKF_PARTICLE) return;
    // With cx 640 a packet bursts once its x is below 426. A refused burst ends the frame here,
    // without the lattice.
    for (PackfPacket& p : PACKF_PACKET)
        if (p.active && PACKF_HAS_RED[p.picture] && p.x + 64 < cx - 150 && !burst(frame, p)) return;
    // Drawn last, so the lattice colours are not picked up by the particles of a burst.
    draw_lattice(frame, cx, T);
}

} // namespace packf

} // namespace tv
