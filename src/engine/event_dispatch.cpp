#include "engine/event_dispatch.h"

#include <atomic>
#include <cstring>
#include <string>
#include <string_view>

#include "base/engine_settings.h"
#include "base/fields.h"
#include "base/file_names.h"
#include "base/log.h"
#include "base/show_time.h"
#include "base/snap_requests.h"
#include "base/startup_state.h"
#include "base/util.h"
#include "control/script_defines.h"
#include "control/script_notices.h"
#include "control/script_time.h"
#include "engine/event_clock.h"
#include "engine/key_routing.h"
#include "engine/module_host.h"
#include "engine/row_events.h"
#include "engine/script_insert.h"
#include "engine/triggers.h"
#include "mixer/mixer_events.h"
#include "mixer/mixer_fx_events.h"
#include "mixer/mixer_hooks.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"
#include "platform/music.h"
#include "posteffects/pfx_combo_command.h"

namespace tv {

void (*EVENT_COMBO_COMMAND)(ModuleCall* call) = combo_command;

namespace {

std::string_view value_of(const Event* e) {
    return e->value ? e->value : "";
}

// The raw text after the first comma of the value, or null when it has none.
const char* after_first_comma(const Event* e) {
    const char* comma = e->value ? std::strchr(e->value, ',') : nullptr;
    return comma ? comma + 1 : nullptr;
}

// Field n of the event's value read as a number (util_atoi); a field that is no number reads as 0 and
// is told.
int32_t value_number(const Event* e, int32_t n) {
    LineFault fault{};
    const int32_t number = line_number(&fault, field_nth(value_of(e), n, ',', 1), n);
    if (fault.kind != LINE_FAULT_NONE)
        script_event_unusable(e, script_notice_fault(fault, value_of(e), script_notice_word(e->key)));
    return number;
}

// "source", "state", "key_down" and "key_up": the rows' modules and their keys.
void on_row(Event* e) {
    row_event_dispatch(e);
}

// What a mixer event named that the mixer does not have, a value that it could not read, or a field
// of a done event past those it read.
void tell_mixer(const Event* e, MixerEventResult result, LineFault fault) {
    const std::string_view value = value_of(e);
    if (result == MIXER_EVENT_DONE) line_fault_extra(&fault, value);
    const char* unknown = result == MIXER_EVENT_NO_VARIABLE     ? "unknown mixer variable "
                          : result == MIXER_EVENT_NO_TRANSITION ? "unknown fader transition "
                          : result == MIXER_EVENT_NO_BLUR       ? "unknown blur mode "
                          : result == MIXER_EVENT_NO_CUT        ? "unknown scene cut "
                          : result == MIXER_EVENT_NO_EFFECT     ? "unknown overlay effect "
                                                                : nullptr;
    if (unknown) {
        // A blur's name is its whole value, commas and all.
        const std::string name = std::strcmp(e->key, "blur") == 0 ? std::string(util_trim_blanks(value))
                                                                  : field_nth(value, fault.field, ',', 1);
        script_event_unusable(e, unknown + script_notice_word(name));
    } else if (fault.kind != LINE_FAULT_NONE) {
        // A mixer variable's value by the variable's name, any other by the event's key.
        const bool variable = std::strcmp(e->key, "mixer") == 0 || std::strcmp(e->key, "value") == 0;
        script_event_unusable(
            e, script_notice_fault(fault, value,
                                   variable ? "mixer variable " + script_notice_word(field_first(value))
                                            : script_notice_word(e->key)));
    }
}

void on_mixer(Event* e) {
    LineFault fault{};
    tell_mixer(e, mixer_event_dispatch(e->key, e->value, &fault), fault);
}

void on_mixer_fx(Event* e) {
    LineFault fault{};
    tell_mixer(e, mixer_fx_event_dispatch(e->key, e->value, &fault), fault);
}

// The logo show's switch reads no value.
void on_morvax(Event* e) {
    script_event_extra_fields(e, 0);
    on_mixer_fx(e);
}

// Pointer events: the engine's pointer and the pointer set of the current layout take the values, so
// that the key routing, which makes that set current, hands them on to the rows.
int32_t layout_set() {
    const int32_t set = mixer_layout_context();
    return set < 0 || set >= INPUT_CONTEXT_SETS ? 0 : set;
}

void pointer_event_type() {
    INPUT_EVENT.type = INPUT_POINTER;
    MIXER_INPUT.type = INPUT_POINTER;
}

void on_mouse_position(Event* e) {
    const int32_t set = layout_set();
    ENGINE_POINTER.x = INPUT_SETS.x[set] = value_number(e, 0);
    ENGINE_POINTER.y = INPUT_SETS.y[set] = value_number(e, 1);
    script_event_extra_fields(e, 2);
    pointer_event_type();
    MIXER_HOOKS.keys_route();
}

void on_mouse_buttons(Event* e) {
    const int32_t set = layout_set();
    ENGINE_POINTER.button = static_cast<uint8_t>(value_number(e, 0));
    ENGINE_POINTER.button2 = static_cast<uint8_t>(value_number(e, 1));
    script_event_extra_fields(e, 2);
    INPUT_SETS.button[set] = ENGINE_POINTER.button;
    INPUT_SETS.button2[set] = ENGINE_POINTER.button2;
    pointer_event_type();
    MIXER_HOOKS.keys_route();
}

void on_mouse_wheel(Event* e) {
    ENGINE_POINTER.wheel = INPUT_SETS.wheel[layout_set()] = value_number(e, 0);
    script_event_extra_fields(e, 1);
    MIXER_HOOKS.keys_route();
}

void on_mouse_wheel_button(Event* e) {
    ENGINE_POINTER.wheel_button = static_cast<uint8_t>(value_number(e, 0));
    script_event_extra_fields(e, 1);
    INPUT_SETS.wheel_button[layout_set()] = ENGINE_POINTER.wheel_button;
    MIXER_HOOKS.keys_route();
}

// The channel row of "posteffect,row,line" and "combo,row,line", and the line after it; -1 (said in
// the log) when the row is none of the channels or no line follows it.
int32_t line_row(Event* e, const char** line) {
    const int32_t row = row_event_row(e, field_first(value_of(e)), ROW_WORDS_CHANNELS | ROW_WORDS_CARRIED);
    *line = after_first_comma(e);
    if (row >= 0 && !*line) script_event_unusable(e, "no line after the row");
    return *line ? row : -1;
}

// What the posteffects or the combos answered about a line of theirs: its word (of the kind, such as
// "posteffect keyword") is none of theirs, a value names nothing or is no number, or a field past
// those the word reads holds text.
void tell_answer(const Event* e, ModuleCall& call, const char* line, const char* kind) {
    const std::string word = std::string(kind) + " " + script_notice_word(field_first(line));
    if (call.unknown) {
        script_event_unusable(e, "unknown " + word);
        return;
    }
    line_fault_extra(&call.fault, line);
    if (call.fault.kind != LINE_FAULT_NONE)
        script_event_unusable(e, script_notice_fault(call.fault, line, word));
}

// "posteffect,row,line": one posteffect command line for a channel's posteffects.
void on_posteffect(Event* e) {
    const char* line = nullptr;
    const int32_t row = line_row(e, &line);
    if (row < 0) return;
    ModuleCall call{};
    call.line = line;
    module_send_pfx(row, MODCMD_PARSE, &call);
    tell_answer(e, call, line, "posteffect keyword");
    if (GUI_SHOWN) mixer_pfx_panel_refresh();
}

// "combo,row,line": one combo command for a channel's posteffects.
void on_combo(Event* e) {
    const char* line = nullptr;
    const int32_t row = line_row(e, &line);
    if (row < 0) return;
    ModuleCall call{};
    call.layer = static_cast<uint8_t>(row);
    call.line = line;
    EVENT_COMBO_COMMAND(&call);
    tell_answer(e, call, line, "combo word");
    if (GUI_SHOWN) mixer_pfx_panel_refresh();
}

// A script that cannot be read inserts nothing, and neither does a folder without state files or a
// name that leaves dat/; after the insert's or the gate's own log line the event's notice names the
// line.
void on_insert(Event* e) {
    const ScriptInsertResult result = script_insert(e->time_ms, e->value, event_work_origin(e));
    if (result == SCRIPT_INSERT_UNREADABLE)
        script_event_unusable(e, "script " + script_notice_word(value_of(e)) +
                                     " cannot be read: nothing is inserted");
    else if (result == SCRIPT_INSERT_LEAVES_DAT)
        script_event_unusable(e, "script " + script_notice_word(value_of(e)) +
                                     " leaves dat/: nothing is inserted");
}

void on_insert_rand(Event* e) {
    const ScriptInsertResult result = script_insert_rand(e->time_ms, e->value, event_work_origin(e));
    if (result == SCRIPT_INSERT_NO_FILES)
        script_event_unusable(e, "no *.tvs files in " + script_notice_word(value_of(e)) +
                                     ": nothing is inserted");
    else if (result == SCRIPT_INSERT_LEAVES_DAT)
        script_event_unusable(e, "folder " + script_notice_word(value_of(e)) +
                                     " leaves dat/: nothing is inserted");
    else if (result == SCRIPT_INSERT_UNREADABLE)
        script_event_unusable(e, "the picked script cannot be read: nothing is inserted");
}

void on_goto(Event* e) {
    int32_t t = 0;
    if (event_jump_time(e, &t, "no jump")) event_goto(e->time_ms, t);
}

// Music that does not play is told after its log line, with the cause: a file that does not exist
// is said to be missing before any reason of the sound output, and a name the gate refuses after the
// gate's own line.
void on_music(Event* e) {
    std::string why;
    if (!e->value) {
        script_event_unusable(e, "no music file named");
        return;
    }
    const ShowName music = file_show_folder_name(FileOrigin{"music"}, e->value);
    if (!music.ok())
        script_event_unusable(e, "music " + script_notice_word(e->value) + " leaves the show's folder");
    else if (!sound_music_play(music, &why) && !why.empty())
        script_event_unusable(e, "music " + script_notice_word(e->value) + " " + why);
}

void on_music_replay(Event* e) {
    script_event_extra_fields(e, 0);
    sound_music_rewind();
}

void on_music_stop(Event* e) {
    script_event_extra_fields(e, 0);
    sound_music_stop();
}

void on_module_position(Event* e) {
    MODULE_ORDER = value_number(e, 0);
    MODULE_ROW = value_number(e, 1);
    script_event_extra_fields(e, 2);
    trigger_fire(TRIG_POSITION, trigger_check);
}

// "module_instrument,slot,on" or "...,note,n" / "...,volume,n"; a slot outside the table is ignored
// (and told, as is a word of none of the three).
void on_module_instrument(Event* e) {
    const int32_t slot = value_number(e, 0);
    if (slot < 0 || slot >= TRACKER_INSTRUMENT_COUNT) {
        script_event_unusable(e, "no instrument slot " + script_notice_word(field_first(value_of(e))));
        return;
    }
    TrackerInstrument& in = TRACKER_INSTRUMENTS[slot];
    const std::string word = field_second(value_of(e));
    if (word == "on") {
        script_event_extra_fields(e, 2);
        in.on = 1;
        in.fired = 1;
        trigger_fire(TRIG_INSTRUMENT, trigger_check);
    } else if (word == "note") {
        in.note = value_number(e, 2);
        script_event_extra_fields(e, 3);
    } else if (word == "volume") {
        in.volume = value_number(e, 2);
        script_event_extra_fields(e, 3);
    } else {
        script_event_unusable(e, "unknown instrument word " + script_notice_word(word));
    }
}

void on_log(Event* e) {
    if (e->value) log("%s", e->value);
}

void on_date(Event* e) {
    script_event_extra_fields(e, 0);
    log("%s", util_timestamp_text().c_str());
}

void on_screen_snap(Event* e) {
    script_event_extra_fields(e, 0);
    SNAP_REQUEST = 1;
}

void on_state_snap(Event* e) {
    script_event_extra_fields(e, 0);
    STATE_SNAP_REQUEST = 1;
}

void on_timeline_delete_up(Event* e) {
    int32_t t = e->time_ms;
    if (!e->value || event_jump_time(e, &t, "nothing is cut")) event_cut_after(t);
}

void on_nothing(Event*) {}

void on_end(Event* e) {
    script_event_extra_fields(e, 0);
    QUIT_STATE = 2;
}

void on_cmd(Event* e) {
    if (!e->value) script_event_unusable(e, "no line to run");
    script_command(e->value, event_work_origin(e));
}

// Frame-saving mode from the start of a new count.
void on_record(Event* e) {
    script_event_extra_fields(e, 0);
    SAVING_FRAMES = 1;
    PRINTSCREEN_REQUEST = 0;
    SAVED_FRAME_COUNT = 0;
}

void on_screenshot(Event* e) {
    script_event_extra_fields(e, 0);
    PRINTSCREEN_REQUEST = 0;
    SNAP_REQUEST = 1;
    if (GUI_SHOWN) GUI_SNAP_REQUEST = 1;
}

void on_define(Event* e) {
    if (e->value) script_define_line(e->value);
    if (const std::string what = script_define_notice(value_of(e)); !what.empty())
        script_event_unusable(e, what);
}

struct KeyHandler {
    const char* key;
    void (*run)(Event* e);
};

// The vocabulary in the order in which keys are compared.
constexpr KeyHandler VOCABULARY[] = {
    {"source", on_row},
    {"key_down", on_row},
    {"key_up", on_row},
    {"mixer", on_mixer},
    {"value", on_mixer},
    {"fader", on_mixer},
    {"fader2", on_mixer},
    {"fader3", on_mixer},
    {"fader_param", on_mixer},
    {"fader_seq", on_mixer},
    {"fader_param_seq", on_mixer},
    {"fader2_param", on_mixer},
    {"fader2_seq", on_mixer},
    {"fader2_param_seq", on_mixer},
    {"fader3_param", on_mixer},
    {"fader3_seq", on_mixer},
    {"fader3_param_seq", on_mixer},
    {"blur", on_mixer},
    {"blur_seq", on_mixer},
    {"mouse_position", on_mouse_position},
    {"mouse_buttons", on_mouse_buttons},
    {"mouse_wheel", on_mouse_wheel},
    {"mouse_wheel_button", on_mouse_wheel_button},
    {"posteffect", on_posteffect},
    {"combo", on_combo},
    {"state", on_row},
    {"insert", on_insert},
    {"insert_rand", on_insert_rand},
    {"goto", on_goto},
    {"music", on_music},
    {"music_play", on_music},
    {"music_replay", on_music_replay},
    {"music_stop", on_music_stop},
    {"module_position", on_module_position},
    {"module_instrument", on_module_instrument},
    {"log", on_log},
    {"time", on_date},
    {"date", on_date},
    {"screen_snap", on_screen_snap},
    {"state_snap", on_state_snap},
    {"timeline_delete_up", on_timeline_delete_up},
    {"morvax", on_morvax},
    {"nop", on_nothing},
    {"end", on_end},
    {"cmd", on_cmd},
    {"record", on_record},
    {"screenshot", on_screenshot},
    {"eof", on_nothing},
    {"fx_scene_fade", on_mixer_fx},
    {"fx_overlay", on_mixer_fx},
    {"$define", on_define},
};

// "set,str,name,text": a string variable; a "set" of another kind, or without its text, does nothing
// (and is told).
void set_event(const Event* e) {
    const std::string_view value = value_of(e);
    const std::string kind = field_first(value);
    if (kind != "str") {
        script_event_unusable(e, "unknown set kind " + script_notice_word(kind) + " (set takes \"str\")");
        return;
    }
    const char* first = std::strchr(e->value, ',');
    const char* text = first ? std::strchr(first + 1, ',') : nullptr;
    const std::string name = field_second(value);
    if (!text) {
        script_event_unusable(e, "no text for the string " + script_notice_word(name));
        return;
    }
    script_set_string(name.c_str(), text + 1);
}

// A number of a trigger's condition (an instrument slot, a song position, a joystick button) that does
// not read whole is told; the trigger is armed as before, with the number the field begins with. A
// time that does not read, an empty field, an unknown type and a missing text the trigger list tells
// itself.
void check_trigger(const Event* e, const std::string& type, const char* text) {
    if (!text) return;
    const int32_t kind = trigger_type_of(type.c_str());
    const bool numbered =
        kind == TRIG_INSTRUMENT || kind == TRIG_POSITION || kind == TRIG_JOY_DOWN || kind == TRIG_JOY_UP;
    if (!numbered) return;
    const std::string what = "trigger " + script_notice_word(type);
    for (int32_t n = 0; n < (kind == TRIG_POSITION ? 2 : 1); ++n) {
        LineFault fault{};
        if (const std::string field = field_nth(text, n, ',', 1); !field.empty())
            line_number(&fault, field, n);
        if (fault.kind != LINE_FAULT_NONE) script_event_unusable(e, script_notice_fault(fault, text, what));
    }
}

// "trigger,type,text" and "trigger_remove,type,text".
void trigger_event(const Event* e, bool remove) {
    const std::string type = field_first(value_of(e));
    const char* text = after_first_comma(e);
    const char* type_word = e->value ? type.c_str() : nullptr;
    if (remove) {
        trigger_remove(e->time_ms, type_word, text, e);
    } else {
        check_trigger(e, type, text);
        trigger_add(e->time_ms, type_word, text, e->depth, e);
    }
}

} // namespace

int event_filter(Event* event) {
    const char* key = event->key;
    if (std::strcmp(key, "set") == 0) {
        set_event(event);
        return 1;
    }
    const bool remove = std::strcmp(key, "trigger_remove") == 0;
    if (remove || std::strcmp(key, "trigger") == 0) {
        trigger_event(event, remove);
        return 1;
    }
    return 0;
}

void event_dispatch(Event* event) {
    for (const KeyHandler& h : VOCABULARY)
        if (std::strcmp(event->key, h.key) == 0) {
            h.run(event);
            return;
        }
    // No key of the vocabulary: said once in the log, except for the keys that mark the clock ("start",
    // "restart"), which take no value (one given them is told), or record a controller ("midi"). A
    // key that begins like a clock time is a line whose time did not read.
    for (const char* mark : {"start", "restart"})
        if (std::strcmp(event->key, mark) == 0) {
            script_event_extra_fields(event, 0);
            return;
        }
    if (std::strcmp(event->key, "midi") == 0) return;
    if (script_is_clock_time(event->key))
        script_line_unusable("at " + script_format_time(event->time_ms), script_event_text(event),
                             "unreadable time");
    else
        script_event_unusable(event, "unknown event key " + script_notice_word(event->key));
}

} // namespace tv
