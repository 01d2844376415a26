/*
 * Fills the hook table with functions that do nothing, so a hook can be called before installation
 * without testing its pointer.
 */
#include "control/midi_hooks.h"

namespace tv {

namespace {
void nothing() {}
int32_t* no_var(const char*) {
    return nullptr;
}
void no_reset(int32_t) {}
int32_t no_combos() {
    return 0;
}
int32_t no_slot(int32_t) {
    return -1;
}
constexpr MidiHooks NO_HOOKS{nothing, nothing, nothing, no_var, no_reset, no_combos, no_slot};
} // namespace

MidiHooks MIDI_HOOKS = NO_HOOKS;

void midi_hooks_clear() {
    MIDI_HOOKS = NO_HOOKS;
}

} // namespace tv
