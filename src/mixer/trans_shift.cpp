// The shift transitions: B pushes A out of the frame by rows; the result is built in the scratch
// frame, which then becomes the frame holding A.
#include <cstring>

#include "base/frames.h"
#include "base/startup_state.h"
#include "mixer/fader_block.h"
#include "mixer/trans_region.h"

namespace tv {

namespace {
// dst rows at .. at + n - 1 take src rows from .. from + n - 1.
void rows_to(uint32_t* dst, int32_t at, const uint32_t* src, int32_t from, int32_t n) {
    if (n <= 0) return;
    const int64_t w = FRAME_WIDTH;
    std::memcpy(dst + at * w, src + from * w, static_cast<size_t>(n * w * 4));
}

// Both getters always run; draw builds the scratch frame from A and B.
template <class Draw> void shift_transition(uint8_t command, TransCtx* ctx, Draw draw) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command != TRANSCMD_RENDER) return;
    const uint32_t* a = FADERS.getter_a();
    const uint32_t* b = FADERS.getter_b();
    if (!a || !b) return;
    draw(CHANNEL_SCRATCH[0], a, b, ctx->value, FRAME_HEIGHT);
    region_take_scratch(ctx);
}
} // namespace

void trans_shift1(uint8_t command, TransCtx* ctx) {
    shift_transition(command, ctx,
                     [](uint32_t* s, const uint32_t* a, const uint32_t* b, int32_t v, int32_t h) {
                         const bool up = v < 128;
                         const int32_t d = (up ? v : 255 - v) * h / 127;
                         const uint32_t* first = up ? a : b;
                         const uint32_t* second = up ? b : a;
                         rows_to(s, 0, first, d, h - d);
                         rows_to(s, h - d, second, 0, d);
                     });
}

void trans_shift2(uint8_t command, TransCtx* ctx) {
    shift_transition(command, ctx,
                     [](uint32_t* s, const uint32_t* a, const uint32_t* b, int32_t v, int32_t h) {
                         const int32_t d = v * h / 255;
                         rows_to(s, 0, b, h - d, d);
                         rows_to(s, d, a, 0, h - d);
                     });
}

} // namespace tv
