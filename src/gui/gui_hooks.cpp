/*
 * Answers the GUI's questions while no engine is attached, so that GUI_HOOKS has callable
 * functions from the start. The service stubs report through unbound; the row and channel stubs do
 * nothing silently.
 */
#include "gui/gui_hooks.h"

#include <atomic>

#include "base/log.h"

namespace tv {

namespace {

// A question the engine's hooks would answer, asked before the engine installed them.
void unbound(std::atomic<bool>& told, const char* what) {
    // exchange returns the previous value, so only one caller logs even if several threads ask at
    // once.
    if (!told.exchange(true)) log("> gui < %s: the engine has not installed it; answering off", what);
}
std::atomic<bool> TOLD_GENS{false}, TOLD_TOUCHPAD{false}, TOLD_MIDI{false};

void no_row(int32_t) {}
int32_t no_gens_all() {
    unbound(TOLD_GENS, "the posteffects' all-generators switch");
    return 0;
}
uint8_t no_touchpad() {
    unbound(TOLD_TOUCHPAD, "the MIDI touch pad");
    return 0;
}
int32_t no_key_enabled(const char*) {
    unbound(TOLD_MIDI, "the MIDI controller mapper");
    return 0;
}
int32_t no_controller(const char*) {
    unbound(TOLD_MIDI, "the MIDI controller mapper");
    // Controller 0 is a valid MIDI number, so "none" has to be negative.
    return -1;
}
void no_close_all() {
    unbound(TOLD_MIDI, "the MIDI controller mapper");
}

constexpr GuiHooks UNBOUND_HOOKS = {no_row,      no_row,      no_row,         no_row,        nullptr,
                                    no_gens_all, no_touchpad, no_key_enabled, no_controller, no_close_all};

} // namespace

GuiHooks GUI_HOOKS = UNBOUND_HOOKS;

// The TOLD flags stay set, so services already reported are not logged again.
void gui_hooks_clear() {
    GUI_HOOKS = UNBOUND_HOOKS;
}

} // namespace tv
