/*
 * Resamples images by bilinear mixing, four-sample averaging or plain picking. Colour scaling goes
 * through bilinear() or box_scale(), which work out the source columns before the rows and pass
 * them to the kernels of the form in use; sources of 8-bit pixels take the generic walks instead.
 * Positions are 16.16 fixed point, and the walks, the model and the fast forms must share the same
 * step formulas to give equal pixels. The weight tables must be filled before bilinear scaling,
 * and PREVIEW_MAP80 before gfx_preview_fast has any effect.
 */
#include "gfx/scale.h"

#include <cstring>
#include <vector>

#include "base/mem.h"
#include "base/startup_state.h"
#include "base/work_share.h"
#include "gfx/picture_ops.h"
#include "gfx/pixel_forms.h"
#include "gfx/scale_forms.h"

namespace tv {

uint8_t BILINEAR_WEIGHTS[BILINEAR_BYTES];
uint8_t BILINEAR_WEIGHTS2[BILINEAR_BYTES];
int32_t* PREVIEW_MAP80 = nullptr;

void gfx_build_bilinear(uint8_t* table) {
    // floor(255 x (1 - fx) x (1 - fy)) etc. with fx = j / 16, fy = i / 16, in exact integers.
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            // For i = 4, j = 8 the weights are 95, 95, 31, 31. Rounding each down keeps the sum
            // (252 here) at or below 255, which the fast forms need; the price is a slight
            // darkening, as white comes out as 251 here.
            uint8_t* e = table + i * 64 + j * 4;
            e[0] = uint8_t(255 * (16 - j) * (16 - i) / 256);
            e[1] = uint8_t(255 * j * (16 - i) / 256);
            e[2] = uint8_t(255 * (16 - j) * i / 256);
            e[3] = uint8_t(255 * j * i / 256);
        }
}

void gfx_build_preview_map() {
    if (PREVIEW_MAP80) return;
    mem_alloc(&PREVIEW_MAP80, PREVIEW_MAP80_COUNT * 4);
    // On failure the map stays null, so a later call tries again and gfx_preview_fast leaves its
    // target alone.
    if (!PREVIEW_MAP80) return;
    // The factors 59 / 26 and 79 / 35 send the last preview row and column to the last source
    // ones. Row 13, column 17 gives 29 x 80 + 38 = 2358.
    for (int r = 0; r < PREVIEW_H; ++r)
        for (int c = 0; c < PREVIEW_W; ++c)
            PREVIEW_MAP80[r * PREVIEW_W + c] = (59 * r / 26) * 80 + 79 * c / 35;
}

void gfx_preview_map_release() {
    mem_release(&PREVIEW_MAP80);
}

namespace {

// Walks the bilinear sample grid: op(target index, top-left source index, weight entry) for every target
// pixel.
template <class Op>
void bilinear_walk(int32_t dw, int32_t dh, int32_t sw, int32_t sh, int32_t src_pitch, int32_t dst_pitch,
                   const uint8_t* weights, Op op) {
    // Each sample also reads the pixel to the right and the row below, so a source needs two of
    // both.
    if (dw <= 0 || dh <= 0 || sw < 2 || sh < 2) return;
    if (src_pitch == 0) src_pitch = sw;
    if (dst_pitch == 0) dst_pitch = dw;
    // Dividing sw - 1 by dw keeps the last sample left of the final column, so its right neighbour
    // exists. With sw = 5 and dw = 8 the step is 0.5; target 7 lands on 3.5 and mixes columns 3
    // and 4.
    int64_t stx = (int64_t{sw - 1} << 16) / dw, sty = (int64_t{sh - 1} << 16) / dh;
    for (int32_t r = 0; r < dh; ++r) {
        int64_t Y = r * sty;
        int64_t row = (Y >> 16) * src_pitch;
        // The top four fraction bits choose one of 16 table rows of 64 bytes; the column fraction
        // below chooses a 4-byte entry in it.
        const uint8_t* wrow = weights + ((Y >> 12) & 15) * 64;
        int64_t out = int64_t{r} * dst_pitch;
        for (int32_t c = 0; c < dw; ++c) {
            int64_t X = c * stx;
            op(out + c, row + (X >> 16), src_pitch, wrow + ((X >> 12) & 15) * 4);
        }
    }
}

inline uint32_t mix4(const uint8_t* w, uint32_t a, uint32_t b, uint32_t c, uint32_t d, int shift) {
    return ((w[0] * ((a >> shift) & 255) + w[1] * ((b >> shift) & 255) + w[2] * ((c >> shift) & 255) +
             w[3] * ((d >> shift) & 255)) >>
            8) &
           255;
}

// Leaves the fourth byte zero, so that callers can OR in the one they want.
inline uint32_t mix4_rgb(const uint8_t* w, const uint32_t* s, int64_t i, int64_t pitch) {
    uint32_t a = s[i], b = s[i + 1], c = s[i + pitch], d = s[i + pitch + 1];
    return (mix4(w, a, b, c, d, 16) << 16) | (mix4(w, a, b, c, d, 8) << 8) | mix4(w, a, b, c, d, 0);
}

// Walks the box sample grid: op(target index, x0, x1, row y0, row y1) with rows as source indices.
template <class Op> void box_walk(int32_t dw, int32_t dh, int32_t sw, int32_t sh, int32_t src_pitch, Op op) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    if (src_pitch == 0) src_pitch = sw;
    // Half a target step: pixel c samples at 2c and 2c + 1 of them. For sw = 8, dw = 4 a half step
    // is 0.875, so c = 1 reads columns 1 and 2. Neither sample passes the last column, and a
    // source of one column just reads it twice.
    int64_t hx = (int64_t{sw - 1} << 16) / (2 * int64_t{dw}),
            hy = (int64_t{sh - 1} << 16) / (2 * int64_t{dh});
    for (int32_t r = 0; r < dh; ++r) {
        int64_t y0 = ((2 * r * hy) >> 16) * src_pitch, y1 = (((2 * r + 1) * hy) >> 16) * src_pitch;
        for (int32_t c = 0; c < dw; ++c)
            op(int64_t{r} * dw + c, (2 * c * hx) >> 16, ((2 * c + 1) * hx) >> 16, y0, y1);
    }
}

inline uint32_t avg4(uint32_t a, uint32_t b, uint32_t c, uint32_t d, int shift) {
    return ((((a >> shift) & 255) + ((b >> shift) & 255) + ((c >> shift) & 255) + ((d >> shift) & 255)) >>
            2) &
           255;
}

void box32(uint32_t* dst, int32_t dw, int32_t dh, const uint32_t* src, int32_t sw, int32_t sh,
           int32_t src_pitch) {
    box_walk(dw, dh, sw, sh, src_pitch, [&](int64_t o, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
        uint32_t a = src[y0 + x0], b = src[y0 + x1], c = src[y1 + x0], d = src[y1 + x1];
        dst[o] = (dst[o] & 0xFF000000u) | (avg4(a, b, c, d, 16) << 16) | (avg4(a, b, c, d, 8) << 8) |
                 avg4(a, b, c, d, 0);
    });
}

} // namespace

namespace {

// The model's rows of a job: the plain per-channel sums.
void scalar_rows(const ScaleJob& job, int32_t first, int32_t end) {
    for (int32_t r = first; r < end; ++r) {
        const int64_t Y = r * job.sty;
        const uint32_t* row = job.src + (Y >> 16) * job.src_pitch;
        const uint8_t* wrow = job.weights + ((Y >> 12) & 15) * 64;
        uint32_t* out = job.dst + int64_t{r} * job.dst_pitch;
        for (int32_t c = 0; c < job.dw; ++c) {
            // The target's fourth byte survives unless the job is opaque, so a non-opaque target
            // must hold meaningful values there beforehand.
            const uint32_t keep = job.opaque ? 0xFF000000u : out[c] & 0xFF000000u;
            out[c] = keep | mix4_rgb(wrow + job.fx[c] * 4, row, job.x0[c], job.src_pitch);
        }
    }
}

// The model reads x0 and fx directly and needs no column data; a size of 0 makes bilinear() pass
// null columns.
int64_t no_columns(int32_t) {
    return 0;
}
void make_no_columns(const ScaleJob&, uint8_t*) {}

// The fast forms sum in 16-bit words: every entry's weights must add up to at most 255, as the built
// tables' do; other tables go through the model.
bool weights_fit_words(const uint8_t* weights) {
    for (int e = 0; e < 256; ++e)
        if (weights[4 * e] + weights[4 * e + 1] + weights[4 * e + 2] + weights[4 * e + 3] > 255) return false;
    return true;
}

// The sample grid of one target width over one source width, with the form's column data; kept per
// thread, since the same sizes come again every frame.
struct ScalePlan {
    // No real size is -1, so a thread's first call always builds its columns.
    int32_t dw = -1, sw = -1;
    int8_t form = -1;
    uint8_t weights[BILINEAR_BYTES] = {};
    bool fits = false;
    std::vector<int32_t> x0;
    std::vector<uint8_t> fx, columns;
};

const ScaleForms& scale_forms(PixelForm form) {
    // Indexed by PixelForm, so the order must follow the enum's values.
    static const ScaleForms* const FORMS[FORM_COUNT] = {&SCALE_SCALAR, &SCALE_SSE2, &SCALE_AVX2};
    return *FORMS[form];
}

void bilinear(uint32_t* dst, int32_t dw, int32_t dh, const uint32_t* src, int32_t sw, int32_t sh,
              int32_t src_pitch, int32_t dst_pitch, const uint8_t* weights, bool opaque) {
    if (dw <= 0 || dh <= 0 || sw < 2 || sh < 2) return;
    if (src_pitch == 0) src_pitch = sw;
    if (dst_pitch == 0) dst_pitch = dw;
    thread_local ScalePlan plan;
    const PixelForm in_use = pixel_form();
    // Compared by content, not by address, since gfx_build_bilinear can refill a table in place.
    // The job then reads the plan's copy, which matches the column data made from it.
    const bool same_weights = std::memcmp(plan.weights, weights, BILINEAR_BYTES) == 0;
    if (!same_weights) {
        std::memcpy(plan.weights, weights, BILINEAR_BYTES);
        plan.fits = weights_fit_words(weights);
    }
    const ScaleForms& forms = scale_forms(plan.fits ? in_use : FORM_SCALAR);
    ScaleJob job{dst,    dw,      dh,        dst_pitch,    src,
                 sw,     sh,      src_pitch, plan.weights, (int64_t{sh - 1} << 16) / dh,
                 opaque, nullptr, nullptr,   nullptr};
    if (plan.dw != dw || plan.sw != sw || plan.form != in_use || !same_weights) {
        const int64_t stx = (int64_t{sw - 1} << 16) / dw;
        plan.x0.resize(dw);
        plan.fx.resize(dw);
        for (int32_t c = 0; c < dw; ++c) {
            plan.x0[c] = static_cast<int32_t>((c * stx) >> 16);
            plan.fx[c] = static_cast<uint8_t>(((c * stx) >> 12) & 15);
        }
        // columns_make reads x0 and fx through the job, so they must be set before it runs.
        job.x0 = plan.x0.data();
        job.fx = plan.fx.data();
        plan.columns.assign(static_cast<size_t>(forms.columns_bytes(dw)), 0);
        forms.columns_make(job, plan.columns.data());
        plan.dw = dw;
        plan.sw = sw;
        plan.form = static_cast<int8_t>(in_use);
    }
    // Set here too for calls that reuse the plan and skip the block above.
    job.x0 = plan.x0.data();
    job.fx = plan.fx.data();
    job.columns = plan.columns.empty() ? nullptr : plan.columns.data();
    forms.rows(job, 0, dh);
}

// The box scaler in the form in use: the model walks the grid; the fast forms take the columns of a
// target row once per call and a source row pair per target row.
void box_scale(uint32_t* dst, int32_t dw, int32_t dh, const uint32_t* src, int32_t sw, int32_t sh,
               int32_t src_pitch) {
    const PixelForm in_use = pixel_form();
    // Empty sizes also go this way, because box_walk refuses them before anything is divided by dw
    // or dh.
    if (in_use == FORM_SCALAR || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
        box32(dst, dw, dh, src, sw, sh, src_pitch);
        return;
    }
    if (src_pitch == 0) src_pitch = sw;
    const int64_t hx = (int64_t{sw - 1} << 16) / (2 * int64_t{dw}),
                  hy = (int64_t{sh - 1} << 16) / (2 * int64_t{dh});
    thread_local std::vector<int32_t> columns;
    thread_local std::vector<uint8_t> picks;
    // One buffer holds both sample columns: x0 in the first dw entries, x1 in the next dw.
    columns.resize(2 * static_cast<size_t>(dw));
    int32_t* x0 = columns.data();
    int32_t* x1 = x0 + dw;
    for (int32_t c = 0; c < dw; ++c) {
        x0[c] = static_cast<int32_t>((2 * c * hx) >> 16);
        x1[c] = static_cast<int32_t>(((2 * c + 1) * hx) >> 16);
    }
    const ScaleForms& forms = scale_forms(in_use);
    picks.resize(static_cast<size_t>(forms.box_columns_bytes(dw)));
    forms.box_columns_make(x0, x1, dw, sw, picks.data());
    // The row lambda must use x0, x1 and data, never columns or picks: thread-local vectors are
    // not captured, so on a helper thread those names would mean that thread's own vectors.
    const uint8_t* data = picks.empty() ? nullptr : picks.data();
    // Rows are independent: shared with threads that wait.
    work_share(dh, 1, [&](int64_t first, int64_t rows) {
        for (int64_t r = first; r < first + rows; ++r) {
            // Same row formula as box_walk, so every form averages the same source rows.
            const uint32_t* top = src + ((2 * r * hy) >> 16) * src_pitch;
            const uint32_t* bottom = src + (((2 * r + 1) * hy) >> 16) * src_pitch;
            forms.box_row(dst + r * dw, dw, top, bottom, x0, x1, data);
        }
    });
}

} // namespace

// The box entries are null because box_scale sends the scalar form to box32 before it looks up a
// kernel.
const ScaleForms SCALE_SCALAR = {no_columns, make_no_columns, scalar_rows, nullptr, nullptr, nullptr};

void gfx_scale(uint32_t* dst, int32_t dw, int32_t dh, const uint32_t* src, int32_t sw, int32_t sh,
               int32_t src_pitch, int32_t dst_pitch) {
    bilinear(dst, dw, dh, src, sw, sh, src_pitch, dst_pitch, BILINEAR_WEIGHTS, false);
}

// Unlike gfx_scale, writes a packed target, sets the fourth byte to 255 and uses the second weight
// table.
void gfx_scale_bilinear(uint32_t* dst, int32_t dw, int32_t dh, const uint32_t* src, int32_t sw, int32_t sh,
                        int32_t src_pitch) {
    bilinear(dst, dw, dh, src, sw, sh, src_pitch, 0, BILINEAR_WEIGHTS2, true);
}

void gfx_scale_gray8(uint8_t* dst, int32_t dw, int32_t dh, const uint8_t* src, int32_t sw, int32_t sh,
                     int32_t src_pitch, int32_t dst_pitch) {
    bilinear_walk(dw, dh, sw, sh, src_pitch, dst_pitch, BILINEAR_WEIGHTS,
                  [&](int64_t o, int64_t i, int64_t pitch, const uint8_t* w) {
                      dst[o] = uint8_t(mix4(w, src[i], src[i + 1], src[i + pitch], src[i + pitch + 1], 0));
                  });
}

void gfx_scale_box(uint32_t* dst, int32_t dw, int32_t dh, const uint32_t* src, int32_t sw, int32_t sh) {
    box_scale(dst, dw, dh, src, sw, sh, 0);
}

void gfx_scale_box2(uint32_t* dst, int32_t dw, int32_t dh, const uint32_t* src, int32_t sw, int32_t sh,
                    int32_t src_pitch) {
    box_scale(dst, dw, dh, src, sw, sh, src_pitch);
}

void gfx_scale_box_gray8(uint32_t* dst, int32_t dw, int32_t dh, const uint8_t* src, int32_t sw, int32_t sh) {
    box_walk(dw, dh, sw, sh, 0, [&](int64_t o, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
        uint32_t v = avg4(src[y0 + x0], src[y0 + x1], src[y1 + x0], src[y1 + x1], 0);
        // The product copies the grey value into the three colour bytes: 0x80 becomes 0x808080.
        // Even 255 does not reach the fourth byte.
        dst[o] = (dst[o] & 0xFF000000u) | (v * 0x010101u);
    });
}

void gfx_scale_box2_gray8(uint8_t* dst, int32_t dw, int32_t dh, const uint8_t* src, int32_t sw, int32_t sh,
                          int32_t src_pitch) {
    box_walk(dw, dh, sw, sh, src_pitch, [&](int64_t o, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
        dst[o] = uint8_t(avg4(src[y0 + x0], src[y0 + x1], src[y1 + x0], src[y1 + x1], 0));
    });
}

void gfx_preview(const uint32_t* src, int32_t width, int32_t height, Picture* picture, uint8_t flip) {
    // Box scaling keeps the target's fourth bytes, so the preview's are those the picture holds
    // after this call.
    if (!gfx_pic_alloc(picture, PREVIEW_W, PREVIEW_H)) return;
    uint32_t* p = picture->pixels32();
    gfx_scale_box2(p, PREVIEW_W, PREVIEW_H, src, width, height, width);
    if (!flip) return;
    // Swaps rows 0..12 with 26..14; the middle row 13 stays in place.
    for (int i = 0; i < PREVIEW_H / 2; ++i)
        for (int c = 0; c < PREVIEW_W; ++c) {
            uint32_t t = p[i * PREVIEW_W + c];
            p[i * PREVIEW_W + c] = p[(PREVIEW_H - 1 - i) * PREVIEW_W + c];
            p[(PREVIEW_H - 1 - i) * PREVIEW_W + c] = t;
        }
}

void gfx_thumb_80x60(uint32_t* dst, const uint32_t* frame) {
    // Whole steps: a width of 640 takes every 8th pixel. When the frame size is not a multiple,
    // the remainder at the right and bottom is not sampled.
    int32_t stx = FRAME_WIDTH / 80, sty = FRAME_HEIGHT / 60;
    for (int k = 0; k < 60; ++k)
        for (int j = 0; j < 80; ++j) dst[k * 80 + j] = frame[int64_t{k} * sty * FRAME_WIDTH + j * stx];
}

void gfx_preview_fast(Picture* dst, const Picture* src) {
    // The largest map entry is 59 x 80 + 79 = 4799, the last pixel of an 80 x 60 image, so the
    // source must hold at least that many pixels.
    if (!PREVIEW_MAP80 || !dst->pixels || !src->pixels || dst->kind != PIC_32 || src->kind != PIC_32 ||
        gfx_pic_bytes(dst) < PREVIEW_MAP80_COUNT * 4 || gfx_pic_bytes(src) < 80 * 60 * 4)
        return;
    uint32_t* d = dst->pixels32();
    const uint32_t* s = src->pixels32();
    for (int i = 0; i < PREVIEW_MAP80_COUNT; ++i) d[i] = s[PREVIEW_MAP80[i]];
}

void gfx_thumb_32x24(const uint8_t* map, uint8_t* dst) {
    int32_t stx = FRAME_WIDTH >> 5, sty = FRAME_HEIGHT / 24;
    for (int k = 0; k < 24; ++k)
        for (int j = 0; j < 32; ++j) dst[k * 32 + j] = map[int64_t{k} * sty * FRAME_WIDTH + j * stx];
}

namespace {

// Per colour byte (a >> 1) + (b >> 1); the fourth byte of keep stays.
inline uint32_t half_sum(uint32_t a, uint32_t b, uint32_t keep) {
    // The mask drops the bit each byte receives from its higher neighbour. Each half is then at
    // most 127, so the sum cannot carry into the next byte; 255 with 255 gives 254.
    return (keep & 0xFF000000u) | (((a >> 1) & 0x007F7F7Fu) + ((b >> 1) & 0x007F7F7Fu));
}

} // namespace

// Works in two passes: source rows, taken from the bottom up, fill the even target rows, then each
// odd row is mixed from the finished rows above and below it. The second pass must not start
// before the first has ended.
void gfx_upscale_320(uint32_t* dst, const uint32_t* src) {
    constexpr int SW = 320, SH = 240, DW = 640;
    for (int i = 0; i < SH; ++i) {
        const uint32_t* s = src + (SH - 1 - i) * SW;
        uint32_t* d = dst + (2 * i) * DW;
        for (int j = 0; j < SW - 1; ++j) {
            d[2 * j] = s[j];
            d[2 * j + 1] = half_sum(s[j], s[j + 1], d[2 * j + 1]);
        }
        // The last source column has no right neighbour, so it is simply doubled.
        d[638] = s[319];
        d[639] = s[319];
    }
    for (int r = 1; r <= 477; r += 2) {
        uint32_t* d = dst + r * DW;
        for (int c = 0; c < DW; ++c) d[c] = half_sum(d[c - DW], d[c + DW], d[c]);
    }
    // Row 479 has no row below it to mix with, so it repeats row 478.
    for (int c = 0; c < DW; ++c) dst[479 * DW + c] = dst[478 * DW + c];
}

} // namespace tv
