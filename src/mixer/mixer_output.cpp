/*
 * Finishes the output frame in place and draws the monoscope picture into the mix frame. The
 * finishing steps run in a fixed order: shift, shade, master level, then blanked rows, each
 * working on what the one before left in OUTPUT_FRAME. Both functions use the first channel
 * scratch buffer, so its contents do not survive them.
 */
#include "mixer/mixer_output.h"

#include <cstring>

#include "base/engine_settings.h"
#include "base/mem.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/packed_ops.h"
#include "gfx/scale.h"
#include "mixer/mixer_state.h"
#include "pfx_kernels/pfx_scroll_wrap.h"

namespace tv {

Picture OUTPUT_SHADER = {};

namespace {
constexpr int32_t MONO_W = 640, MONO_H = 480;

// Clips the range to the frame before clearing: first -10 with count 30 clears rows 0 to 19, and a
// range wholly outside clears nothing.
void blank_rows(int32_t first, int32_t count) {
    if (first < 0) {
        count += first;
        first = 0;
    }
    if (count > FRAME_HEIGHT - first) count = FRAME_HEIGHT - first;
    if (count <= 0) return;
    std::memset(OUTPUT_FRAME + int64_t{first} * FRAME_WIDTH, 0,
                static_cast<size_t>(int64_t{count} * FRAME_WIDTH * 4));
}

} // namespace

void mixer_output_post() {
    if (OUTPUT_SHIFT_X != 0 || OUTPUT_SHIFT_Y != 0) {
        pfx_scroll_wrap(CHANNEL_SCRATCH[0], OUTPUT_FRAME, OUTPUT_SHIFT_X, OUTPUT_SHIFT_Y);
        // The shifted picture is in the scratch buffer, so the two pointers trade places instead
        // of copying. A pointer to OUTPUT_FRAME taken before this call may then point at the
        // scratch buffer.
        mem_swap(&CHANNEL_SCRATCH[0], &OUTPUT_FRAME);
    }
    // The shade picture is used only when it covers the frame exactly.
    if (OUTPUT_SHADER.pixels && OUTPUT_SHADER.kind == PIC_32 && OUTPUT_SHADER.width == FRAME_WIDTH &&
        OUTPUT_SHADER.height == FRAME_HEIGHT)
        mmx_multiply(OUTPUT_FRAME, OUTPUT_SHADER.pixels32());
    if (MIXER.master_levels != 255) {
        const uint32_t level = static_cast<uint32_t>(MIXER.master_levels & 0xFF);
        // The level is repeated in the three colour bytes, so 128 becomes 0x808080; 255 skips the
        // step altogether.
        mmx_tint(OUTPUT_FRAME, level | level << 8 | level << 16);
    }
    // Blanking comes after the shift, so the black rows stay at the frame's edges.
    if (MIXER.scanline_on) {
        blank_rows(0, MIXER.scanline_top);
        blank_rows(FRAME_HEIGHT - MIXER.scanline_bottom, MIXER.scanline_bottom);
    }
}

void mixer_draw_monoscope() {
    // Both sides must be larger: a frame of exactly 640 x 480 is drawn directly.
    const bool scaled = FRAME_WIDTH > MONO_W && FRAME_HEIGHT > MONO_H;
    uint32_t* target = scaled ? CHANNEL_SCRATCH[0] : MIX_FRAME;
    // On a frame smaller than the picture in one direction the picture is drawn clipped, in the frame's
    // own rows.
    const int32_t pitch = scaled ? MONO_W : FRAME_WIDTH;
    const int32_t w = scaled ? MONO_W : (FRAME_WIDTH < MONO_W ? FRAME_WIDTH : MONO_W);
    const int32_t h = scaled ? MONO_H : (FRAME_HEIGHT < MONO_H ? FRAME_HEIGHT : MONO_H);
    if (scaled)
        std::memset(target, 0, static_cast<size_t>(MONO_W) * MONO_H * 4);
    else
        std::memset(target, 0, static_cast<size_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4));
    // Fresh noise fills columns 480 to 639 of the top 120 rows; a frame 480 wide or less gets
    // none.
    for (int32_t y = 0; y < 120 && y < h; ++y)
        for (int32_t x = 480; x < w; ++x) {
            uint32_t& p = target[int64_t{y} * pitch + x];
            const uint32_t grey = static_cast<uint32_t>(rand_next() & 255);
            p = (p & 0xFF000000u) | grey | grey << 8 | grey << 16;
        }
    if (scaled) gfx_scale(MIX_FRAME, FRAME_WIDTH, FRAME_HEIGHT, target, MONO_W, MONO_H, 0, 0);
}

} // namespace tv
