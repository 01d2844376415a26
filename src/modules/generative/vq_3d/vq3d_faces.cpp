// The face callbacks the 3D engine calls for each visible face, far to near, the face effects they
// apply to the projected points, and the channel's sprite list through which the dots are drawn.
// Every callback reads only its own channel's draw context and sprite list.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/dots.h"
#include "gfx/line2d.h"
#include "gfx/shapes.h"
#include "gfx/triangle.h"
#include "modules/generative/vq_3d/vq3d_parts.h"

namespace tv {

namespace {

// A face with copies of its three vertices, for the effects that must not change the model.
struct FaceCopy {
    // face_copy points this face's p0, p1 and p2 at v below, so code that reads the face sees the
    // copied points.
    Face3D face;
    Vertex3D v[3];
};

// Copies the face and its vertices by value, then redirects the three pointers. Without the
// redirect the copied face would still lead to the model's own vertices, and a drawer would show
// the points as they were before the effect.
FaceCopy face_copy(const Face3D* f) {
    FaceCopy c{*f, {*f->p0, *f->p1, *f->p2}};
    c.face.p0 = &c.v[0];
    c.face.p1 = &c.v[1];
    c.face.p2 = &c.v[2];
    return c;
}

// Lets the fold and the shear work in 64 bits and store the result in a 32-bit coordinate without
// wrapping: 3000000000 becomes 2147483647.
int32_t saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The bytes are read in the order red, green, blue; a null colour gives white.
Rgb rgb_of(const uint8_t* c) {
    return c ? Rgb{c[0], c[1], c[2]} : Rgb{255, 255, 255};
}

// Clamps before narrowing, since the bare cast would wrap: 300 gives 255 here, not 44, and -5
// gives 0.
uint8_t alpha_of(int32_t a) {
    return static_cast<uint8_t>(std::clamp(a, 0, 255));
}

// Gives null for a slot outside 0..VQ3D_CHANNELS - 1, on which the face callbacks return without
// drawing.
Vq3dDrawContext* context(int32_t slot) {
    return slot >= 0 && slot < VQ3D_CHANNELS ? &VQ3D_DRAW_CONTEXT[slot] : nullptr;
}

// Turns the copy's three points about their centroid (integer means).
void turn_about_centroid(FaceCopy* c, double angle) {
    // The sum is taken in 64 bits because three 32-bit coordinates can overflow; the division
    // drops the fraction, so 10, 11 and 13 give 11.
    const int64_t cx = (int64_t{c->v[0].sx} + c->v[1].sx + c->v[2].sx) / 3;
    const int64_t cy = (int64_t{c->v[0].sy} + c->v[1].sy + c->v[2].sy) / 3;
    const double co = std::cos(angle), si = std::sin(angle);
    for (Vertex3D& v : c->v) {
        // Both offsets are taken before either coordinate is written, because the new sy also
        // depends on the old sx.
        const double dx = static_cast<double>(v.sx - cx), dy = static_cast<double>(v.sy - cy);
        v.sx = util_float_to_int(static_cast<double>(cx) + dx * co - dy * si);
        v.sy = util_float_to_int(static_cast<double>(cy) + dx * si + dy * co);
    }
}

// Shifts the whole face by an amount that depends on its index and level, then turns it. The shift
// uses the first point's original x for all three vertices, so the shape holds apart from
// rounding. Level 0 is not neutral: a face whose first point is at x 1024 still loses 2 from each
// sy.
FaceCopy exploded(const Face3D* face, int32_t level) {
    FaceCopy c = face_copy(face);
    const int32_t n = face->index;
    const double e = level * 0.1, x0 = face->p0->sx;
    for (Vertex3D& v : c.v) {
        const double y = (x0 + n * e) * (-1.0 / 512) + v.sy - e / 8;
        // The integer n / 128 widens the swing by one pixel for every 128 faces, and n + 2 keeps
        // the divisor above zero at face 0.
        const double x = (n / 128 + e) * std::sin(5 * e / (n + 2)) + v.sx;
        v.sx = util_float_to_int(x);
        v.sy = util_float_to_int(y);
    }
    // The turn follows the shift, so it pivots on the moved centroid and adds no travel of its
    // own. Face 2048 at level 10 (e = 1) turns by 0.01 radian.
    turn_about_centroid(&c, n * e / 204800);
    return c;
}

// Like exploded, moves all three vertices by one offset and leaves the model alone, but without
// the turn.
FaceCopy waved(const Face3D* face, int32_t level) {
    FaceCopy c = face_copy(face);
    const int32_t n = face->index;
    const double l = level;
    for (Vertex3D& v : c.v) {
        // The index is taken as radians, which scatters neighbouring faces: at level 10 this term
        // takes about 8.4 from sy for face 1 and adds about 7.6 for face 4.
        const double y = v.sy + util_div0(-level, 8) - std::sin(double(n)) * l;
        const double x = (n / 128 + l) * std::sin(5 * l / (n + 2)) + v.sx;
        v.sx = util_float_to_int(x);
        v.sy = util_float_to_int(y);
    }
    return c;
}

// Works on the model's own vertices, so the scroll builds up from call to call. A vertex that
// several faces point to advances once for each of them.
void texture_scroll(Face3D* face) {
    for (Vertex3D* v : {face->p0, face->p1, face->p2}) {
        v->u += 0.0075f;
        // Subtracting 1 rather than resetting to 0 keeps the fraction, so 1.005 goes on from
        // 0.005.
        if (v->u > 1.0f) v->u -= 1.0f;
    }
}

// Appends a dot sprite unless the list holds one of the same place, colour and size.
void dot_append(Vq3dSpriteList* list, int32_t x, int32_t y, int32_t colour, int32_t size, int32_t level) {
    // Without an array, or with a full list, the dot is dropped silently.
    if (!list->sprites || list->count >= VQ3D_SPRITES_MAX) return;
    uint32_t h =
        uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u ^ uint32_t(colour << 8 | size) * 0xC2B2AE3Du;
    // Mixes high bits into the low ones, the only bits the mask below keeps.
    h ^= h >> 15;
    for (uint32_t probe = 0; probe < VQ3D_SPRITE_HASH; ++probe) {
        // The mask stands in for a modulo, which holds only while VQ3D_SPRITE_HASH is a power of
        // two. A taken entry sends the search to the next one, wrapping at the end of the table.
        const uint32_t at = (h + probe) & (VQ3D_SPRITE_HASH - 1);
        // An entry with another stamp counts as empty, so vq3d_sprites_clear can empty the table
        // without touching it.
        if (list->hash_stamp[at] != list->stamp) {
            Vq3dSprite& s = list->sprites[list->count];
            s = Vq3dSprite{x, y, 0, 0, 2, uint8_t(colour), alpha_of(level), uint8_t(size), {0, 0, 0}, 0};
            list->hash_stamp[at] = list->stamp;
            // Stores the sprite's index plus one, which is why the lookup below subtracts 1.
            list->hash_slot[at] = static_cast<uint32_t>(++list->count);
            return;
        }
        const Vq3dSprite& s = list->sprites[list->hash_slot[at] - 1];
        // The level is not compared, so the first dot's level stands when a duplicate arrives.
        if (s.x == x && s.y == y && s.colour == colour && s.size == size) return;
    }
}

// Brightness near the frame's edges for a disc: 4 x the distance within 64 pixels, else 255.
int32_t edge_fade(int32_t v, int32_t extent) {
    // 10 pixels from either edge gives 40. Outside the frame the result is negative, which
    // alpha_of later turns into 0.
    if (v < 64) return 4 * v;
    if (v > extent - 64) return 4 * (extent - v);
    return 255;
}

} // namespace

// Folds the points about (1000, 500), each by its own rule, and writes them back through the face.
// The model's vertices change, so a vertex shared with a later face is folded again from its new
// place.
void vq3d_fold(Face3D* face, int32_t level) {
    if (level == 0) return; // the fold divides by its level
    const int64_t l = level;
    Vertex3D* p[3] = {face->p0, face->p1, face->p2};
    double d[3];
    // The distances are measured before any point moves, so the test for y still sees the point's
    // original distance after x has changed.
    for (int k = 0; k < 3; ++k) d[k] = std::hypot(p[k]->sx - 1000.0, p[k]->sy - 500.0);
    int64_t x = p[0]->sx, y = p[0]->sy;
    // The first test holds from x 1021 upwards. The point lands on the other side of 1000 with its
    // distance divided by the level: x 1200 at level 4 gives 950.
    if (x / 50 + 1000 < x || d[0] < 150) x = 1000 - (x - 1000) / l;
    if (y / 100 + 500 < y || d[0] < 100) y = 500 - (y - 500) / l;
    p[0]->sx = saturate(x), p[0]->sy = saturate(y);
    x = p[1]->sx, y = p[1]->sy;
    if (x + 32 > 1000 || d[1] < 50) x = 2000 - x - y / l;
    // Uses the x just computed, so the two lines cannot be swapped. At level 4, (1100, 490) first
    // gets x = 2000 - 1100 - 122 = 778, then y = 1000 - 490 - 194 = 316.
    if (y + 32 > 500 || d[1] < 100) y = 1000 - y - x / l;
    p[1]->sx = saturate(x), p[1]->sy = saturate(y);
    x = p[2]->sx, y = p[2]->sy;
    if (x + 64 > 1000 || d[2] < 100) x = 1000 - (x - 1000) / l;
    if (y + 64 > 500 || d[2] < 100) y = 500 - (y - 500) / l;
    p[2]->sx = saturate(x), p[2]->sy = saturate(y);
}

// Moves each point along one axis by a share of its other coordinate, in the model itself. At
// level 2, a first point with sy 100 gains 50 in sx, and a second with sx 200 gains 25 in sy.
// Level 0 returns early because it would be a divisor.
void vq3d_shear(Face3D* face, int32_t level) {
    if (level == 0) return;
    const int64_t l = level;
    face->p0->sx = saturate(face->p0->sx + face->p0->sy / l);
    face->p1->sy = saturate(face->p1->sy + (face->p1->sx / l) / 4);
    face->p2->sx = saturate(face->p2->sx - (face->p2->sy / l) / 2);
}

// True when bits 1, 3 and 5 are all clear: faces 0, 1, 4, 5, 16, 17, 20 and 21 of each run of 64.
bool vq3d_skipped(int32_t face_index) {
    return (face_index & 42) == 0;
}

Rgb vq3d_shade(const Face3D* face, const uint8_t* colour, int32_t flat_level) {
    const float nx = face->normal ? face->normal->tx : 0.0f;
    const int64_t s = std::clamp(std::abs(util_float_to_int(std::round(255.0 * nx))), 0, 255);
    const int64_t l = flat_level;
    // The factor falls as the normal turns along x, by at most flat_level. At level 128, a full x
    // normal gives 127 and a colour byte of 200 becomes 99; a normal with no x part gives 254 and
    // 198.
    const int64_t f = (((s ^ 255) * l) >> 8) - l + 255;
    const Rgb c = rgb_of(colour);
    auto shade = [f](uint8_t b) { return static_cast<uint8_t>(std::clamp<int64_t>((b * f) >> 8, 0, 255)); };
    return Rgb{shade(c.r), shade(c.g), shade(c.b)};
}

// Each face reads the wave d.mul further back in time than the one before, so the colours travel
// along the face order.
int32_t vq3d_dot_colour(const Vq3dDotStyle& d, int32_t n, int32_t now) {
    const double v = vq3d_wave(int64_t{now} - int64_t{d.mul} * n, d.sin) * (d.amp / 2) + d.colour + d.amp / 2;
    // The remainder keeps the sign of the value, so a negative one is lifted into range: -1
    // becomes DOT_COLOURS - 1.
    const int32_t c = util_float_to_int(std::round(v)) % DOT_COLOURS;
    return c < 0 ? c + DOT_COLOURS : c;
}

// Uses the same delay per face as the colour, then takes off zsub * tz / 1024, so with a positive
// zsub a larger tz gives a smaller dot. size_wrap decides whether a size out of range wraps round
// or stops at the nearest end.
int32_t vq3d_dot_size(const Vq3dDotStyle& d, int32_t n, float tz, int32_t now) {
    const double v = vq3d_wave(int64_t{now} - int64_t{d.size_mul} * n, d.size_sin) * (d.size_amp / 2) +
                     d.size + d.size_amp / 2 - d.zsub * static_cast<double>(tz) / 1024;
    const int32_t z = util_float_to_int(std::round(v));
    if (!d.size_wrap) return std::clamp(z, 0, DOT_SIZES - 1);
    const int32_t w = z % DOT_SIZES;
    return w < 0 ? w + DOT_SIZES : w;
}

void vq3d_dot_draw(uint32_t* frame, int32_t x, int32_t y, int32_t colour, int32_t size, int32_t level) {
    if (!(x > 1 && x < FRAME_WIDTH - 2 && y > 0 && y < FRAME_HEIGHT - 2)) return;
    if (colour < 0 || colour >= DOT_COLOURS || size < 0 || size >= DOT_SIZES) return;
    // The bank holds DOT_SIZES pictures in a row for each colour, so the range checks above must
    // come before this index.
    const Picture& dot = DOT_BANK[colour * DOT_SIZES + size];
    gfx_blit_alpha(frame, x - dot.width / 2, y - dot.height / 2, -1, -1, &dot, 0, 0, 1, 0, alpha_of(level));
}

void vq3d_sprites_clear(int32_t channel) {
    Vq3dSpriteList& list = VQ3D_SPRITE_LIST[channel];
    list.count = 0;
    // A new stamp makes every hash entry read as empty at once.
    if (++list.stamp == 0 && list.hash_stamp) {
        // The stamps went round: forget every old one.
        std::fill(list.hash_stamp, list.hash_stamp + VQ3D_SPRITE_HASH, 0u);
        list.stamp = 1;
    }
}

// Draws in the order of appending, so later sprites land over earlier ones, and empties the list
// at the end so that nothing is drawn twice.
void vq3d_sprites_draw(uint32_t* frame, int32_t channel) {
    const Vq3dSpriteList& list = VQ3D_SPRITE_LIST[channel];
    const Vq3dDrawContext& ctx = VQ3D_DRAW_CONTEXT[channel];
    for (int32_t i = 0; i < list.count; ++i) {
        const Vq3dSprite& s = list.sprites[i];
        const Rgb line{s.line_colour[0], s.line_colour[1], s.line_colour[2]};
        switch (s.kind) {
        case 0: gfx_line_aa(frame, s.x, s.y, s.x2, s.y2, &line, s.level, 0); break;
        case 1: gfx_line_aa_dotted(frame, s.x, s.y, s.x2, s.y2, s.colour, &line, s.level, 0); break;
        case 2: vq3d_dot_draw(frame, s.x, s.y, s.colour, s.size, s.level); break;
        case 3: {
            // The nearer edge decides the fade, so a disc dims towards a corner as it does towards
            // a side.
            const int32_t fade = std::min(edge_fade(s.x, FRAME_WIDTH), edge_fade(s.y, FRAME_HEIGHT));
            const Rgb c = rgb_of(ctx.colour4);
            gfx_disc_aa(frame, s.x, s.y, s.size, &c, alpha_of(fade * s.level >> 8));
            break;
        }
        default: break;
        }
    }
    vq3d_sprites_clear(channel);
}

void vq3d_face_wire(void* user, int32_t slot, Face3D* face) {
    const Vq3dDrawContext* ctx = context(slot);
    if (!ctx) return;
    // Only effect 3 reaches the wire faces, and it changes the model's points.
    if (ctx->effect == 3) vq3d_fold(face, ctx->effect_level);
    const Rgb c = rgb_of(ctx->colour);
    auto* frame = static_cast<uint32_t*>(user);
    if (ctx->line_mode == 1)
        sys3d_tri_wire_color(frame, face, &c, alpha_of(ctx->alpha));
    else
        sys3d_tri_wire_dotted(frame, face, ctx->line_mode, &c, alpha_of(ctx->alpha));
}

void vq3d_face_flat(void* user, int32_t slot, Face3D* face) {
    const Vq3dDrawContext* ctx = context(slot);
    if (!ctx) return;
    const Rgb c = vq3d_shade(face, ctx->colour, ctx->flat_level);
    auto* frame = static_cast<uint32_t*>(user);
    // Tests bits, not one value: effects 1, 2, 3 and also 5 fold here, while 4 has both bits clear
    // and goes on to the branch below.
    if (ctx->effect & 3) {
        vq3d_fold(face, ctx->effect_level);
    } else if (ctx->effect == 4) {
        const FaceCopy e = exploded(face, ctx->effect_level);
        gfx_tri_fill(frame, slot, &e.face, &c);
        return;
    }
    gfx_tri_fill(frame, slot, face, &c);
}

// Works as vq3d_face_flat does but adds to the frame, and effect 4 leaves the face in place.
void vq3d_face_flat_add(void* user, int32_t slot, Face3D* face) {
    const Vq3dDrawContext* ctx = context(slot);
    if (!ctx) return;
    const Rgb c = vq3d_shade(face, ctx->colour, ctx->flat_level);
    if (ctx->effect & 3) vq3d_fold(face, ctx->effect_level);
    gfx_tri_fill_add(static_cast<uint32_t*>(user), slot, face, &c);
}

void vq3d_face_textured(void* user, int32_t slot, Face3D* face) {
    const Vq3dDrawContext* ctx = context(slot);
    if (!ctx) return;
    auto* frame = static_cast<uint32_t*>(user);
    // Runs before the effect is chosen, so faces that effect 2 leaves out keep scrolling too.
    texture_scroll(face);
    switch (ctx->effect) {
    case 1: vq3d_shear(face, ctx->effect_level); break;
    case 2:
        if (vq3d_skipped(face->index)) return;
        break;
    case 3: vq3d_fold(face, ctx->effect_level); break;
    case 4: {
        const FaceCopy e = exploded(face, ctx->effect_level);
        VQ3D_TRI_TEXTURED(frame, slot, &e.face);
        return;
    }
    case 5: {
        const FaceCopy w = waved(face, ctx->effect_level);
        VQ3D_TRI_TEXTURED(frame, slot, &w.face);
        return;
    }
    default: break;
    }
    VQ3D_TRI_TEXTURED(frame, slot, face);
}

// Draws nothing itself: the dots wait in the channel's list for vq3d_sprites_draw. All three share
// one colour and one size, the size taking its depth from the first vertex alone.
void vq3d_face_dots(void*, int32_t slot, Face3D* face) {
    const Vq3dDrawContext* ctx = context(slot);
    if (!ctx) return;
    const int32_t c = vq3d_dot_colour(ctx->dot, face->index, ctx->time);
    const int32_t z = vq3d_dot_size(ctx->dot, face->index, face->p0->tz, ctx->time);
    for (const Vertex3D* v : {face->p0, face->p1, face->p2})
        dot_append(&VQ3D_SPRITE_LIST[slot], v->sx, v->sy, c, z, ctx->alpha);
}

} // namespace tv
