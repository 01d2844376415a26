// Keys, knobs and the touch-pad of a row, and the parameter lines.
#include <string>

#include "base/fields.h"
#include "control/midi_mapper.h"
#include "control/midi_store.h"
#include "modules/module_lines.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/slider/slider_parts.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

using namespace slider;

namespace {

int32_t bank_of_key(uint8_t key) {
    if (key >= '0' && key <= '9') return key - '0';
    if (key >= 'A' && key <= 'Z') return 10 + key - 'A';
    return -1;
}

// C, S, L and V are bank keys too, so the left-ctrl commands are handled first and return before
// the bank choice. The fade mode is stored in the bank, so it changes for each row showing that
// bank; centring belongs to this row alone.
void key_down(const InputEvent& ev, SliderState* st) {
    SliderBank* current = st->bank >= 0 && st->bank < SLIDER_BANKS ? &banks[st->bank] : nullptr;
    if (ev.lctrl) {
        switch (ev.key) {
        case 'C':
            if (current) current->fade_mode = 0;
            break;
        case 'S':
            if (current) current->fade_mode = 1;
            break;
        case 'L':
            if (current) current->fade_mode = 2;
            break;
        case 'V': st->centre = st->centre ? 0 : 1; break;
        default: break;
        }
        return;
    }
    if (ev.ctrl) return;
    if (ev.key == ' ') {
        st->paused = st->paused ? 0 : 1;
        return;
    }
    // A key that names no bank gives -1, which slider_select_bank refuses.
    slider_select_bank(st, bank_of_key(ev.key));
}

void knobs(const InputEvent& ev, int32_t row, SliderState* st) {
    if (st->bank >= 0 && st->bank < SLIDER_BANKS) {
        SliderBank& b = banks[st->bank];
        if (ev.knob_changed[row][0]) {
            // One knob step is 25 ms: a show time of 40 turned by -2 would be -10 and is held at
            // 0.
            const int32_t show = b.show_ms + ev.knob_delta[row][0] * 25;
            b.show_ms = show < 0 ? 0 : show;
        }
        if (ev.knob_changed[row][1]) {
            const int32_t fade = b.fade_ms + ev.knob_delta[row][1] * 100;
            // Turning this knob lifts a shorter fade from the bank list to at least 100 ms.
            b.fade_ms = fade < 100 ? 100 : fade;
        }
    }
    // The touch-pad sets the row's own state, so unlike the knobs it works without a bank.
    if (!midi_touchpad_is_target(row)) return;
    // The value 63 gives no drift; 60 adds 15 ms to each tick and 70 takes 35 ms away.
    if (midi_changed("midi_touchpad_x")) st->drift = 315 - 5 * midi_value("midi_touchpad_x");
    if (midi_changed("midi_touchpad_y")) {
        // The value 0 gives -47 slots, 47 gives 0 and 80 gives 1; from 49 to 79 the offset stays
        // as it was.
        const int32_t v = midi_value("midi_touchpad_y");
        if (v <= 48) st->slot_offset = v - 47;
        if (v > 79) st->slot_offset = v - 79;
    }
}

} // namespace

// Choosing the current bank again does not restart it. Drift, slot offset and centring carry over
// to the new bank.
void slider_select_bank(SliderState* st, int32_t b) {
    if (b < 0 || b >= SLIDER_BANKS || b == st->bank || !banks[b].has_pictures) return;
    slider_drop_pictures(st);
    st->bank = b;
    st->time = 0;
    st->paused = 0;
}

void slider_input(ModuleCall* call, SliderState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev) return;
    if (ev->type == INPUT_KEY_DOWN) key_down(*ev, st);
    // The layer indexes the knob arrays, so it is checked here; keys need no such limit.
    if (ev->type == INPUT_KNOBS && call->layer < SLIDER_ROWS) knobs(*ev, call->layer, st);
}

// The bank is written as its index, not its key: the bank of key A is saved as 10.
void slider_save(ModuleCall* call, const SliderState* st) {
    if (st->bank < 0)
        module_writef(call, "bank,<none>");
    else
        module_writef(call, "bank,%d", st->bank);
    module_writef(call, "time,%d", st->time);
    module_writef(call, "paused,%d", st->paused);
}

void slider_parse(ModuleCall* call, SliderState* st) {
    const ModuleLine split = module_line_split(call);
    const std::string &key = split.name, &value = split.value;
    if (key == "bank") {
        if (value == "<none>") {
            st->bank = -1;
        } else {
            const int32_t b = module_line_int(call, value);
            if (b >= 0 && b < SLIDER_BANKS) {
                // Set directly, not through slider_select_bank, which would zero the time and the
                // pause and so make the order of the lines matter. Render compares list indexes
                // and loads the new bank's pictures itself.
                st->bank = b;
                // The row shows the bank even when its list gave it no pictures: it stays black.
                if (!banks[b].has_pictures) module_line_no_name(call, value);
            } else {
                module_line_no_name(call, value); // no bank of that number
            }
        }
    } else if (key == "time") {
        st->time = module_line_int(call, value);
    } else if (key == "paused") {
        st->paused = module_line_int(call, value);
    } else {
        module_line_unknown(call);
    }
}

} // namespace tv
