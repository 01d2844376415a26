#include "engine/input_routing.h"

#include <atomic>

#include "base/log.h"
#include "control/event.h"
#include "engine/mixer_keys.h"
#include "engine/module_host.h"
#include "engine/triggers.h"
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

std::atomic<bool> LOG_KEYS{false}, LOG_OVER{false}, LOG_ROW{false}, LOG_GUI{false}, LOG_ABORT{false};

void keys_post_down() {
    // Posting a row's keys as "key_down" events comes with the key routing; every key-down that is
    // not a row's goes to the mixer's hotkeys.
    const uint8_t vk = INPUT_EVENT.key;
    const bool row_key = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == ' ' || vk == 8 ||
                         vk == 13 || vk == 0x6B || vk == 0x6D || vk == 0xBB || vk == 0xBD;
    if (CURRENT_ROW >= 0 && CURRENT_ROW <= 4 && row_key)
        not_built(LOG_KEYS, "keys_post_down");
    else
        mixer_hotkeys();
}
void keys_post_up() {
    not_built(LOG_KEYS, "keys_post_up");
}
void overcontrol_input() {
    if (OVERCONTROL_MODULE == 0) return;
    not_built(LOG_OVER, "the overcontrol module's input");
}
void keys_send_row_input(int32_t) {
    not_built(LOG_ROW, "keys_send_row_input");
}
void gui_char(uint8_t) {
    not_built(LOG_GUI, "gui_input");
}
void gui_key(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) {
    not_built(LOG_GUI, "gui_input");
}
void gui_pointer(int32_t, int32_t, uint8_t, uint8_t, uint8_t, uint8_t, int32_t, uint8_t) {
    not_built(LOG_GUI, "gui_input");
}
void gui_app_command(int32_t) {
    not_built(LOG_GUI, "gui_input");
}
uint8_t gui_widget_holds_input() {
    return 0;
}
uint8_t gui_text_entry() {
    return 0;
}
int32_t gui_preview_offset() {
    return 0;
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
