/*
 * Turns the current key event into mixer changes. mixer_hotkeys passes INPUT_EVENT through a fixed
 * series of handlers, each testing key, modifiers and CURRENT_ROW for itself, so one press can act
 * in several of them. An open command line stops the series. The order matters: arrows may change
 * CURRENT_ROW before later handlers read it, and presets raises the enter flag that sources acts
 * on at the end of the same pass. Chosen transitions, blur modes and sources are also posted as
 * events.
 */
#include "engine/mixer_keys.h"

#include <cstdio>
#include <cstring>

#include "control/event.h"
#include "control/midi_inputs.h"
#include "control/script_load.h"
#include "engine/module_host.h"
#include "engine/row_actions.h"
#include "engine/show_clock.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_blur.h"
#include "mixer/mixer_output.h"
#include "mixer/mixer_state.h"
#include "mixer/trans_select.h"
#include "mixer/trans_table.h"
#include "modules/module_table.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {
// Rows 5, 6 and 7 select faders 0, 1 and 2; fader_index is only meaningful after fader_row has
// returned true.
constexpr int32_t FIRST_FADER_ROW = 5;

bool fader_row() {
    return CURRENT_ROW >= FIRST_FADER_ROW && CURRENT_ROW <= FIRST_FADER_ROW + 2;
}
int32_t fader_index() {
    return CURRENT_ROW - FIRST_FADER_ROW;
}
bool no_modifier(const InputEvent& e) {
    return !e.ctrl && !e.alt && !e.shift;
}
void toggle(int32_t* v) {
    *v ^= 1;
}

// The faders' key functions read MIXER_INPUT: it takes the current key event and pointer.
void route_to_fader(int32_t fader) {
    MIXER_INPUT.type = INPUT_EVENT.type;
    MIXER_INPUT.key = INPUT_EVENT.key;
    MIXER_INPUT.lctrl = INPUT_EVENT.lctrl;
    MIXER_INPUT.pointer = mixer_pointer();
    trans_key_fader(fader);
}

void command_line(const InputEvent& e) {
    if (!(fader_row() && e.enter && COMMAND_LINE_MODE == 1)) return;
    // The first Enter opens an empty line and directs typed characters to it; the next Enter falls
    // through and runs what was typed.
    if (!COMMAND_LINE_ACTIVE) {
        COMMAND_LINE_ACTIVE = 1;
        COMMAND_LINE_TEXT[0] = 0;
        TYPED_CHAR_HOOK = mixer_type_char;
        return;
    }
    char line[COMMAND_LINE_SIZE];
    // script_run_line gets a local copy, so whatever it does to that buffer leaves
    // COMMAND_LINE_TEXT alone.
    std::memcpy(line, COMMAND_LINE_TEXT, sizeof line);
    int32_t now = SHOW_TIME_MS.load();
    script_run_line(&now, line, 0, POST_DIRECT);
    COMMAND_LINE_ACTIVE = 0;
    TYPED_CHAR_HOOK = nullptr;
}

void presets(InputEvent& e) {
    // The key's distance from F1 is the table index: F3 is 0x72, so 0x72 - 0x70 picks entry 2. Row
    // 4 means rows 0 and 1 together and fills both texts.
    if (e.key < VKEY_F1 || e.key > VKEY_F10 || CURRENT_ROW < 0 || CURRENT_ROW > 4) return;
    const char* text = nullptr;
    if (no_modifier(e))
        text = PRESET_TEXTS[e.key - VKEY_F1];
    else if (e.ctrl && !e.alt && !e.shift)
        text = PRESET_CROSS_TEXTS[e.key - VKEY_F1];
    if (!text) return;
    auto put = [text](int32_t row) {
        std::snprintf(LAYER_SLOTS[row].module_text, sizeof LAYER_SLOTS[row].module_text, "%s", text);
    };
    if (CURRENT_ROW == 4) {
        put(0);
        put(1);
    } else {
        put(CURRENT_ROW);
    }
    // e refers to INPUT_EVENT itself, so sources sees this flag later in the same pass and loads
    // the preset without a real Enter.
    e.enter = 1;
}

// The first loaded map whose key is the key code, or -1.
int32_t map_by_key(uint8_t key) {
    for (int32_t i = 0; i < FADERS.map_count; ++i)
        if (FADERS.maps[i].key == key) return i;
    return -1;
}

void maps(const InputEvent& e) {
    const int32_t m = map_by_key(e.key);
    if (CURRENT_ROW == 5 && e.lctrl && e.key == '3') toggle(&MIXER.fader_map_3rd);
    // Shift assigns the map to the selected fader and Alt to the time distortion; with both held,
    // both assignments happen.
    if (m >= 0 && e.shift) {
        if (CURRENT_ROW == 5) MIXER.fader_map = m;
        if (CURRENT_ROW == 6) MIXER.fader2_map = m;
        if (CURRENT_ROW == 7) MIXER.fader3_map = m;
    }
    if (m >= 0 && e.alt && fader_row()) MIXER.time_distort_map = m;
}

void restart_row(int32_t row) {
    if (LAYER_SLOTS[row].module < 0) return;
    ModuleCall call{};
    // The command is sent directly because module_detach would also set the slot's module to -1,
    // leaving module_attach nothing to start again.
    module_send(row, MODCMD_DETACH, &call);
    module_attach(row);
}

void arrows(const InputEvent& e) {
    if (!e.lctrl && !e.rctrl) {
        if (e.key == VKEY_DOWN) CURRENT_ROW = 0;
        if (e.key == VKEY_UP) CURRENT_ROW = 1;
        if (e.key == VKEY_LEFT) CURRENT_ROW = 5;
        if (e.key == VKEY_RIGHT) CURRENT_ROW = 2;
    }
    if (e.rctrl && e.key == VKEY_LEFT) CURRENT_ROW = 6;
    if (e.rctrl && e.key == VKEY_RIGHT) {
        const int32_t now = SHOW_TIME_MS.load();
        // A second press within 200 ms selects row 7 instead of row 3. Presses at 1000 and 1150
        // give row 3, then row 7, as 150 is below 200; the time then returns to 0, so a press at
        // 1250 counts as a first one again. The 64-bit difference cannot overflow.
        if (int64_t{now} - RIGHT_KEY_TIME >= 200) {
            CURRENT_ROW = 3;
            RIGHT_KEY_TIME = now;
        } else {
            CURRENT_ROW = 7;
            RIGHT_KEY_TIME = 0;
        }
    }
    if (e.lctrl) {
        if (e.key == VKEY_DOWN) restart_row(0);
        if (e.key == VKEY_UP) restart_row(1);
        if (e.key == VKEY_RIGHT) restart_row(2);
    }
    if (e.rctrl && e.key == VKEY_DOWN && LAYER_SLOTS[1].module >= 0) mixer_copy_slot_1_to_0();
    if (e.rctrl && e.key == VKEY_UP && LAYER_SLOTS[0].module >= 0) mixer_copy_slot_0_to_1();
}

void transition_key(const InputEvent& e) {
    if (!fader_row() || !no_modifier(e)) return;
    // The table ends at the entry without a handler, and the first entry with a matching key wins.
    for (int32_t i = 0; TRANSITIONS[i].handler; ++i) {
        if (static_cast<uint8_t>(TRANSITIONS[i].key) != e.key) continue;
        const int32_t f = fader_index();
        trans_set_fader(f, TRANSITIONS[i].name);
        static const char* const KEYS[3] = {"fader", "fader2", "fader3"};
        char value[2 * MIXER_NAME_SIZE + 2];
        // Read after trans_set_fader, so the event carries the name and parameter the fader now
        // holds.
        const FaderTransition& t = MIXER.trans[f];
        if (t.param[0])
            std::snprintf(value, sizeof value, "%s,%s", t.name, t.param);
        else
            std::snprintf(value, sizeof value, "%s", t.name);
        event_post(SHOW_TIME_MS.load(), KEYS[f], value, 1, POST_DIRECT);
        return;
    }
}

void rotation_keys(const InputEvent& e) {
    // Row 6 addresses fader 1; any other value of CURRENT_ROW addresses fader 0.
    FaderGroup& g = MIXER.fader[CURRENT_ROW == 6 ? 1 : 0];
    switch (e.key) {
    case VKEY_HOME:
        g.invert = 1;
        // A positive direction becomes -1, and zero or a negative one becomes 1. With Shift held
        // only invert is set.
        if (!e.shift) g.rotate_dir = g.rotate_dir > 0 ? -1 : 1;
        break;
    case VKEY_INSERT:
        // With Shift held, Insert lowers rotate_add and Delete raises it, within 0 to 255.
        if (!e.shift)
            toggle(&g.rotate);
        else if (g.rotate_add > 0)
            --g.rotate_add;
        break;
    case VKEY_DELETE:
        if (!e.shift) {
            g.rotate = 0;
            g.angle = 0.0f;
            g.angle_byte = 0;
            g.rotate_add = 1;
            g.rotate_dir = 1;
        } else if (g.rotate_add < 255) {
            ++g.rotate_add;
        }
        break;
    case VKEY_PAUSE:
        // Shift and Alt are tested separately, so holding both toggles the fade and reverses its
        // direction in one press.
        if (!e.shift && !e.alt) toggle(&g.outline);
        if (e.shift) toggle(&g.outline_fade);
        if (e.alt) g.outline_fade_dir = -g.outline_fade_dir;
        break;
    default: break;
    }
}

void blur_key(const InputEvent& e) {
    if (!fader_row() || !no_modifier(e)) return;
    for (int32_t i = 0; BLUR_MODES[i].apply; ++i) {
        if (BLUR_MODES[i].key != e.key) continue;
        mixer_blur_select(BLUR_MODES[i].name);
        event_post(SHOW_TIME_MS.load(), "blur", BLUR_MODES[i].name, 1, POST_DIRECT);
        return;
    }
}

void sources(const InputEvent& e) {
    if (!e.enter) return;
    // All four rows are scanned, not just CURRENT_ROW, since a preset on row 4 leaves texts in two
    // slots.
    for (int32_t row = 0; row < 4; ++row) {
        LayerSlot& slot = LAYER_SLOTS[row];
        if (!slot.module_text[0]) continue;
        for (int32_t m = 0; MODULE_TABLE[m].dispatch; ++m) {
            const ModuleEntry& entry = MODULE_TABLE[m];
            if (entry.load_state != MODSTATE_LOADED || !entry.name ||
                std::strcmp(entry.name, slot.module_text) != 0)
                continue;
            char value[64];
            // Formatted before module_detach, which empties module_text.
            std::snprintf(value, sizeof value, "%s,%s", slot.name, slot.module_text);
            event_post(SHOW_TIME_MS.load(), "source", value, 1, POST_DIRECT);
            module_detach(row);
            slot.module = m;
            module_attach(row);
            break;
        }
        // Cleared even when no loaded module matched, so an unknown name is not tried again at the
        // next Enter.
        slot.module_text[0] = 0;
    }
}
} // namespace

void mixer_hotkeys() {
    InputEvent& e = INPUT_EVENT;
    command_line(e);
    // The Enter that opens the line stops here, as do keys typed into it. The Enter that runs the
    // line has already cleared the flag, so it goes on to the handlers below.
    if (COMMAND_LINE_ACTIVE) return;
    if (fader_row() && e.win && e.key == 'M') input_midi_close_all();
    if (fader_row() && e.rctrl) mixer_right_ctrl_key(e.key);
    if (fader_row() && e.lctrl) route_to_fader(fader_index());
    presets(e);
    maps(e);
    arrows(e);
    transition_key(e);
    if (e.key == '0' && !e.shift && !e.alt && fader_row()) toggle(&MIXER.fader[fader_index()].seq_play);
    if (e.key == VKEY_END && SAVING_FRAMES != 0) SAVING_FRAMES = 2;
    rotation_keys(e);
    if (fader_row() && e.key == 'M') toggle(&MIXER.blur_seq_play);
    blur_key(e);
    if (e.key == VKEY_TAB) mixer_swap_slots();
    sources(e);
}

void mixer_fader_key(int32_t set) {
    // Sets 0, 1 and 2 drive faders 2, 0 and 1; other set numbers are ignored.
    static const int32_t FADER_OF_SET[3] = {2, 0, 1};
    if (set < 0 || set > 2) return;
    route_to_fader(FADER_OF_SET[set]);
}

} // namespace tv
