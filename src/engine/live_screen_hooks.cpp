/*
 * Gates an installed control screen behind LIVE_SCREEN_ON: a successful start raises it, and the
 * input, draw and release calls do nothing while it is 0.
 */
#include "engine/live_screen_hooks.h"

#include "base/engine_settings.h"
#include "base/log.h"
#include "platform/input_devices.h"

namespace tv {

LiveScreenHooks LIVE_SCREEN_HOOKS{nullptr, nullptr, nullptr};
uint8_t LIVE_SCREEN_ON = 0;

void live_screen_engine_start() {
    if (LIVE_SCREEN_ON || !GUI_SHOWN || !LIVE_SCREEN_HOOKS.start) return;
    if (!LIVE_SCREEN_HOOKS.start()) {
        log("> gui < the live control screen could not be built; the GUI shows the output");
        // LIVE_SCREEN_ON is still 0 here, so live_screen_engine_release would return early and
        // never undo a partial start.
        if (LIVE_SCREEN_HOOKS.release) LIVE_SCREEN_HOOKS.release();
        return;
    }
    INTERACTIVE = 1;
    LIVE_SCREEN_ON = 1;
}

void live_screen_engine_input() {
    if (!LIVE_SCREEN_ON) return;
    input_keyboard_poll();
    if (!INPUT_RELEASED.load()) input_pointer_poll();
}

void live_screen_engine_draw() {
    if (LIVE_SCREEN_ON && LIVE_SCREEN_HOOKS.draw) LIVE_SCREEN_HOOKS.draw();
}

void live_screen_engine_release() {
    if (!LIVE_SCREEN_ON) return;
    // Cleared before the hook runs, so a repeated release returns at the check.
    LIVE_SCREEN_ON = 0;
    if (LIVE_SCREEN_HOOKS.release) LIVE_SCREEN_HOOKS.release();
}

} // namespace tv
