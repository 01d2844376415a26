// The region transitions (stripes, shifts, flash, box, displacement) until their own drawing is
// built: each follows the render protocol and shows the second input between the ends.
#include <atomic>

#include "core/log.h"
#include "mixer/fader_block.h"
#include "mixer/trans_table.h"

namespace tv {

namespace {
std::atomic<bool> LOGGED{false};

void region_placeholder(uint8_t command, TransCtx* ctx, bool both_getters) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command != TRANSCMD_RENDER) return;
    if (!LOGGED.exchange(true))
        log("> mixer < the stripe, shift, flash and displacement transitions are not built yet");
    uint32_t *a, *b;
    if (both_getters) {
        // The shifts always fetch both inputs; at 0 A stays.
        a = FADERS.getter_a();
        b = FADERS.getter_b();
        if (ctx->value != 0 && b) trans_copy(*trans_a_slot(ctx), b);
        return;
    }
    if (trans_fetch(ctx, &a, &b)) trans_copy(a, b);
}
} // namespace

void trans_strobo(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, false);
}
void trans_stripe(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, false);
}
void trans_fatstripe(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, false);
}
void trans_shift1(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, true);
}
void trans_shift2(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, true);
}
void trans_1hstripe(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, false);
}
void trans_1vstripe(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, false);
}
void trans_movebox(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, false);
}
void trans_hstripes(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, false);
}
void trans_vstripes(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, false);
}
void trans_flash(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, false);
}
void trans_offset(uint8_t c, TransCtx* x) {
    region_placeholder(c, x, false);
}

} // namespace tv
