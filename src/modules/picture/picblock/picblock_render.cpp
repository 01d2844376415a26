// The block render and the border rectangles.
#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/picture_ops.h"
#include "gfx/scale.h"
#include "gfx/shapes.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/picblock/picblock_parts.h"

namespace tv {

using namespace picblock;

namespace {

// The photo the row shows, or null when the list holds none at its index.
const Picture* photo_of(const PicblockState* st) {
    const Picture* p = pic_table_at(&photos, st->photo);
    return p && p->kind == PIC_32 && p->pixels && p->width > 0 && p->height > 0 ? p : nullptr;
}

// The alpha bytes of a w x h block: flat 255, or with shad a ramp across the width (shad_dir 0) or
// the height that rises from 0 at both edges to 255 in the middle; a round block takes the smaller
// of that and its mask.
void block_alpha(const PicblockState* st, Picture* block, bool masked) {
    const int32_t w = block->width, h = block->height;
    const int32_t n = st->shad_dir ? h : w, half = n / 2;
    uint8_t ramp[PICBLOCK_BLOCK_MAX] = {};
    for (int32_t i = 0; i < half; ++i)
        ramp[i] = ramp[2 * half - 1 - i] = static_cast<uint8_t>(255 * i / half);
    uint32_t* px = block->pixels32();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t a = !st->shad ? 255u : ramp[st->shad_dir ? y : x];
            if (masked) a = std::min<uint32_t>(a, round_mask.pixels[y * PICBLOCK_ROUND + x]);
            uint32_t& p = px[int64_t{y} * w + x];
            p = (p & 0x00FFFFFFu) | a << 24;
        }
}

// A new block for the slot: its size, its source rectangle in the photo, its pixels and alpha.
void build_block(PicblockState* st, const Picture* P, Picture* buffer, int32_t t) {
    int32_t w = PICBLOCK_ROUND, h = PICBLOCK_ROUND;
    if (!st->round) {
        w = rand_next() % pic_at_least_1(st->v3) + st->v1;
        h = rand_next() % pic_at_least_1(st->v4) + st->v2;
    }
    w = std::min(w, PICBLOCK_BLOCK_MAX);
    h = std::min(h, PICBLOCK_BLOCK_MAX);
    const double s = pic_wave(t, 7000);
    // Cut to the photo's width - 1 and height - 1, and at least the 2 x 2 pixels the scaler needs.
    st->src_w = std::clamp(util_float_to_int(st->v7 / 2 * s + (w + st->v5) + st->v7 / 2), 2, P->width - 1);
    st->src_h = std::clamp(util_float_to_int((h + st->v6) + st->v8 / 2 + s * st->v8 / 2), 2, P->height - 1);
    const int32_t dx = P->width - st->src_w, dy = P->height - st->src_h;
    if (st->round) {
        const int32_t px = pic_at_least_1(st->v1) * 10, py = pic_at_least_1(st->v2) * 10;
        st->src_x = util_float_to_int(dx / 2 + pic_wave(t, px) * dx / 2);
        st->src_y = util_float_to_int(dy / 2 + pic_wave(t, py) * dy / 2);
    } else {
        st->src_x = rand_next() % dx;
        st->src_y = rand_next() % dy;
    }
    st->src_x = std::clamp(st->src_x, 0, dx);
    st->src_y = std::clamp(st->src_y, 0, dy);

    Picture block{};
    block.kind = PIC_32;
    block.width = w;
    block.height = h;
    block.pixels = buffer->pixels;
    gfx_scale_bilinear(block.pixels32(), w, h, P->pixels32() + int64_t{st->src_y} * P->width + st->src_x,
                       st->src_w, st->src_h, P->width);
    // The mask is used only as the round blocks' own size.
    const bool masked = st->round && round_mask.kind == PIC_8 && round_mask.pixels &&
                        round_mask.width == PICBLOCK_ROUND && round_mask.height == PICBLOCK_ROUND;
    block_alpha(st, &block, masked);
    st->block = block;
}

// Where a block goes: the point that corresponds to its source rectangle's place in the photo,
// less 1/k of its size.
void placement(const PicblockState* st, const Picture* P, int32_t k, int32_t* x, int32_t* y) {
    const int64_t dx = std::max(1, P->width - st->src_w), dy = std::max(1, P->height - st->src_h);
    *x = static_cast<int32_t>(int64_t{st->src_x} * FRAME_WIDTH / dx - st->block.width / k);
    *y = static_cast<int32_t>(int64_t{st->src_y} * FRAME_HEIGHT / dy - st->block.height / k);
}

} // namespace

void picblock_render(ModuleCall* call, PicblockState* st) {
    uint32_t* target = *call->frame;
    const int32_t row = call->layer;
    const int32_t t = SHOW_TIME_MS;
    const int32_t v9 = pic_at_least_1(st->v9);
    const int32_t slot = t / v9, phase = t % v9;
    const Picture* P = photo_of(st);
    if (!P) {
        gfx_clear(target);
        return;
    }
    // A photo too small to cut a 2 x 2 rectangle from gives no block.
    if (P->width < 3 || P->height < 3) return;
    if (!st->fade_pic && slot == st->last_slot) return;
    const int32_t v11 = pic_at_least_1(st->v11);
    int32_t alpha = util_float_to_int(pic_wave(t, v11) * (st->v12 / 2) + st->v12 / 2 + st->v10);
    alpha = util_clamp(alpha, 0, 255);
    if (st->fade_pic) {
        // In over the first half of the period, out over the second.
        const int32_t half = std::max(1, v9 / 2);
        alpha = phase < half ? alpha * phase / half : alpha - alpha * (phase - half) / half;
        alpha = util_clamp(alpha, 0, 255);
    }
    Picture* buffer = &blocks[row];
    if (!buffer->pixels) return;
    if (slot != st->last_slot) build_block(st, P, buffer, t);
    st->last_slot = slot;
    st->alpha = alpha;
    // The row's own block picture, whatever record the state was copied with.
    Picture block = st->block;
    block.pixels = buffer->pixels;
    block.width = std::min(block.width, PICBLOCK_BLOCK_MAX);
    block.height = std::min(block.height, PICBLOCK_BLOCK_MAX);
    int32_t x = 0, y = 0;
    placement(st, P, st->round ? 2 : 4, &x, &y);
    gfx_blit_alpha(target, x, y, -1, -1, &block, 0, 0, 1, 0, static_cast<uint8_t>(alpha));
}

void picblock_borders(ModuleCall* call, const PicblockState* st) {
    const Picture* P = photo_of(st);
    if (!P || st->last_slot < 0 || !call->frame || !*call->frame) return;
    const int32_t t = SHOW_TIME_MS;
    int32_t x = 0, y = 0;
    placement(st, P, 4, &x, &y);
    const int32_t w = st->block.width, h = st->block.height;
    const Rgb colour{st->col_r, st->col_g, st->col_b};
    const double count = 8.0 * pic_wave(t, 3000) + 9.0;
    for (int32_t i = 0; count > i; ++i) {
        const uint8_t alpha =
            static_cast<uint8_t>(util_float_to_int(st->alpha * pic_wave(int64_t{t} - 32 * i, 4444)));
        gfx_rect_aa(*call->frame, x - 1 - 8 * i, y - 1 - 8 * i, x + w + 1 + 8 * i, y + h + 1 + 8 * i, &colour,
                    alpha);
    }
}

} // namespace tv
