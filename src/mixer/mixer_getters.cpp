#include "mixer/mixer_getters.h"

#include <cstring>

#include "base/engine_settings.h"
#include "base/mem.h"
#include "base/mixer_flags.h"
#include "base/startup_state.h"
#include "mixer/compose_pass.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_hooks.h"
#include "mixer/mixer_state.h"

namespace tv {

namespace {
void copy_frame(uint32_t* dst, const uint32_t* src) {
    if (dst != src) compose_pass_copy(dst, src);
}

bool at_255(int fader) {
    return FADER_POS_MIX[fader] == 255;
}

// Channel 3 renders without its posteffects when they run over the mix.
void render_channel(int32_t channel, FrameSlot* slot) {
    compose_pass_flush();
    MIXER_HOOKS.render_channel(channel, slot, channel == 3 && MASTER_WITH_FX == 0);
}
// A channel frame that is rendered already: as it stands, or at 255 copied into the frame that holds
// the fader's result.
uint32_t* rendered(int32_t channel, int fader, uint32_t* result) {
    if (!at_255(fader)) return CHANNEL_FRAME[channel];
    copy_frame(result, CHANNEL_FRAME[channel]);
    return result;
}

uint32_t* into_own_frame(int32_t channel);
} // namespace

void mixer_render_into_channel(int32_t channel) {
    mem_swap(&MIX_FRAME, &CHANNEL_FRAME[channel]);
    render_channel(channel, nullptr);
    mem_swap(&MIX_FRAME, &CHANNEL_FRAME[channel]);
    CHANNEL_DONE[channel] = 1;
}

namespace {
uint32_t* into_own_frame(int32_t channel) {
    mixer_render_into_channel(channel);
    return CHANNEL_FRAME[channel];
}
} // namespace

uint32_t* mixer_src_ch0() {
    if (RENDER_THREADS == 0) {
        render_channel(0, nullptr);
        if (MIXER_LAYOUT == LAYOUT_CH0 || MIXER_LAYOUT == LAYOUT_QUAD)
            copy_frame(CHANNEL_FRAME[0], MIX_FRAME);
        CHANNEL_DONE[0] = 1;
    }
    return MIX_FRAME;
}

uint32_t* mixer_src_ch1() {
    if (RENDER_THREADS != 0) return rendered(1, 0, MIX_FRAME);
    if (!at_255(0)) return into_own_frame(1);
    render_channel(1, nullptr);
    if (MIXER_LAYOUT == LAYOUT_CH1 || MIXER_LAYOUT == LAYOUT_QUAD) {
        copy_frame(CHANNEL_FRAME[1], MIX_FRAME);
        CHANNEL_DONE[1] = 1;
    }
    return MIX_FRAME;
}

uint32_t* mixer_src_fader1_result() {
    if (!at_255(1)) mem_swap(&MIX_FRAME, &CHANNEL_FRAME[0]);
    return MIX_FRAME;
}

uint32_t* mixer_src_ch2() {
    // Rendered in this frame already: at 255 the result still belongs in MIX_FRAME.
    if (RENDER_THREADS != 0 || CHANNEL_DONE[2]) return rendered(2, 1, MIX_FRAME);
    if (!at_255(1)) return into_own_frame(2);
    CHANNEL_DONE[2] = 1;
    render_channel(2, nullptr);
    if (MIXER_LAYOUT == LAYOUT_CH2 || MIXER_LAYOUT == LAYOUT_QUAD) copy_frame(CHANNEL_FRAME[2], MIX_FRAME);
    return MIX_FRAME;
}

uint32_t* mixer_src_fader2_result() {
    return OUTPUT_FRAME;
}

uint32_t* mixer_src_ch3() {
    // Rendered in this frame already: at 255 the result still belongs in OUTPUT_FRAME.
    if (RENDER_THREADS != 0 || CHANNEL_DONE[3]) return rendered(3, 2, OUTPUT_FRAME);
    if (!at_255(2)) return into_own_frame(3);
    CHANNEL_DONE[3] = 1;
    render_channel(3, nullptr);
    copy_frame(OUTPUT_FRAME, MIX_FRAME);
    if (MIXER_LAYOUT == LAYOUT_CH3) copy_frame(CHANNEL_FRAME[3], OUTPUT_FRAME);
    return MIX_FRAME;
}

uint32_t* mixer_third_map_frame() {
    if (!CHANNEL_DONE[2]) mixer_render_into_channel(2);
    return CHANNEL_FRAME[2];
}

} // namespace tv
