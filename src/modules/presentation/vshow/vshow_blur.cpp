#include "modules/presentation/vshow/vshow_blur.h"

#include "base/frames.h"
#include "base/mem.h"
#include "base/startup_state.h"

namespace tv {

namespace {

void blur_row(const uint32_t* in, uint32_t* out, int32_t w, int32_t n) {
    const int32_t m = n / 2;
    // Sums stay below 2^16, so (sum x ceil(2^24 / n)) >> 24 is exactly sum / n.
    const uint64_t reciprocal = ((uint64_t{1} << 24) + uint64_t(n) - 1) / uint64_t(n);
    uint32_t sum[4] = {};
    for (int32_t i = 0; i < n; ++i)
        for (int32_t c = 0; c < 4; ++c) sum[c] += (in[i] >> (8 * c)) & 0xFF;
    for (int32_t x = 0; x + n < w; ++x) {
        uint32_t p = 0;
        for (int32_t c = 0; c < 4; ++c) p |= uint32_t((sum[c] * reciprocal) >> 24) << (8 * c);
        out[m + x] = p;
        // The window moves one pixel on: the entering pixel is added, the leaving one taken off.
        for (int32_t c = 0; c < 4; ++c)
            sum[c] += ((in[x + n] >> (8 * c)) & 0xFF) - ((in[x] >> (8 * c)) & 0xFF);
    }
    if (n > 1)
        for (int32_t k = 0; k < m; ++k) out[m - 1 - k] = out[m + k];
    for (int32_t k = 0; k <= m; ++k) out[w - m - 1 + k] = out[w - m - 2 - k];
}

} // namespace

void vshow_box_blur(ModuleCall* call, int32_t n) {
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    const int32_t m = n / 2;
    if (n < 1 || n > 255 || 2 * m + 2 > w || !call || !call->frame || !*call->frame) return;
    if (call->layer >= CHANNEL_COUNT || !CHANNEL_SCRATCH[call->layer]) return;
    FrameSlot* spare = &CHANNEL_SCRATCH[call->layer];
    for (int32_t y = 0; y < h; ++y) blur_row(*call->frame + int64_t{y} * w, *spare + int64_t{y} * w, w, n);
    mem_swap(call->frame, spare);
}

} // namespace tv
