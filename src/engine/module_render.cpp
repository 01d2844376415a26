#include "engine/module_render.h"

#include <cstring>

#include "base/mixer_flags.h"
#include "base/startup_state.h"
#include "engine/module_host.h"
#include "platform/input_context.h"
#include "posteffects/pfx_channel_lock.h"

namespace tv {

namespace {
void frame_clear(FrameSlot* slot) {
    if (*slot) std::memset(*slot, 0, static_cast<size_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4));
}

// The module's part of a channel render, shared by both renders: returns false when the channel is
// outside 0..3 (only cleared).
bool render_module(int32_t channel, FrameSlot*& slot, ModuleCall& call, int32_t& channel_number) {
    if (!slot) slot = &MIX_FRAME;
    if (channel < 0 || channel >= CHANNEL_COUNT) {
        frame_clear(slot);
        return false;
    }
    mixer_select_context(channel + 3);
    call.frame = slot;
    call.selected = CURRENT_ROW == channel || (CURRENT_ROW == 4 && channel <= 1) ? 1 : 0;
    channel_number = channel;
    call.arg = &channel_number;
    call.layer = static_cast<uint8_t>(channel);
    if (module_row_active(channel))
        module_send(channel, MODCMD_RENDER, &call);
    else
        frame_clear(slot);
    return true;
}
} // namespace

void module_render_layer(int32_t channel, FrameSlot* slot) {
    // The channel's buffers and scratch frames are this render's until it ends.
    PfxChannelLock own(channel);
    ModuleCall call{};
    int32_t channel_number = 0;
    if (channel >= 0 && channel < CHANNEL_COUNT) call.speed = LAYER_SLOTS[channel].speed;
    if (!render_module(channel, slot, call, channel_number)) return;
    call.next_layer = -1;
    if (channel != 3 || MASTER_WITH_FX != 0) {
        module_send_pfx(channel, MODCMD_RENDER, &call);
        // A further channel's settings over the same frame, with that channel's buffers (its lock held
        // instead of this one's); a channel outside 0..3 is ignored.
        if (call.next_layer >= 0 && call.next_layer < CHANNEL_COUNT) {
            PfxChannelLock borrowed(call.next_layer);
            module_send_pfx(call.next_layer, MODCMD_RENDER, &call);
        }
    }
    if (module_row_active(channel)) module_send(channel, MODCMD_AFTER_FX, &call);
}

void module_render_plain(int32_t channel, FrameSlot* slot) {
    PfxChannelLock own(channel);
    ModuleCall call{};
    int32_t channel_number = 0;
    render_module(channel, slot, call, channel_number);
}

} // namespace tv
