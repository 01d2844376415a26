#include "engine/row_events.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/config.h"
#include "base/fields.h"
#include "base/show_time.h"
#include "control/script_notices.h"
#include "engine/key_routing.h"
#include "engine/module_host.h"
#include "modules/module_table.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

// The logo show's place in the module table: the "morvax" event plays it over the picture, and it
// never runs on a row.
constexpr int32_t LOGO_TABLE_ROW = 1;

// `module "<name>"` of the module at that index of the table.
std::string module_word(int32_t module) {
    const bool in_table = module >= 0 && module < MODULE_COUNT && MODULE_TABLE[module].name;
    return "module " + script_notice_word(in_table ? MODULE_TABLE[module].name : "");
}

// Why no loaded module has the name: none has it, or the one that has it is not loaded, and what
// would load it.
std::string not_loaded(const std::string& name) {
    const std::string word = "module " + script_notice_word(name);
    for (int32_t i = 0; MODULE_TABLE[i].dispatch; ++i) {
        const ModuleEntry& e = MODULE_TABLE[i];
        if (name != e.name) continue;
        if (i == LOGO_TABLE_ROW)
            return word + " is the logo show, which the \"morvax\" event plays over the picture";
        const std::string key = module_config_key(e);
        if (config_has("sources_off"))
            return word + " is not loaded: the configuration line sources_off keeps it off";
        if (config_has(key.c_str())) return word + " did not load (its loading lines in the log say why)";
        return word + " is not loaded: the configuration line " + key + " loads it";
    }
    return "unknown " + word;
}

// "row,module": the first loaded module of that name goes onto the row; "<none>" or a name that no
// loaded module has leaves the row empty.
void event_source(const Event* event, std::string_view value) {
    if (!loop_jump_open()) return;
    const int32_t row = row_event_row(event, field_first(value), ROW_WORDS_CHANNELS | ROW_WORDS_CARRIED);
    if (row < 0) return;
    const std::string name = field_second(value);
    script_event_extra_fields(event, 2);
    module_detach(row);
    if (name == "<none>") return;
    for (int32_t i = 0; MODULE_TABLE[i].dispatch; ++i) {
        const ModuleEntry& e = MODULE_TABLE[i];
        if (e.load_state != MODSTATE_LOADED || name != e.name) continue;
        LayerSlot& slot = LAYER_SLOTS[row];
        slot.module = i;
        std::strncpy(slot.module_text, e.name, sizeof slot.module_text - 1);
        slot.module_text[sizeof slot.module_text - 1] = 0;
        module_attach(row);
        return;
    }
    script_event_unusable(event, not_loaded(name));
}

// The line's word is none of the module's (-1: none of the rows' modules', for "all").
void tell_unknown_word(const Event* event, int32_t module, const char* line) {
    const std::string word = script_notice_word(field_first(line));
    script_event_unusable(event, module < 0 ? "no module of the rows has the state word " + word
                                            : module_word(module) + " has no state word " + word);
}

// Sends the line to the row's module and tells what the module answered about one of its values, or a
// field past those the module read. The module's table index when the module did not know the line's
// word, else -1 (also for an empty row).
int32_t send_line(const Event* event, int32_t row, const char* line) {
    ModuleCall call{};
    call.line = line;
    const int32_t module = LAYER_SLOTS[row].module;
    if (module_send(row, MODCMD_PARSE, &call) < 0) return -1;
    if (!call.unknown) line_fault_extra(&call.fault, line);
    if (call.fault.kind != LINE_FAULT_NONE)
        script_event_unusable(event,
                              script_notice_fault(call.fault, line,
                                                  "state word " + script_notice_word(field_first(line)) +
                                                      " of " + module_word(module)));
    return call.unknown ? module : -1;
}

// "row,line": the line after the first comma goes to the module of row 0..3, or of every row for "all".
// A word that the row's module does not know is told; for "all", only when no row's module knew it.
void event_state(const Event* event, const char* value) {
    const char* comma = std::strchr(value, ',');
    const int32_t row = row_event_row(event, field_first(value), ROW_WORDS_CHANNELS | ROW_WORDS_ALL);
    if (row < 0) return;
    if (!comma) {
        script_event_unusable(event, "no line after the row");
    } else if (row == ROW_ALL) {
        bool known = false, unknown = false;
        for (int32_t r = 0; r < CHANNEL_COUNT; ++r) {
            const bool active = module_row_active(r);
            const bool unknown_here = send_line(event, r, comma + 1) >= 0;
            unknown = unknown || unknown_here;
            known = known || (active && !unknown_here);
        }
        if (unknown && !known) tell_unknown_word(event, -1, comma + 1);
    } else if (const int32_t module = send_line(event, row, comma + 1); module >= 0) {
        tell_unknown_word(event, module, comma + 1);
    }
}

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The modifier words a key text is read with; each one found anywhere in the text sets its flag.
constexpr const char* KEY_MODIFIERS[] = {"lctrl", "rctrl", "lalt", "ralt", "shift"};

// The key text's key: "enter", "space" or its last character.
std::string_view key_of(std::string_view keys) {
    if (keys.empty()) return keys;
    return keys.substr(keys.size() - (ends_with(keys, "enter") || ends_with(keys, "space") ? 5 : 1));
}

// True when the text is modifier words alone, one after another ("lctrlshift"; "" too).
bool modifier_words(std::string_view run) {
    while (!run.empty()) {
        bool found = false;
        for (const char* word : KEY_MODIFIERS)
            if (run.substr(0, std::strlen(word)) == word) {
                run.remove_prefix(std::strlen(word));
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

// The key text as it is played, written as keys_post_down writes it: the modifiers found in it, the
// '-' after them and the key ("lshift-a" plays "shift-a").
std::string key_text_played(const std::string& keys) {
    std::string played;
    for (const char* word : KEY_MODIFIERS)
        if (keys.find(word) != std::string::npos) played += word;
    if (!played.empty()) played += '-';
    return played.append(key_of(keys));
}

// What is wrong with a key text, or empty when it names a key: "enter", "space" or one character,
// after modifier words alone and the '-'s between them ("lctrl-a", "shift-1", "lctrlshift-enter",
// "shift--"). A text that ends in the modifiers' '-' ("lctrl-") names none: the '-' key after
// modifiers follows their own '-'. Before a '-', a word that is no modifier ("lshift-a", "shlctrlift-a")
// is told with what the text plays, since its flags come from the modifier words found anywhere in it;
// a text without such a '-' that is not one of these ("escape") names no key.
std::string key_text_fault(const std::string& keys) {
    const std::string no_key = script_notice_word(keys) + " names no key";
    if (keys.empty()) return no_key;
    if (keys.size() > 1 && keys.back() == '-' && keys[keys.size() - 2] != '-') return no_key;
    const std::string_view head = std::string_view(keys).substr(0, keys.size() - key_of(keys).size());
    if (head.find('-') == std::string_view::npos) return modifier_words(head) ? std::string() : no_key;
    for (size_t start = 0; start <= head.size();) {
        const size_t end = std::min(head.find('-', start), head.size());
        const std::string_view run = head.substr(start, end - start);
        if (!modifier_words(run))
            return script_notice_word(run) + " in " + script_notice_word(keys) +
                   " is no modifier (the modifiers are lctrl, rctrl, lalt, ralt and shift), played as " +
                   script_notice_word(key_text_played(keys));
        start = end + 1;
    }
    return {};
}

// "row,modifiers-key", as keys_post_down records it: the key goes to the row (for the event's length
// the current row) with the modifiers the text names; the live modifiers and the row come back after.
// A key text that names no key, or has a word that is no modifier, is told, and played as before
// (its last character, with the modifiers found in it).
void event_key(const Event* event, std::string_view value, bool down) {
    if (!loop_jump_open()) return;
    InputEvent& ev = INPUT_EVENT;
    const int32_t saved_row = CURRENT_ROW;
    const uint8_t lctrl = ev.lctrl, rctrl = ev.rctrl, lalt = ev.lalt, ralt = ev.ralt, shift = ev.shift;
    const int32_t row = keys_parse_row(field_first(value), ROW_WORDS_KEYS);
    if (row != -1) CURRENT_ROW = row;
    const std::string keys = field_second(value);
    if (const std::string fault = key_text_fault(keys); !fault.empty()) script_event_unusable(event, fault);
    script_event_extra_fields(event, 2);
    const std::string_view named = key_of(keys);
    uint8_t key = named == "enter" ? 13 : named == "space" ? ' ' : named.empty() ? 0 : uint8_t(named.back());
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    ev.key = key;
    ev.code = -1;
    ev.ctrl = ev.alt = ev.shift = 0;
    const auto has = [&keys](const char* word) { return keys.find(word) != std::string::npos; };
    if (has("lctrl")) ev.ctrl = ev.lctrl = 1;
    if (has("rctrl")) ev.ctrl = ev.rctrl = 1;
    if (has("lalt")) ev.alt = ev.lalt = 1;
    if (has("ralt")) ev.alt = ev.ralt = 1;
    if (has("shift")) ev.shift = 1;
    ev.type = down ? INPUT_KEY_DOWN : INPUT_KEY_UP;
    keys_route();
    ev.lctrl = lctrl;
    ev.rctrl = rctrl;
    ev.lalt = lalt;
    ev.ralt = ralt;
    ev.shift = shift;
    ev.ctrl = lctrl || rctrl;
    ev.alt = lalt || ralt;
    CURRENT_ROW = saved_row;
}

} // namespace

int32_t row_event_row(const Event* event, std::string_view word, uint8_t words) {
    const int32_t row = keys_parse_row(word, words);
    if (row < 0) script_event_unusable(event, "unknown row " + script_notice_word(word));
    return row;
}

bool row_event_dispatch(const Event* event) {
    const char* key = event->key;
    const char* value = event->value;
    const bool down = std::strcmp(key, "key_down") == 0;
    if (std::strcmp(key, "source") == 0) {
        event_source(event, value ? value : "");
    } else if (down || std::strcmp(key, "key_up") == 0) {
        if (value) event_key(event, value, down);
    } else if (std::strcmp(key, "state") == 0) {
        event_state(event, value ? value : "");
    } else {
        return false;
    }
    return true;
}

} // namespace tv
