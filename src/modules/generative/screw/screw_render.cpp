// A screw frame: each drawn type's sprites around the template's centre, added into a cleared frame.
#include <cmath>

#include "base/numeric.h"
#include "gfx/blit.h"
#include "gfx/picture_ops.h"
#include "modules/generative/screw/screw.h"

namespace tv {

namespace {

constexpr float PI = 3.14159265f;

// Types count from 1 and bits from 0: a type_paint of 5 draws types 1 and 3 besides the active
// one.
bool drawn(const ScrewState* st, int32_t t) {
    return st->type == t || (st->type_paint >> (t - 1) & 1);
}

void add(uint32_t* frame, const Picture& sprite, float x, float y) {
    gfx_blit_add(frame, util_float_to_int(x), util_float_to_int(y), -1, -1, &sprite, 0, 0);
}

// The sprite of an arm dot at radius r.
int32_t arm_sprite(const ScrewState* st, float r) {
    // Each 8 pixels of radius move one sprite on. At r = 320 with offset 0, k is 40: ping-pong
    // folds it to 23, saw wraps it to 8, and once gives -1, which draw_dot skips.
    const int32_t k = util_float_to_int(r / 8) + st->dot_offset;
    switch (st->dot_mode) {
    case 0: {
        const int32_t i = k & 63;
        return i > 31 ? 63 - i : i;
    }
    case 1: return k & 31;
    default: return k >= 0 && k < SCREW_BANK ? k : -1;
    }
}

void draw_dot(void* frame, const ScrewDot& d) {
    if (d.sprite < 0 || d.sprite >= SCREW_BANK) return;
    // Sprite i is 64 - 2i pixels wide, so i - 32 is minus half its side and centres it: sprite 10
    // is 44 wide and shifts by -22.
    const float o = static_cast<float>(d.sprite - 32);
    add(static_cast<uint32_t*>(frame), SCREW_BANK_SPRITES[d.sprite], d.x + o, d.y + o);
}

// Before scaling by size, the dots follow an ellipse of 100 by 50, a circle of 110 and an ellipse
// of 80 by 120.
void draw_orbits(uint32_t* frame, const ScrewState* st, float cx, float cy) {
    const float s = st->size;
    add(frame, SCREW_DOTS[0], cx - 300 + 100 * s * std::sin(st->angle1),
        cy - 300 + 50 * s * std::cos(st->angle1));
    add(frame, SCREW_DOTS[1], cx - 300 + 110 * s * std::sin(st->angle2),
        cy - 300 + 110 * s * std::cos(st->angle2));
    add(frame, SCREW_DOTS[2], cx - 300 + 80 * s * std::sin(st->angle3),
        cy - 300 + 120 * s * std::cos(st->angle3));
}

// Each point turned about X, then Y, then Z by its own angle.
void draw_cloud(uint32_t* frame, ScrewState* st, float cx, float cy) {
    for (ScrewCloudPoint& p : st->cloud) {
        // One sine and cosine pair serves the three turns, as a point has a single angle. The
        // depth after the Y turn is not computed because the projection simply drops it.
        const float c = std::cos(p.angle), s = std::sin(p.angle);
        const float y1 = p.y * c - p.z * s, z1 = p.y * s + p.z * c;
        const float x2 = p.x * c + z1 * s;
        p.px = x2 * c - y1 * s;
        p.py = x2 * s + y1 * c;
        add(frame, SCREW_DOT2, cx - 32 + p.px * st->size, cy - 32 + p.py * st->size);
    }
}

void draw_spiral(uint32_t* frame, const ScrewState* st, float cx, float cy) {
    for (int32_t i = 0; i < 32; ++i) {
        // The step of about 0.196 radian times 32 dots makes one full turn.
        const float b = 0.3926f * 0.5f * i, theta = 0.5f * st->spin3 + b;
        // The radius swings between -68 and 132; a negative one puts the dot on the opposite side
        // of the centre.
        const float r = 100 * std::sin(2 * b + 0.5f * st->spin3) + 32;
        add(frame, SCREW_DOT3, cx - 8 + r * std::sin(theta) * st->size,
            cy - 8 + r * std::cos(theta) * st->size);
    }
}

void draw_ring(uint32_t* frame, const ScrewState* st, float cx, float cy) {
    // Drawn before the four dots so that they are added on top; 240 is half the side of the large
    // sprite.
    gfx_blit(frame, util_float_to_int(cx - 240), util_float_to_int(cy - 240), -1, -1, &SCREW_LARGE4, 0, 0);
    for (int32_t i = 0; i < 4; ++i) {
        const float a = i * PI / 2 + st->spin4, r = 100 * st->size;
        add(frame, SCREW_DOT4, cx - 32 + r * std::sin(a), cy - 32 + r * std::cos(a));
    }
}

void draw_arms(uint32_t* frame, ScrewState* st) {
    // At least one arm, which also keeps the division by arms below from meeting 0.
    const int32_t arms = st->arms < 1 ? 1 : st->arms;
    for (ScrewEmitter& e : st->emitters) {
        if (e.radius < 0) continue;
        bool beyond = false;
        for (int32_t k = 0; k < arms; ++k) {
            const float a = 2 * PI * k / arms;
            // The |= does not short-circuit, so the remaining arms are still drawn after one
            // reports its end.
            beyond |= screw_arm(st, static_cast<float>(e.x), static_cast<float>(e.y), e.radius, 0,
                                st->arm_length, a + e.angle, draw_dot, frame);
        }
        // The emitter is freed here in the render, not in the tick, once its radius has passed the
        // arm's reach; the slot can then be started again.
        if (beyond) e.radius = -1.0f;
    }
}

void draw_particles(uint32_t* frame, ScrewState* st, int32_t now) {
    // Runs before drawing, so a particle that falls due now shows in this frame.
    screw_replay(st, now);
    for (const ScrewParticle& p : st->particles) {
        if (p.radius < 0) continue;
        int32_t i = util_float_to_int(p.size);
        // A bank slot without a 32-bit picture passes the dot on to the next, smaller sprite.
        if (i >= 0 && i < SCREW_BANK && SCREW_BANK_SPRITES[i].kind != PIC_32) ++i;
        if (i < 0 || i >= SCREW_BANK) continue;
        const int32_t age = now - p.birth;
        // Brightness rises linearly with age: at 100 ms of a 500 ms fade the level is 51. Testing
        // age against fade first means a fade of 0 gives full level and never reaches the
        // division.
        const int32_t level = age >= p.fade ? 255 : age <= 0 ? 0 : 255 * age / p.fade;
        const float o = static_cast<float>(i - 32);
        gfx_blit_add_level(frame, util_float_to_int(p.x + p.radius * std::sin(p.angle) + o),
                           util_float_to_int(p.y + p.radius * std::cos(p.angle) + o), -1, -1,
                           &SCREW_BANK_SPRITES[i], 0, 0, level);
    }
}

} // namespace

// The loop follows the main branch and recursion takes the side branches; pos is the path length
// already covered. Starting from 50 the segments are 50, 37, 27, 20, 15 and 11, so the reach is
// 160. A radius of 60 passes the first fork and gives two dots, each 10 along its second segment.
bool screw_arm(const ScrewState* st, float x, float y, float r, int32_t pos, int32_t len, float a,
               ScrewDotSink sink, void* context) {
    while (len >= 10) {
        if (r < static_cast<float>(pos + len)) {
            const float along = r - static_cast<float>(pos);
            sink(context, ScrewDot{x + along * std::sin(a), y + along * std::cos(a), arm_sprite(st, r)});
            return false;
        }
        // The old length is kept because pos must advance by the segment just walked, while len
        // already holds the next one.
        const int32_t before = len;
        x += static_cast<float>(len) * std::sin(a);
        y += static_cast<float>(len) * std::cos(a);
        len = 3 * len / 4;
        // The side branch has the same pos and len as the main one, so it ends at the same reach
        // and its result can be ignored.
        screw_arm(st, x, y, r, pos + before, len, a - st->arm_turn, sink, context);
        a += st->arm_turn;
        pos += before;
    }
    return true;
}

void screw_render(uint32_t* frame, ScrewState* st, int32_t now) {
    // The sprites are added to what the frame holds, so it must start cleared.
    gfx_clear(frame);
    const float cx = static_cast<float>(SCREW_TEMPLATE.x), cy = static_cast<float>(SCREW_TEMPLATE.y);
    if (drawn(st, 1)) draw_orbits(frame, st, cx, cy);
    if (drawn(st, 2)) draw_cloud(frame, st, cx, cy);
    if (drawn(st, 3)) draw_spiral(frame, st, cx, cy);
    if (drawn(st, 4)) draw_ring(frame, st, cx, cy);
    if (drawn(st, 5)) draw_arms(frame, st);
    if (drawn(st, 6)) draw_particles(frame, st, now);
}

} // namespace tv
