// The whole-frame switching transitions: random frames of B ("strobo") and alternating frames
// ("flash").
#include "mixer/fader_block.h"
#include "mixer/trans_region.h"

namespace tv {

// The flash toggle of each ramp slot; faders 1 and 2 share slot 1 and so share one toggle.
int32_t FLASH_TOGGLE[3] = {0, 0, 0};

namespace {
// Shows A alone, or B copied into the frame holding A.
void show(const TransCtx* ctx, bool b_shows) {
    if (!b_shows) {
        FADERS.getter_a();
        return;
    }
    trans_copy(*trans_a_slot(ctx), FADERS.getter_b());
}
} // namespace

void trans_strobo(uint8_t command, TransCtx* ctx) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command != TRANSCMD_RENDER) return;
    const int32_t v = ctx->value;
    uint32_t *a, *b;
    if (v == 0 || v == 255) {
        trans_fetch(ctx, &a, &b);
        return;
    }
    show(ctx, region_rand(256) <= v);
}

void trans_flash(uint8_t command, TransCtx* ctx) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command != TRANSCMD_RENDER) return;
    int32_t& toggle = FLASH_TOGGLE[ctx->ramp_slot % 3];
    const int32_t v = ctx->value;
    if (v == 0 || v == 255) {
        toggle = v == 255;
        uint32_t *a, *b;
        trans_fetch(ctx, &a, &b);
        return;
    }
    show(ctx, toggle != 0);
    toggle ^= 1;
}

} // namespace tv
