// Byte access, frame geometry and the scratch exchange shared by the posteffect kernels.
#pragma once

#include <cstdint>

#include "base/frames.h"
#include "base/mem.h"
#include "base/startup_state.h"

namespace tv {

// Byte i of a pixel: 0 blue, 1 green, 2 red, 3 the fourth byte.
inline int32_t pfx_byte(uint32_t p, int i) {
    return static_cast<int32_t>((p >> (8 * i)) & 0xFF);
}
inline int32_t pfx_sum3(uint32_t p) {
    return pfx_byte(p, 0) + pfx_byte(p, 1) + pfx_byte(p, 2);
}
inline uint32_t pfx_bgr(int32_t b, int32_t g, int32_t r) {
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

inline int64_t pfx_frame_pixels() {
    return int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
}

// The channel's scratch frame slot, or null for a channel outside 0..3 or a scratch not allocated.
inline FrameSlot* pfx_scratch_slot(int32_t channel) {
    if (channel < 0 || channel >= CHANNEL_COUNT || !CHANNEL_SCRATCH[channel]) return nullptr;
    return &CHANNEL_SCRATCH[channel];
}

// The scratch result becomes the channel frame; the old frame becomes the next scratch.
inline void pfx_exchange(FrameSlot* slot, FrameSlot* scratch) {
    mem_swap(slot, scratch);
}

// The radius or cell-size ramp of the brightness-driven kernels: entry k of count is
// level x k / top (dark) or level x (top - k) / top (light), plus extra; level is taken within 0..255.
inline void pfx_level_ramp(int32_t* ramp, int32_t count, int32_t top, int32_t dark, int32_t level,
                           int32_t extra) {
    level = level < 0 ? 0 : level > 255 ? 255 : level;
    for (int32_t k = 0; k < count; ++k) ramp[k] = (dark ? level * k / top : level * (top - k) / top) + extra;
}

// Runs row(src, out, y) for every row, src the channel frame and out the same row of the channel's scratch
// frame, which then becomes the channel frame. Nothing happens without a scratch frame.
template <class Row> void pfx_scratch_rows(FrameSlot* slot, int32_t channel, Row row) {
    FrameSlot* scratch = pfx_scratch_slot(channel);
    if (!scratch) return;
    const int64_t w = FRAME_WIDTH;
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y) row(*slot, *scratch + y * w, y);
    pfx_exchange(slot, scratch);
}

} // namespace tv
