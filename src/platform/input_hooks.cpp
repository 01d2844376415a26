#include "platform/input_hooks.h"

#include <atomic>

#include "control/control_placeholders.h"
#include "core/log.h"
#include "core/module_table.h"
#include "mixer/mixer_keys.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

// One log line per missing service.
void not_built(std::atomic<bool>& logged, const char* what) {
    if (!logged.exchange(true)) log("> input < %s is not built yet", what);
}

std::atomic<bool> LOG_KEYS{false}, LOG_OVER{false}, LOG_ROW{false}, LOG_GUI{false}, LOG_ABORT{false};

} // namespace

void input_hook_keys_post_down() {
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
void input_hook_keys_post_up() {
    not_built(LOG_KEYS, "keys_post_up");
}
void input_hook_trigger_fire(uint8_t kind) {
    trigger_fire(kind);
}
void input_hook_overcontrol_input() {
    not_built(LOG_OVER, "the overcontrol module's input");
}
void input_hook_keys_send_row_input(int32_t) {
    not_built(LOG_ROW, "keys_send_row_input");
}
void input_hook_mixer_fader_key(int32_t set) {
    mixer_fader_key(set);
}
void input_hook_gui_char(uint8_t) {
    not_built(LOG_GUI, "gui_input");
}
void input_hook_gui_key(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) {
    not_built(LOG_GUI, "gui_input");
}
void input_hook_gui_pointer(int32_t, int32_t, uint8_t, uint8_t, uint8_t, uint8_t, int32_t, uint8_t) {
    not_built(LOG_GUI, "gui_input");
}
void input_hook_gui_app_command(int32_t) {
    not_built(LOG_GUI, "gui_input");
}
uint8_t input_hook_gui_widget_holds_input() {
    return 0;
}
uint8_t input_hook_gui_text_entry() {
    return 0;
}
int32_t input_hook_gui_preview_offset() {
    return 0;
}
void input_hook_loading_abort() {
    not_built(LOG_ABORT, "the splash stop and the instance lock release");
}

} // namespace tv
