#include "control/midi_mapper.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/config.h"
#include "base/fields.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/log.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "control/event.h"
#include "control/launchpad.h"
#include "control/midi_hooks.h"
#include "control/midi_inputs.h"
#include "control/midi_monitor.h"
#include "control/midi_ring.h"
#include "control/script_notices.h"
#include "os/time.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

RelativeBank RELATIVE_BANKS[RELATIVE_BANK_COUNT];
TouchpadState TOUCHPAD;

namespace {

const char* const BANK_KEYS[RELATIVE_BANK_COUNT] = {"midi_relative_source1", "midi_relative_source2",
                                                    "midi_relative_source3", "midi_relative_master"};
const char* const BUTTON_KEYS[12] = {
    "midi_touchpad_but1", "midi_touchpad_but2",  "midi_touchpad_but3",  "midi_touchpad_but4",
    "midi_touchpad_but5", "midi_touchpad_but6",  "midi_touchpad_but7",  "midi_touchpad_but8",
    "midi_touchpad_but9", "midi_touchpad_but10", "midi_touchpad_but11", "midi_touchpad_but12",
};
constexpr const char* PAD_X = "midi_touchpad_x";
constexpr const char* PAD_Y = "midi_touchpad_y";
constexpr const char* PAD_ONOFF = "midi_touchpad_onoff";
constexpr const char* PAD_ON = "midi_touchpad_on";
constexpr const char* CONTROL_DEVICE = "midi_control_device";
constexpr const char* LAUNCH_DEVICE = "midi_launch_device";
constexpr const char* LAUNCH_DEVICE_OUT = "midi_launch_device_out";

// The keys the mapper reads besides the controllers of the map table; a controller map file sets
// these and the table's keys, and nothing else.
const char* const MAPPER_KEYS[] = {PAD_ON, CONTROL_DEVICE, LAUNCH_DEVICE, LAUNCH_DEVICE_OUT};

// Lines of a controller map file: configuration lines, at most this long (a longer one is cut).
constexpr int32_t MAP_LINE_MAX = 255;

// The controller input's thread: three-byte controller changes (any channel) into the ring.
void control_input(uint32_t message, int32_t length, void*) {
    const uint8_t status = message & 0xFF, controller = (message >> 8) & 0xFF, value = (message >> 16) & 0xFF;
    if (length != 3 || (status & 0xF0) != 0xB0 || controller > 127 || value > 127) return;
    midi_ring_push(controller, value);
}

// The Launchpad input's thread: its note-ons and controller changes, which come on the first channel.
void launchpad_input(uint32_t message, int32_t length, void*) {
    const uint8_t status = message & 0xFF, data1 = (message >> 8) & 0xFF, data2 = (message >> 16) & 0xFF;
    if (length != 3 || (status != 0x90 && status != 0xB0) || data1 > 127 || data2 > 127) return;
    launchpad_queue_push(status, data1, data2);
}

bool is_map_key(const std::string& key) {
    if (midi_map_find(key.c_str())) return true;
    for (const char* k : MAPPER_KEYS)
        if (key == k) return true;
    return false;
}

// The lines of the controller map file that "midi_map" names join the configuration when they set a
// key of the mapper; keys the configuration holds already keep their own value. A line with any other
// key is told, quoted so that a tab or blank in it shows, and left out, so that a map file cannot set
// what the rest of the show reads. The file is read as a checked text: a line feed alone ends a line,
// so no piece of a long line and no control byte makes a line of its own, and no byte ends the
// reading early.
void load_map_file() {
    if (!config_has_value("midi_map")) return;
    const char* name = config_text("midi_map");
    const DatName map = file_dat_name(FileOrigin{"midi_map"}, name);
    if (!map.ok()) return;
    TextReader reader;
    if (!text_reader_open(&reader, map, TEXT_CHECKED, 0)) {
        log("> midi_mapper < can't read the controller map %s", name);
        return;
    }
    char line[MAP_LINE_MAX + 1];
    while (text_reader_line(&reader, line, sizeof line)) {
        // Blank lines and comments, also after tabs, say nothing (a comment longer than a line is cut
        // and told, as a script's is, and stays one line).
        const std::string_view shown = util_trim_blanks(line);
        if (shown.empty() || shown[0] == '#' || shown[0] == ';') continue;
        std::string key(line, std::strcspn(line, "="));
        field_trim_lower(key);
        if (is_map_key(key))
            config_add_line(line);
        else
            log("> midi_mapper < %s line %d: %s is no key of a controller map; left out", name,
                static_cast<int>(reader.line), script_notice_word(key).c_str());
    }
    text_reader_close(&reader);
}

void build_map() {
    for (MidiMapEntry* e = MIDI_MAP; e->key; ++e) {
        if (!config_has(e->key)) continue;
        // The value may name a further key that holds the number.
        const char* text = config_text(e->key);
        const int32_t controller = text[0] && config_has(text) ? config_int(text) : config_int(e->key);
        if (controller < 0 || controller > 127) {
            log("> midi_mapper < %s: controller %d is outside 0..127; left off", e->key, controller);
            continue;
        }
        e->controller = static_cast<uint8_t>(controller);
        e->enabled = 1;
    }
}

void open_inputs() {
    if (config_has(CONTROL_DEVICE)) {
        const int32_t port = midi_port_of(CONTROL_DEVICE, config_text(CONTROL_DEVICE), false);
        if (port >= 0) midi_input_open(CONTROL_DEVICE, port, control_input);
    }
    if (!config_has(LAUNCH_DEVICE)) return;
    const char* in_text = config_text(LAUNCH_DEVICE);
    const char* out_key = config_has_value(LAUNCH_DEVICE_OUT) ? LAUNCH_DEVICE_OUT : LAUNCH_DEVICE;
    const int32_t out_port = midi_port_of(out_key, config_text(out_key), true);
    if (out_port < 0 || !launchpad_open_output(out_port)) return;
    const int32_t in_port = midi_port_of(LAUNCH_DEVICE, in_text, false);
    if (in_port >= 0 && midi_input_open(LAUNCH_DEVICE, in_port, launchpad_input)) {
        LAUNCHPAD_DEVICE = in_port;
        return;
    }
    launchpad_close_output();
}

// The knob slot a relative bank takes the controller into, or -1.
int32_t bank_slot(uint8_t controller) {
    for (int32_t k = 0; k < RELATIVE_BANK_COUNT; ++k) {
        const RelativeBank& b = RELATIVE_BANKS[k];
        if (b.enabled && controller >= b.base && controller - b.base < 8)
            return 8 * k + (controller - b.base);
    }
    return -1;
}

// 65..127 turn up by value - 64; anything below turns down (0 and 64 by 64).
int8_t knob_delta(uint8_t value) {
    return value >= 65 ? static_cast<int8_t>(value - 64) : static_cast<int8_t>(value | 0xC0);
}

void press_button(uint8_t b) {
    TouchpadState& t = TOUCHPAD;
    if (b <= 8) t.target_a = t.target_b = -1;
    switch (b) {
    case 1:
    case 2:
    case 3:
    case 4: t.mode = b; break;
    case 5: t.mode = t.mode == 5 ? 6 : 5; break;
    case 6: t.mode = t.mode == 7 ? 8 : 7; break;
    case 7: t.mode = 9; break;
    case 8: t.mode = 0; break;
    default: {
        const int32_t target = b - 9;
        if (t.target_a == target) {
            t.target_a = -1;
            t.target_b = target;
        } else {
            t.target_b = -1;
            t.target_a = target;
        }
        t.mode = b + 1;
    }
    }
}

enum AxisKind : uint8_t { AXIS_NONE, AXIS_SCALED, AXIS_RAW };
struct AxisUse {
    const char* var;
    AxisKind kind;
};
// What each axis drives in modes 0..9 (mode 5 moves the pointer, modes 10..13 keep the raw axes).
const AxisUse AXIS_X[10] = {{nullptr, AXIS_NONE},      {"cross_fade2", AXIS_SCALED},
                            {"brightness", AXIS_RAW},  {"colorize_color", AXIS_SCALED},
                            {"blur", AXIS_RAW},        {nullptr, AXIS_NONE},
                            {"key_down", AXIS_SCALED}, {"effect_row_pos_add", AXIS_RAW},
                            {nullptr, AXIS_NONE},      {"cross_fade3", AXIS_SCALED}};
const AxisUse AXIS_Y[10] = {{nullptr, AXIS_NONE},          {"cross_fade", AXIS_SCALED},
                            {"contrast", AXIS_RAW},        {"colorize", AXIS_RAW},
                            {"time_distort", AXIS_RAW},    {nullptr, AXIS_NONE},
                            {"key_up", AXIS_SCALED},       {"effect_row_start_add", AXIS_RAW},
                            {"effect_row_size", AXIS_RAW}, {nullptr, AXIS_NONE}};

// Mode 5: the axis moves the pointer over the whole frame, recorded and routed to the current row.
void pointer_axis(bool x_axis, int32_t v) {
    if (x_axis)
        ENGINE_POINTER.x = v * (FRAME_WIDTH - 1) / 127;
    else
        ENGINE_POINTER.y = (FRAME_HEIGHT - 1) - v * (FRAME_HEIGHT - 1) / 127;
    INPUT_EVENT.type = INPUT_POINTER;
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", ENGINE_POINTER.x, ENGINE_POINTER.y);
    event_post(SHOW_TIME_MS.load(), "mouse_position", text, 1, POST_DIRECT);
    MIDI_HOOKS.keys_route();
}

void axis(bool x_axis) {
    const char* key = x_axis ? PAD_X : PAD_Y;
    const int32_t v = midi_value(key);
    TouchpadState& t = TOUCHPAD;
    if (t.mode >= 10) {
        (x_axis ? t.x : t.y) = static_cast<uint8_t>(v);
        return;
    }
    if (t.mode == 5) {
        pointer_axis(x_axis, v);
        return;
    }
    const AxisUse& use = (x_axis ? AXIS_X : AXIS_Y)[t.mode];
    int32_t* var = use.var ? MIDI_HOOKS.mixer_var(use.var) : nullptr;
    if (!var) return;
    if (use.kind == AXIS_SCALED)
        midi_get_scaled(key, var);
    else
        midi_get_int(key, var);
}

void touchpad_step() {
    TouchpadState& t = TOUCHPAD;
    if (t.pending) {
        press_button(t.pending);
        t.pending = 0;
    }
    if (midi_changed(PAD_ONOFF)) {
        t.active = midi_value(PAD_ONOFF) != 0;
    } else if (t.active && midi_changed(PAD_X)) {
        axis(true);
    } else if (t.active && midi_changed(PAD_Y)) {
        axis(false);
    } else {
        for (int32_t b = 0; b < 12; ++b) {
            if (midi_changed(BUTTON_KEYS[b]) && midi_value(BUTTON_KEYS[b]) > 0) {
                t.pending = static_cast<uint8_t>(b + 1);
                break;
            }
        }
    }
}

// The recorded value: the control's key (or the controller's number), the held modifiers, the value.
void record(uint8_t controller, uint8_t value) {
    const char* name = nullptr;
    for (const MidiMapEntry* e = MIDI_MAP; e->key && !name; ++e)
        if (e->enabled && e->controller == controller) name = e->key;
    char number[8];
    if (!name) {
        std::snprintf(number, sizeof number, "%d", controller);
        name = number;
    }
    const InputEvent& in = INPUT_EVENT;
    const bool held = in.ctrl || in.lctrl || in.rctrl || in.alt || in.lalt || in.ralt || in.shift;
    char text[96];
    std::snprintf(text, sizeof text, "%s,%s%s%s%s%s%s%d", name, in.lctrl ? "lctrl" : "",
                  in.rctrl ? "rctrl" : "", in.lalt ? "lalt" : "", in.ralt ? "ralt" : "",
                  in.shift ? "shift" : "", held ? "-" : "", value);
    event_post(SHOW_TIME_MS.load(), "midi", text, 1, POST_DIRECT);
}

} // namespace

void midi_mapper_init() {
    log("> midi_mapper < init");
    input_midi_close_all();
    launchpad_close_output();
    LAUNCHPAD_DEVICE = -1;
    midi_store_clear();
    load_map_file();
    build_map();
    TOUCHPAD = TouchpadState{};
    TOUCHPAD.target_a = TOUCHPAD.target_b = -1;
    for (RelativeBank& b : RELATIVE_BANKS) b = RelativeBank{};
    os_sleep_ms(1);
    if (config_has(PAD_ON)) {
        TOUCHPAD.on = 1;
        TOUCHPAD.mode = 1;
        TOUCHPAD.pending = 0;
        log("> midi_mapper < touchpad on (%d+%d @ %d)", midi_controller_of(PAD_X), midi_controller_of(PAD_Y),
            midi_controller_of(PAD_ONOFF));
    }
    // A bank whose key the configuration does not hold stays off.
    for (int32_t k = 0; k < RELATIVE_BANK_COUNT; ++k) {
        if (!midi_key_enabled(BANK_KEYS[k])) continue;
        RELATIVE_BANKS[k].base = static_cast<uint8_t>(midi_controller_of(BANK_KEYS[k]));
        RELATIVE_BANKS[k].enabled = 1;
    }
    midi_ring_clear();
    midi_monitor_clear();
    launchpad_queue_clear();
    open_inputs();
    if (LAUNCHPAD_DEVICE != -1) launchpad_init();
}

void midi_poll() {
    int32_t status, data1, data2;
    if (launchpad_queue_pop(&status, &data1, &data2)) launchpad_pad(status, data1, data2);
    uint8_t controller, value;
    while (midi_ring_pop(&controller, &value)) {
        midi_monitor_add(controller, value);
        record(controller, value);
        midi_control(controller, value);
    }
}

void midi_control(uint8_t controller, uint8_t value) {
    if (value > 127) value = 127;
    midi_knobs_clear();
    INPUT_EVENT.type = INPUT_KNOBS;
    MidiCcState& cc = MIDI_CC_STATE;
    cc.last_controller = controller;
    cc.last_value = value;
    cc.value[controller] = value;
    cc.changed[controller] = 1;
    const int32_t slot = bank_slot(controller);
    if (slot >= 0) {
        INPUT_EVENT.knob_delta[slot / 8][slot % 8] = knob_delta(value);
        INPUT_EVENT.knob_changed[slot / 8][slot % 8] = 1;
    } else if (TOUCHPAD.on) {
        touchpad_step();
    }
    MIDI_HOOKS.mixer_midi();
    MIDI_HOOKS.rows_input();
    cc.changed[controller] = 0;
}

int32_t midi_touchpad_axis(int32_t target, int32_t* out, uint8_t controller, int32_t lo, int32_t hi) {
    if (controller != MIDI_TOUCHPAD_AXIS_X && controller != MIDI_TOUCHPAD_AXIS_Y) return 0;
    const TouchpadState& t = TOUCHPAD;
    if (t.on && t.active && target == t.target_b && out) {
        const int32_t v = controller == MIDI_TOUCHPAD_AXIS_X ? t.x : t.y;
        *out = lo + v * (hi - lo) / 127;
    }
    return 1;
}

int32_t midi_touchpad_is_target(int32_t target) {
    const TouchpadState& t = TOUCHPAD;
    return t.on && t.active && target == t.target_a ? 1 : 0;
}

void midi_knobs_clear() {
    std::memset(INPUT_EVENT.knob_delta, 0, sizeof INPUT_EVENT.knob_delta);
    std::memset(INPUT_EVENT.knob_changed, 0, sizeof INPUT_EVENT.knob_changed);
}

} // namespace tv
