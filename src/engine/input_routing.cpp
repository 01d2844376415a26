#include "engine/input_routing.h"

#include "base/module_call.h"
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

// Keys that go to the triggers also reach the overcontrol module, when one is set.
void overcontrol_input() {
    ModuleCall call{};
    call.arg = &INPUT_EVENT;
    module_send_overcontrol(MODCMD_INPUT, &call);
}
// The key processing and the joystick poll fire their triggers with the trigger check.
void fire_triggers(uint8_t kind) {
    trigger_fire(kind, trigger_check);
}
// The input devices post live input.
void post_input(int32_t time_ms, const char* key, const char* value, uint8_t done) {
    event_post(time_ms, key, value, done, POST_DIRECT);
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
                             post_input,
                             gui_char,
                             gui_key,
                             gui_pointer,
                             gui_app_command,
                             gui_widget_holds_input,
                             gui_text_entry,
                             gui_preview_offset};
}

} // namespace tv
