// The blend transitions: each mixes B into A with one packed operation over the whole frame.
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/packed_ops.h"
#include "mixer/trans_pixels.h"
#include "mixer/trans_table.h"

namespace tv {

namespace {
using PackedBlend = void (*)(uint32_t* a, const uint32_t* b, int32_t v);

void blend_transition(uint8_t command, TransCtx* ctx, PackedBlend blend) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command != TRANSCMD_RENDER) return;
    uint32_t *a, *b;
    if (trans_fetch(ctx, &a, &b)) blend(a, b, ctx->value);
}

void alfa_blend(uint32_t* a, const uint32_t* b, int32_t v) {
    trans_each_channel(a, b, [=](int64_t i, int, uint8_t d, uint8_t s) {
        return gfx_blend(ColtabTable, static_cast<int32_t>(b[i] >> 24) * v / 512, s, d);
    });
}
} // namespace

void trans_cross(uint8_t command, TransCtx* ctx) {
    blend_transition(command, ctx,
                     [](uint32_t* a, const uint32_t* b, int32_t v) { mmx_crossfade(a, b, v, -1); });
}

void trans_add(uint8_t command, TransCtx* ctx) {
    blend_transition(command, ctx,
                     [](uint32_t* a, const uint32_t* b, int32_t v) { mmx_add_fade(a, b, v, -1); });
}

void trans_addsatur(uint8_t command, TransCtx* ctx) {
    blend_transition(command, ctx,
                     [](uint32_t* a, const uint32_t* b, int32_t v) { mmx_addsat_fade(a, b, v, -1); });
}

void trans_dif(uint8_t command, TransCtx* ctx) {
    blend_transition(command, ctx, mmx_dif_fade);
}

void trans_colorize(uint8_t command, TransCtx* ctx) {
    blend_transition(command, ctx, mmx_multiply_fade);
}

void trans_alfa(uint8_t command, TransCtx* ctx) {
    blend_transition(command, ctx, alfa_blend);
}

} // namespace tv
