#include "engine/key_routing.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/show_time.h"
#include "control/midi_mapper.h"
#include "control/event.h"
#include "engine/mixer_keys.h"
#include "engine/module_host.h"
#include "modules/module_table.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

uint8_t LAST_KEY = 0;
int32_t LAST_CODE = 0;

namespace {

// The input event as command 3 to a row's module, then to its posteffects.
void row_input(int32_t row) {
    ModuleCall call{};
    call.arg = &INPUT_EVENT;
    module_send(row, MODCMD_INPUT, &call);
    call.arg = &INPUT_EVENT;
    module_send_pfx(row, MODCMD_INPUT, &call);
}

// Letters, digits, space, backspace, Enter, '-', '+' and the key with scan code 52 belong to the rows.
bool row_key(const InputEvent& ev) {
    const uint8_t k = ev.key;
    return (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9') || k == ' ' || k == 8 || k == 13 || k == '-' ||
           k == '+' || ev.code == 52;
}

// Every row word in the order they are tried, each row's first word the one the key events write.
// A channel row's entries are its long and short name at its fixed place; name_index says which
// of the two, for the callers that read the names the rows carry now.
struct RowWord {
    const char* word;
    int32_t row;
    uint8_t words;      // the RowWords bit that takes it
    uint8_t name_index; // 0 the row's long name, 1 its short name
};
constexpr RowWord ROW_WORDS[] = {{"down", 0, ROW_WORDS_CHANNELS, 0},
                                 {"s1", 0, ROW_WORDS_CHANNELS, 1},
                                 {"up", 1, ROW_WORDS_CHANNELS, 0},
                                 {"s2", 1, ROW_WORDS_CHANNELS, 1},
                                 {"right", 2, ROW_WORDS_CHANNELS, 0},
                                 {"s3", 2, ROW_WORDS_CHANNELS, 1},
                                 {"master", 3, ROW_WORDS_CHANNELS, 0},
                                 {"mst", 3, ROW_WORDS_CHANNELS, 1},
                                 {"downup", ROW_DOWNUP, ROW_WORDS_DOWNUP, 0},
                                 {"updown", ROW_DOWNUP, ROW_WORDS_DOWNUP, 0},
                                 {"s1s2", ROW_DOWNUP, ROW_WORDS_DOWNUP, 0},
                                 {"all", ROW_ALL, ROW_WORDS_ALL, 0}};

// The first word of a row (the row is one of the table's).
const char* row_word(int32_t row) {
    for (const RowWord& w : ROW_WORDS)
        if (w.row == row) return w.word;
    return "";
}

// "row,modifiers-key" as the key events carry it, for example "down,lctrl-A" or "right,shift-1".
std::string key_event_value(const InputEvent& ev) {
    std::string text = row_word(CURRENT_ROW);
    text += ',';
    if (ev.lctrl) text += "lctrl";
    if (ev.rctrl) text += "rctrl";
    if (ev.lalt) text += "lalt";
    if (ev.ralt) text += "ralt";
    if (ev.shift) text += "shift";
    if (ev.ctrl || ev.alt || ev.shift) text += '-';
    if (ev.key == 13)
        text += "enter";
    else if (ev.key == ' ')
        text += "space";
    else
        text += static_cast<char>(ev.key);
    return text;
}

// Records and routes a row's key; false when the key or the current row is not a row's.
bool post_row_key(const char* event_key) {
    InputEvent& ev = INPUT_EVENT;
    if (ev.code == 12) ev.key = '-';
    if (ev.code == 13) ev.key = '+';
    if (CURRENT_ROW < 0 || CURRENT_ROW > ROW_DOWNUP || !row_key(ev)) return false;
    event_post(SHOW_TIME_MS, event_key, key_event_value(ev).c_str(), 1, POST_DIRECT);
    keys_route();
    return true;
}

} // namespace

int32_t keys_parse_row(std::string_view text, uint8_t words) {
    for (const RowWord& w : ROW_WORDS) {
        if (!(w.words & words)) continue;
        std::string_view word = w.word;
        if ((words & ROW_WORDS_CARRIED) && w.words == ROW_WORDS_CHANNELS)
            word = w.name_index ? LAYER_SLOTS[w.row].short_name : LAYER_SLOTS[w.row].name;
        if (text == word) return w.row;
    }
    return -1;
}

void keys_route() {
    mixer_select_context(-1);
    if (CURRENT_ROW == ROW_DOWNUP) return;
    if (CURRENT_ROW >= 0 && CURRENT_ROW < CHANNEL_COUNT) {
        row_input(CURRENT_ROW);
        return;
    }
    row_input(0);
    row_input(1);
}

void keys_send_row_input(int32_t pointer_type) {
    if (pointer_type >= 3 && pointer_type <= 6) row_input(pointer_type - 3);
}

void keys_post_down() {
    if (!post_row_key("key_down")) mixer_hotkeys();
}

void keys_post_up() {
    post_row_key("key_up");
}

void keys_clear_frame() {
    InputEvent& ev = INPUT_EVENT;
    midi_knobs_clear();
    if (ev.key) LAST_KEY = ev.key;
    if (ev.code || ev.key) LAST_CODE = ev.code;
    ev.type = INPUT_CONSUMED;
    ev.key = 0;
    ev.code = 0;
    ev.enter = 0;
    ENGINE_POINTER.wheel = 0;
    std::fill(JOY_BUTTON_STATE, JOY_BUTTON_STATE + 32, 0);
}

} // namespace tv
