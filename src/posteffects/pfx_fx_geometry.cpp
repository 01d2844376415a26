#include "posteffects/pfx_fx_geometry.h"

#include <algorithm>
#include <cstring>

#include "base/mem.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "gfx/scale.h"
#include "gfx/scene3d.h"
#include "gfx/tri_textured.h"
#include "pfx_kernels/pfx_geometry.h"
#include "pfx_kernels/pfx_scroll_wrap.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_effect_call.h"
#include "posteffects/pfx_maps.h"

namespace tv {

namespace {

constexpr int32_t SMOOTH_BAND = 256;    // the mirror's blend band, in pixels
constexpr int32_t ROTATE_FIT_EDGE = 20; // the fitted picture starts this far into the scratch frame

uint32_t* row_of(uint32_t* frame, int64_t y) {
    return frame + y * FRAME_WIDTH;
}

// The colour bytes of T[k][a] + T[127 - k][b]; the fourth byte of b.
uint32_t band_blend(const uint8_t* t, int32_t k, uint32_t a, uint32_t b) {
    uint32_t out = b & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const uint32_t va = (a >> (8 * c)) & 0xFF, vb = (b >> (8 * c)) & 0xFF;
        out |= uint32_t(uint8_t(t[(k << 8) + va] + t[((127 - k) << 8) + vb])) << (8 * c);
    }
    return out;
}

void mirror_columns(uint32_t* frame) {
    const int64_t w = FRAME_WIDTH;
    for (int64_t y = 0; y < FRAME_HEIGHT; ++y) {
        uint32_t* row = row_of(frame, y);
        for (int64_t x = 0; x < w / 2; ++x) row[w - 1 - x] = row[x];
    }
}

void mirror_rows(uint32_t* frame) {
    const int64_t h = FRAME_HEIGHT;
    for (int64_t i = 0; i < h / 2; ++i)
        std::memcpy(row_of(frame, h - 1 - i), row_of(frame, i), size_t(FRAME_WIDTH) * 4);
}

// The left part stays, the right part is mirrored, and a band of 256 pixels in the middle passes from the
// picture into its mirror image.
void mirror_smooth_columns(uint32_t* frame) {
    const int64_t w = FRAME_WIDTH;
    if (w < SMOOTH_BAND || !ColtabTable) return mirror_columns(frame);
    const int64_t x0 = (w - SMOOTH_BAND) / 2;
    for (int64_t y = 0; y < FRAME_HEIGHT; ++y) {
        uint32_t* row = row_of(frame, y);
        // In place and in order: later steps read what earlier ones wrote. The first read, one pixel right
        // of the band, stays within the row on a frame exactly as wide as the band.
        for (int32_t t = 0; t < SMOOTH_BAND; ++t)
            row[x0 + t] = band_blend(ColtabTable, t / 2, row[std::min(w - x0 - t, w - 1)], row[x0 + t]);
        for (int64_t x = 0; x < x0; ++x) row[w - 1 - x] = row[x];
    }
}

// The same across the rows, with the band starting (h - 256) / 2 rows down.
void mirror_smooth_rows(uint32_t* frame) {
    const int64_t h = FRAME_HEIGHT, w = FRAME_WIDTH;
    if (h < SMOOTH_BAND || !ColtabTable) return mirror_rows(frame);
    const int64_t y0 = (h - SMOOTH_BAND) / 2;
    for (int64_t i = 0; i < y0; ++i) std::memcpy(row_of(frame, h - 1 - i), row_of(frame, i), size_t(w) * 4);
    for (int32_t i = 0; i < SMOOTH_BAND; ++i) {
        uint32_t* out = row_of(frame, y0 + i);
        uint32_t* mirror = row_of(frame, h - 1 - y0 - i);
        for (int64_t x = 0; x < w; ++x) out[x] = band_blend(ColtabTable, i / 2, mirror[x], out[x]);
        std::memcpy(mirror, out, size_t(w) * 4);
    }
}

void reverse_rows(uint32_t* frame) {
    for (int64_t y = 0; y < FRAME_HEIGHT; ++y) {
        uint32_t* row = row_of(frame, y);
        std::reverse(row, row + FRAME_WIDTH);
    }
}

void exchange_rows(uint32_t* frame) {
    const int64_t h = FRAME_HEIGHT;
    for (int64_t i = 0; i < h / 2; ++i)
        std::swap_ranges(row_of(frame, i), row_of(frame, i) + FRAME_WIDTH, row_of(frame, h - 1 - i));
}

using FrameOp = void (*)(uint32_t* frame);

// The horizontal part, its fade, the vertical part and its fade; each fade blends against the frame as it
// was just before its part.
void two_parts(const PfxEffectCall& c, uint8_t hor, uint8_t hor_fade, FrameOp hor_op, uint8_t ver,
               uint8_t ver_fade, FrameOp ver_op) {
    uint32_t* spare = CHANNEL_SCRATCH2[c.channel];
    pfx_fade_save(hor_fade, *c.slot, spare);
    if (hor) hor_op(*c.slot);
    pfx_fade_apply(c.s, hor_fade, *c.slot, spare);
    pfx_fade_save(ver_fade, *c.slot, spare);
    if (ver) ver_op(*c.slot);
    pfx_fade_apply(c.s, ver_fade, *c.slot, spare);
}

} // namespace

void pfx_fx_rotate_90(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c) || !CHANNEL_SCRATCH[c.channel]) return;
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT, n = std::min(w, h);
    const int64_t left = (w - n) / 2, top = (h - n) / 2;
    const uint32_t* src = *c.slot;
    uint32_t* dst = CHANNEL_SCRATCH[c.channel];
    // Everything beside the square is black.
    std::memset(dst, 0, size_t(top * w) * 4);
    std::memset(dst + (top + n) * w, 0, size_t((h - top - n) * w) * 4);
    for (int64_t y = top; y < top + n; ++y) {
        std::fill_n(dst + y * w, left, 0u);
        std::fill_n(dst + y * w + left + n, w - left - n, 0u);
    }
    const bool clockwise = c.s->rotate_90_dir == 0;
    // Source row i, column j of the square: clockwise to (left + n - 1 - i, top + j), else to
    // (left + i, top + n - 1 - j); in blocks, so that reads and writes both stay near.
    constexpr int64_t B = 32;
    for (int64_t i0 = 0; i0 < n; i0 += B)
        for (int64_t j0 = 0; j0 < n; j0 += B)
            for (int64_t i = i0; i < std::min(i0 + B, n); ++i) {
                const uint32_t* row = src + (top + i) * w + left;
                for (int64_t j = j0; j < std::min(j0 + B, n); ++j) {
                    const int64_t x = clockwise ? left + n - 1 - i : left + i;
                    const int64_t y = clockwise ? top + j : top + n - 1 - j;
                    dst[y * w + x] = row[j];
                }
            }
    if (!c.s->rotate_90_fit) return pfx_swap_scratch(c);
    // The rectangle from (20, 20), w wide and w/2 high (each row running 20 pixels into the next), kept
    // inside the scratch frame.
    const int32_t rect_h = static_cast<int32_t>(std::min(w / 2, h - ROTATE_FIT_EDGE - 1));
    gfx_scale(*c.slot, FRAME_WIDTH, FRAME_HEIGHT, dst + ROTATE_FIT_EDGE * w + ROTATE_FIT_EDGE, FRAME_WIDTH,
              rect_h, FRAME_WIDTH, FRAME_WIDTH);
}

void pfx_fx_flip(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    const PfxSettings& s = *c.s;
    two_parts(c, s.flip_hor, s.flip_hor_fade, reverse_rows, s.flip_ver, s.flip_ver_fade, exchange_rows);
}

void pfx_fx_mirror(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    const PfxSettings& s = *c.s;
    two_parts(c, s.mirror_hor, s.mirror_hor_fade, mirror_columns, s.mirror_ver, s.mirror_ver_fade,
              mirror_rows);
}

void pfx_fx_mirror_smooth(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    const PfxSettings& s = *c.s;
    two_parts(c, s.mirror_hor_cross, s.mirror_hor_cross_fade, mirror_smooth_columns, s.mirror_ver_cross,
              s.mirror_ver_cross_fade, mirror_smooth_rows);
}

void pfx_fx_zoom2x(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    if (s.zoom2x_target && s.zoom2x_step < 8) ++s.zoom2x_step;
    if (!s.zoom2x_target && s.zoom2x_step > 0) --s.zoom2x_step;
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT, step = s.zoom2x_step;
    // The half-size window stays inside the frame whatever the position.
    const int32_t px = std::clamp(s.zoom2x_pos_x >> 1, 0, w - (w >> 1)),
                  py = std::clamp(s.zoom2x_pos_y >> 1, 0, h >> 1);
    if (step >= 1 && step <= 7) {
        const int32_t a = px * step, b = py * step;
        pfx_stretch_rect(c.slot, c.channel, a / 8, b / 8, w - (step * (w >> 1) - step - a) / 8 - 1,
                         h - (step * (h >> 1) - step - b) / 8 - 1);
        return;
    }
    if (step != 8 || !s.zoom2x || !CHANNEL_SCRATCH[c.channel]) return;
    const int64_t fw = w;
    const uint32_t* src = *c.slot;
    uint32_t* dst = CHANNEL_SCRATCH[c.channel];
    const int32_t rows = h >> 1, cols = w >> 1;
    for (int32_t y = 0; y < rows; ++y) {
        const uint32_t* in = src + (py + y) * fw + px;
        uint32_t* out = dst + 2 * y * fw;
        for (int32_t x = 0; x < cols; ++x) out[2 * x] = out[2 * x + 1] = in[x];
        std::memcpy(out + fw, out, size_t(fw) * 4);
    }
    // An odd last row repeats the one above it.
    if (h & 1) std::memcpy(dst + (h - 1) * fw, dst + (h - 2) * fw, size_t(fw) * 4);
    pfx_swap_scratch(c);
}

void pfx_fx_zoom(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c) || !CHANNEL_SCRATCH[c.channel] || !PFX_ZOOM_MAP[c.channel]) return;
    PfxSettings& s = *c.s;
    const int32_t half = FRAME_WIDTH / 2;
    // Kept within 0..W/2 whatever the selector gives.
    const int32_t size =
        std::clamp(pfx_effective_level(&s, c.channel, &s.zoom_size, s.zoom_size_gen, 0, half), 0, half);
    if (size == 0) return;
    if (size != s.zoom_map_size) {
        pfx_build_zoom_map(c.channel, size);
        s.zoom_map_size = size;
    }
    mmx_remap(*c.slot, CHANNEL_SCRATCH[c.channel], PFX_ZOOM_MAP[c.channel]);
    pfx_swap_scratch(c);
}

void pfx_fx_shift(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c) || !CHANNEL_SCRATCH[c.channel]) return;
    PfxSettings& s = *c.s;
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    s.pos_x %= w;
    if (s.pos_x < 0) s.pos_x += w;
    s.pos_y %= h;
    if (s.pos_y < 0) s.pos_y += h;
    pfx_scroll_wrap(CHANNEL_SCRATCH[c.channel], *c.slot, s.pos_x, s.pos_y);
    pfx_swap_scratch(c);
}

void pfx_shift_scroll(PfxSettings* s, int32_t ticks) {
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    s->pos_x += ticks * s->shift_x * (256 - s->shift_delay) / 256;
    s->pos_y += (256 - s->shift_delay) * ticks * s->shift_y / 256;
    if (s->pos_x < 0)
        s->pos_x += w;
    else if (s->pos_x >= w)
        s->pos_x -= w;
    if (s->pos_y < 0)
        s->pos_y += h;
    else if (s->pos_y >= h)
        s->pos_y -= h;
}

void pfx_fx_stretch(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c) || !CHANNEL_SCRATCH[c.channel]) return;
    PfxSettings& s = *c.s;
    pfx_swap_scratch(c);
    gfx_clear(*c.slot);
    const int32_t d = pfx_effective_level(&s, c.channel, &s.stretch_level, s.stretch_level_gen, 0, 255) - 128;
    const int32_t r = FRAME_WIDTH - 1, b = FRAME_HEIGHT - 1;
    // Top-left, top-right, bottom-left, bottom-right, with their texture corners.
    int32_t x[4] = {0, r, 0, r}, y[4] = {0, 0, b, b};
    switch (s.stretch_type) {
    case 0: x[0] -= d, x[2] -= d, x[1] += d, x[3] += d; break;
    case 1: y[0] -= d, y[1] -= d, y[2] += d, y[3] += d; break;
    case 2: x[0] -= d, x[1] -= d, x[2] += d, x[3] += d; break;
    case 3: y[0] += d, y[2] += d, y[1] -= d, y[3] -= d; break;
    default: break;
    }
    Vertex3D v[4] = {};
    for (int i = 0; i < 4; ++i) {
        v[i].sx = x[i];
        v[i].sy = y[i];
        v[i].tz = 1.0f;
        v[i].u = float(i & 1);
        v[i].v = float(i >> 1);
    }
    Picture texture = pfx_frame_picture(CHANNEL_SCRATCH[c.channel]);
    Face3D face{};
    face.texture = &texture;
    face.p0 = &v[0], face.p1 = &v[1], face.p2 = &v[2];
    gfx_tri_textured(*c.slot, c.channel, &face);
    face.p0 = &v[1], face.p1 = &v[3], face.p2 = &v[2];
    gfx_tri_textured(*c.slot, c.channel, &face);
}

void pfx_fx_tile(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    const int32_t size = pfx_effective_level(&s, c.channel, &s.tile_size, s.tile_size_gen, 0, 255);
    if (size != 0) pfx_tile(*c.slot, size);
}

} // namespace tv
