#include "engine/engine_hooks.h"

#include "base/module_call.h"
#include "engine/input_routing.h"
#include "engine/key_routing.h"
#include "engine/module_host.h"
#include "engine/module_render.h"
#include "mixer/mixer_compose.h"
#include "mixer/mixer_hooks.h"
#include "modules/module_table.h"
#include "platform/input_devices.h"
#include "posteffects/pfx_hooks.h"

namespace tv {

namespace {

// The compose's tick: the rows' modules at their speed (a realtime row in whole 20-ms steps), the
// tools with a panel, the overcontrol module and the channels' posteffects.
void tick(int32_t elapsed, int32_t t20) {
    ModuleCall call{};
    call.arg = &INPUT_EVENT;
    for (int32_t row = 0; row < 4; ++row) {
        const int32_t scaled = LAYER_SLOTS[row].speed * elapsed / 100;
        const int32_t total = ROW_TICK_REMAINDER[row] + scaled;
        ROW_TICK_REMAINDER[row] = total % 20;
        call.time_ms = static_cast<uint8_t>(LAYER_SLOTS[row].realtime ? total / 20 : scaled);
        call.layer = static_cast<uint8_t>(row);
        module_send(row, MODCMD_TICK, &call);
    }
    if (TOOL_COUNT > 0) {
        for (int i = 0; MODULE_TABLE[i].dispatch; ++i) {
            ModuleEntry& m = MODULE_TABLE[i];
            if (m.load_state != MODSTATE_LOADED || !(m.kind & MODKIND_HAS_PANEL)) continue;
            ModuleCall tool{};
            tool.arg = &INPUT_EVENT;
            tool.time_ms = static_cast<uint8_t>(elapsed);
            tool.layer_state = m.state;
            m.dispatch(MODCMD_TICK, &tool);
        }
    }
    if (OVERCONTROL_MODULE > 0 && OVERCONTROL_MODULE < MODULE_COUNT &&
        MODULE_TABLE[OVERCONTROL_MODULE].dispatch) {
        ModuleCall over{};
        over.arg = &INPUT_EVENT;
        over.time_ms = static_cast<uint8_t>(t20);
        over.layer_state = MODULE_TABLE[OVERCONTROL_MODULE].state;
        MODULE_TABLE[OVERCONTROL_MODULE].dispatch(MODCMD_TICK, &over);
    }
    for (int32_t c = 0; c < 4; ++c) {
        ModuleCall pfx{};
        pfx.arg = &INPUT_EVENT;
        pfx.time_ms = static_cast<uint8_t>(t20);
        pfx.layer = static_cast<uint8_t>(c);
        module_send_pfx(c, MODCMD_TICK, &pfx);
    }
}

int32_t exclusive_row() {
    for (int32_t row = 0; row < 4; ++row)
        if (LAYER_SLOTS[row].flag) return row;
    return -1;
}

void render_channel(int32_t channel, FrameSlot* slot, uint8_t plain) {
    if (plain)
        module_render_plain(channel, slot);
    else
        module_render_layer(channel, slot);
}

void master_pfx(FrameSlot* slot) {
    ModuleCall call{};
    call.next_layer = -1;
    call.layer = 3;
    call.frame = slot;
    module_send_pfx(3, MODCMD_RENDER, &call);
}

void logo_restart() {
    ModuleEntry& logo = MODULE_TABLE[1];
    if (!logo.dispatch) return;
    ModuleCall call{};
    call.layer = 0;
    logo.dispatch(MODCMD_RESET, &call);
}

// One call record for both commands: the whole 20-ms steps, channel 3, the slot MIX_FRAME (which the
// compose has exchanged with OUTPUT_FRAME).
void logo_frame(int32_t t20) {
    ModuleEntry& logo = MODULE_TABLE[1];
    if (!logo.dispatch) return;
    int32_t channel = 3;
    ModuleCall call{};
    call.time_ms = static_cast<uint8_t>(t20);
    call.layer = 3;
    call.arg = &channel;
    call.frame = &MIX_FRAME;
    logo.dispatch(MODCMD_TICK, &call);
    logo.dispatch(MODCMD_RENDER, &call);
}

} // namespace

void engine_hooks_install() {
    MIXER_HOOKS =
        MixerHooks{tick, exclusive_row, render_channel, master_pfx, keys_route, logo_restart, logo_frame};
    input_routing_install();
    pfx_hooks_install();
}

} // namespace tv
