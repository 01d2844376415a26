/*
 * Connects the mixer, MIDI, GUI and sound code to the engine by filling their hook tables with
 * function pointers, so those layers call upwards without naming the engine's functions. The
 * adapters that reach modules build a fresh ModuleCall on the stack, put the row or channel in its
 * layer field and send it to a row, a posteffect or a module table entry. Ticks and MIDI input
 * share the one global INPUT_EVENT through the call's arg pointer.
 */
#include "engine/engine_hooks.h"

#include "base/module_call.h"
#include "control/midi_hooks.h"
#include "control/midi_inputs.h"
#include "control/midi_mapper.h"
#include "control/midi_store.h"
#include "engine/input_routing.h"
#include "engine/key_routing.h"
#include "engine/module_host.h"
#include "engine/module_render.h"
#include "engine/render_workers.h"
#include "gui/gui_hooks.h"
#include "mixer/mixer_colour.h"
#include "mixer/mixer_compose.h"
#include "mixer/mixer_hooks.h"
#include "mixer/mixer_midi.h"
#include "mixer/mixer_vars.h"
#include "modules/generative/spectrum/spectrum.h"
#include "modules/module_table.h"
#include "platform/input_devices.h"
#include "platform/sound_record.h"
#include "posteffects/pfx_channel_lock.h"
#include "posteffects/pfx_combos.h"
#include "posteffects/pfx_hooks.h"
#include "posteffects/pfx_settings.h"

namespace tv {

namespace {

// The compose's tick: the rows' modules at their speed (a realtime row in whole 20-ms steps), the
// tools with a panel, the overcontrol module and the channels' posteffects.
void tick(int32_t elapsed, int32_t t20) {
    // One record serves all four rows; time_ms and layer are set anew before each send, while arg
    // stays the same.
    ModuleCall call{};
    call.arg = &INPUT_EVENT;
    for (int32_t row = 0; row < 4; ++row) {
        // In 64 bits: a first frame hours into the clock brings hours of elapsed time.
        const int64_t scaled = int64_t{LAYER_SLOTS[row].speed} * elapsed / 100;
        // Time short of a whole 20-ms step is carried over in the row's remainder. At speed 150,
        // 33 ms scale to 49; with 10 left from before the total is 59, so a realtime row gets 2
        // steps and 19 wait for the next tick. A row that is not realtime gets the 49 itself.
        const int64_t total = ROW_TICK_REMAINDER[row] + scaled;
        ROW_TICK_REMAINDER[row] = static_cast<int32_t>(total % 20);
        call.time_ms = static_cast<uint8_t>(LAYER_SLOTS[row].realtime ? total / 20 : scaled);
        call.layer = static_cast<uint8_t>(row);
        module_send(row, MODCMD_TICK, &call);
    }
    if (TOOL_COUNT > 0) {
        // The table ends at the first entry without a dispatch function, so an entry placed after
        // such a gap would not be ticked.
        for (int i = 0; MODULE_TABLE[i].dispatch; ++i) {
            ModuleEntry& m = MODULE_TABLE[i];
            if (m.load_state != MODSTATE_LOADED || !(m.kind & MODKIND_HAS_PANEL)) continue;
            ModuleCall tool{};
            tool.arg = &INPUT_EVENT;
            tool.time_ms = static_cast<uint8_t>(elapsed);
            // A tool is called directly and not through a row, so its own state has to be handed
            // over in the call.
            tool.layer_state = m.state;
            m.dispatch(MODCMD_TICK, &tool);
        }
    }
    // The overcontrol module and the posteffects count in 20-ms steps and ignore the rows' speeds.
    ModuleCall over{};
    over.arg = &INPUT_EVENT;
    over.time_ms = static_cast<uint8_t>(t20);
    module_send_overcontrol(MODCMD_TICK, &over);
    for (int32_t c = 0; c < 4; ++c) {
        ModuleCall pfx{};
        pfx.arg = &INPUT_EVENT;
        pfx.time_ms = static_cast<uint8_t>(t20);
        pfx.layer = static_cast<uint8_t>(c);
        module_send_pfx(c, MODCMD_TICK, &pfx);
    }
}

// The lowest flagged row wins: with rows 1 and 3 flagged the answer is 1. It is -1 when no row is
// flagged.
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

// The lock object lives until the function returns, so channel 3 stays locked for the whole
// posteffect render.
void master_pfx(FrameSlot* slot) {
    PfxChannelLock master(3);
    ModuleCall call{};
    call.next_layer = -1;
    call.layer = 3;
    call.frame = slot;
    module_send_pfx(3, MODCMD_RENDER, &call);
}

// The logo module is found by its position, entry 1 of the module table, here and in logo_frame;
// reordering the table means changing both. An entry without a dispatch function is skipped.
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
    // The tick comes before the render so that the picture shows the advanced time. The call's arg
    // points to a local variable, so the module must not keep that pointer after it returns.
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

// A MIDI message's input record goes to the rows' modules, then to their posteffects.
void midi_rows_input() {
    for (int32_t row = 0; row < 4; ++row) {
        ModuleCall call{};
        call.arg = &INPUT_EVENT;
        call.layer = static_cast<uint8_t>(row);
        module_send(row, MODCMD_INPUT, &call);
    }
    // A second loop, not a second send in the first one, so that all four rows' modules have had
    // the message before the first posteffect gets it.
    for (int32_t row = 0; row < 4; ++row) {
        ModuleCall call{};
        call.arg = &INPUT_EVENT;
        call.layer = static_cast<uint8_t>(row);
        module_send_pfx(row, MODCMD_INPUT, &call);
    }
}

// Gives the address of the variable's value, not a copy, so a write through it changes the mixer
// variable itself. A null or unknown name gives null.
int32_t* midi_mixer_var(const char* name) {
    MixerVar* v = name ? mixer_var_find(name) : nullptr;
    return v ? v->value : nullptr;
}

void midi_pfx_reset(int32_t row) {
    ModuleCall call{};
    call.layer = static_cast<uint8_t>(row);
    module_send_pfx(row, MODCMD_RESET, &call);
}

} // namespace

// Fills the tables by plain assignment.
void engine_hooks_install() {
    // The entries are matched by position, so their order must follow the fields of MixerHooks and
    // MidiHooks; two entries of the same signature could be swapped without a compile error.
    MIXER_HOOKS = MixerHooks{tick,       exclusive_row, render_channel,       master_pfx,
                             keys_route, logo_restart,  render_workers_split, logo_frame};
    MIDI_HOOKS = MidiHooks{mixer_midi,     midi_rows_input,    keys_route,       midi_mixer_var,
                           midi_pfx_reset, combo_stored_count, combo_stored_slot};
    input_routing_install();
    pfx_hooks_install();
    // Guards the cast below, which hands the wheel to the GUI as rows of three bytes: entry 2
    // starts at byte 6 only while the entries are packed.
    static_assert(sizeof(HUE_WHEEL) == 256 * 3, "the hue wheel is 256 packed entries");
    GUI_HOOKS.layer_restore = module_layer_restore;
    GUI_HOOKS.layer_save = module_layer_save;
    GUI_HOOKS.pfx_to_edit = module_pfx_to_edit;
    GUI_HOOKS.pfx_from_edit = module_pfx_from_edit;
    GUI_HOOKS.hue_wheel = reinterpret_cast<const uint8_t(*)[3]>(HUE_WHEEL.data());
    // These two are functions, not stored values, so the GUI reads the current setting at each
    // call.
    GUI_HOOKS.pfx_gens_all = [] { return PFX_GENS_ALL; };
    GUI_HOOKS.touchpad_on = [] { return TOUCHPAD.on; };
    GUI_HOOKS.midi_key_enabled = midi_key_enabled;
    GUI_HOOKS.midi_controller_of = midi_controller_of;
    GUI_HOOKS.midi_close_all = input_midi_close_all;
    SOUND_WAVE_SINK = spectrum_feed_wave;
}

} // namespace tv
