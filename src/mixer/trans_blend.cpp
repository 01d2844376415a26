// The blend transitions: each mixes B into A with one per-pixel operation over the whole frame, a
// step of the compose's pixel pass.
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/packed_forms.h"
#include "mixer/compose_pass.h"
#include "mixer/trans_pixels.h"
#include "mixer/trans_table.h"

namespace tv {

namespace {
using PassMember = PassFade PackedForms::*;

void blend_transition(uint8_t command, TransCtx* ctx, PassMember member) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command != TRANSCMD_RENDER) return;
    uint32_t *a, *b;
    if (trans_fetch(ctx, &a, &b)) compose_pass_fade(packed_forms().*member, a, b, ctx->value);
}

// The alpha blend of pixels first .. first + n - 1: B over A by B's fourth byte at the level.
void alfa_blend(uint32_t* a, const uint32_t* b, int32_t v, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        const int32_t h = static_cast<int32_t>(b[i] >> 24) * v / 512;
        uint32_t out = a[i] & 0xFF000000u;
        for (int c = 0; c < 3; ++c)
            out |= uint32_t{gfx_blend(ColtabTable, h, trans_channel(b[i], c), trans_channel(a[i], c))}
                   << (8 * c);
        a[i] = out;
    }
}
} // namespace

void trans_cross(uint8_t command, TransCtx* ctx) {
    blend_transition(command, ctx, &PackedForms::crossfade);
}

void trans_add(uint8_t command, TransCtx* ctx) {
    blend_transition(command, ctx, &PackedForms::add_fade);
}

void trans_addsatur(uint8_t command, TransCtx* ctx) {
    blend_transition(command, ctx, &PackedForms::addsat_fade);
}

void trans_dif(uint8_t command, TransCtx* ctx) {
    blend_transition(command, ctx, &PackedForms::dif_fade);
}

void trans_colorize(uint8_t command, TransCtx* ctx) {
    blend_transition(command, ctx, &PackedForms::multiply_fade);
}

void trans_alfa(uint8_t command, TransCtx* ctx) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command != TRANSCMD_RENDER) return;
    uint32_t *a, *b;
    if (trans_fetch(ctx, &a, &b)) compose_pass_fade(alfa_blend, a, b, ctx->value);
}

} // namespace tv
