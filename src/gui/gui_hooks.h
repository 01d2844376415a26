// What the GUI asks of the layers above it: the editing copies of the edited row's module state and of
// the edited channel's posteffect settings, the mixer's hue wheel, the posteffects' all-generators
// switch, the MIDI touch pad and the MIDI mapper's key queries. The engine installs them at start-up;
// until it has (a GUI running without the engine), each answers "off" and the first question to a
// service says so once in the log.
#pragma once

#include <cstdint>

namespace tv {

struct GuiHooks {
    // Row state into its module's template (load for editing), and back (store).
    void (*layer_restore)(int32_t row);
    void (*layer_save)(int32_t row);
    // A channel's posteffect settings into the posteffects' editing copy, and back.
    void (*pfx_to_edit)(int32_t channel);
    void (*pfx_from_edit)(int32_t channel);
    // The 256-entry hue ring of red, green, blue bytes (null: a grey ramp stands in).
    const uint8_t (*hue_wheel)[3];
    // Every generator link offers all four generators.
    int32_t (*pfx_gens_all)();
    // The MIDI touch pad is switched on.
    uint8_t (*touchpad_on)();
    // The MIDI mapper's answers for a configuration key: enabled, and its controller number.
    int32_t (*midi_key_enabled)(const char* key);
    int32_t (*midi_controller_of)(const char* key);
    // Closes every open MIDI input.
    void (*midi_close_all)();
};
extern GuiHooks GUI_HOOKS;

// Back to the hooks of a GUI without the engine, which answer "off".
void gui_hooks_clear();

} // namespace tv
