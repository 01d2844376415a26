#include "engine/input_routing.h"

#include <atomic>

#include "base/log.h"
#include "control/event.h"
#include "engine/key_routing.h"
#include "engine/mixer_keys.h"
#include "engine/module_host.h"
#include "engine/triggers.h"
#include "gui/gui_main.h"
#include "mixer/mixer_state.h"
#include "modules/module_table.h"
#include "platform/input_devices.h"
#include "platform/input_hooks.h"

namespace tv {

namespace {

// One log line per missing service.
void not_built(std::atomic<bool>& logged, const char* what) {
    if (!logged.exchange(true)) log("> input < %s is not built yet", what);
}

std::atomic<bool> LOG_OVER{false}, LOG_ABORT{false};

void overcontrol_input() {
    if (OVERCONTROL_MODULE == 0) return;
    not_built(LOG_OVER, "the overcontrol module's input");
}
// The key processing and the joystick poll fire their triggers with the trigger check.
void fire_triggers(uint8_t kind) {
    trigger_fire(kind, trigger_check);
}
void loading_abort() {
    not_built(LOG_ABORT, "the splash stop and the instance lock release");
}

} // namespace

void input_routing_install() {
    INPUT_HOOKS = InputHooks{keys_post_down,
                             keys_post_up,
                             fire_triggers,
                             overcontrol_input,
                             keys_send_row_input,
                             mixer_fader_key,
                             mixer_joystick_faders,
                             event_post,
                             gui_char,
                             gui_key,
                             gui_pointer,
                             gui_app_command,
                             gui_widget_holds_input,
                             gui_text_entry,
                             gui_preview_offset,
                             loading_abort};
}

} // namespace tv
