// Keys, pointer drag, knobs and the controller's touch-pad.
#include <algorithm>
#include <atomic>

#include "base/log.h"
#include "control/midi_mapper.h"
#include "control/midi_store.h"
#include "modules/generative/shifter/shifter.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

// The drag latch, shared by every row: set while the second button is held.
std::atomic<uint8_t> DRAG_LATCH{0};

void toggle(uint8_t* flag) {
    *flag = *flag ? 0 : 1;
}

// Both axes are set together, so a new key replaces the whole direction. In mode 1 the next tick
// multiplies it by the step and clears it: (-1, 0) with a step_x of 2 moves pos_x by -2 once. In
// mode 0 it stays stored.
void pulse(ShifterState* st, int32_t x, int32_t y) {
    st->pulse_x = x;
    st->pulse_y = y;
}

// The eight pulse keys lie around H on a QWERTY keyboard, each pointing the way it lies from
// there. Steps and pad offsets are not limited here; the renderer wraps the resulting position.
void plain_key(ShifterState* st, uint8_t key) {
    switch (key) {
    case 'T': pulse(st, -1, -1); break;
    case 'Y': pulse(st, 0, -1); break;
    case 'U': pulse(st, 1, -1); break;
    case 'G': pulse(st, -1, 0); break;
    case 'J': pulse(st, 1, 0); break;
    case 'B': pulse(st, -1, 1); break;
    case 'N': pulse(st, 0, 1); break;
    case 'M': pulse(st, 1, 1); break;
    case 'R': st->step_x += 0.25f; break;
    case 'E': st->step_x -= 0.25f; break;
    case 'C': st->step_y += 0.25f; break;
    case 'D': st->step_y -= 0.25f; break;
    case 'W': st->pad_x += 1; break;
    case 'Q': st->pad_x -= 1; break;
    case 'Z': st->pad_y += 1; break;
    case 'A': st->pad_y -= 1; break;
    // O and P bring one axis home: position, step and pad offset together, since a step or offset
    // left over would move the picture away again.
    case 'O':
        st->pos_x = st->step_x = 0.0f;
        st->pad_x = 0;
        break;
    case 'P':
        st->pos_y = st->step_y = 0.0f;
        st->pad_y = 0;
        break;
    case '1': st->mode = 0; break;
    case '2': st->mode = 1; break;
    case '0': st->clear_count = st->clear_left = 0; break;
    case 'I': st->clear_once = 1; break;
    case 'L': toggle(&st->wrap); break;
    case ' ': toggle(&st->hold); break;
    default:
        // 1 and 2 are taken by the modes, so periods start at 3. Loading clear_left as well delays
        // the first clear by that many frames.
        if (key >= '3' && key <= '9') st->clear_count = st->clear_left = static_cast<uint8_t>(key - '0');
        break;
    }
}

void left_ctrl_key(ShifterState* st, uint8_t key) {
    if (key >= '0' && key <= '9') {
        // The digit is added to fade_speed to choose the blend-table row: 120 with digit 5 gives
        // row 125.
        st->fade_satur = key - '0';
        return;
    }
    switch (key) {
    case 'Z': toggle(&st->twirl); break;
    case 'K': toggle(&st->twirl_hold); break;
    case 'X': toggle(&st->shift); break;
    case 'C': toggle(&st->fire); break;
    default: break;
    }
}

void pointer(ShifterState* st) {
    const InputPointer* p = mixer_pointer();
    if (!p->button2) {
        DRAG_LATCH.store(0);
        return;
    }
    // The exchange returns the old latch, so only the first event of a drag sets the anchor and
    // zeroes the position; its own movement is then 0.
    if (!DRAG_LATCH.exchange(1)) {
        st->drag_x = p->x;
        st->drag_y = p->y;
        st->pos_x = st->pos_y = 0.0f;
    }
    // Eight pointer units make one pixel of scroll, and the integer division drops the rest: 20
    // units give 2, and 7 give 0. The anchor then moves on, so each event adds its own movement.
    st->pos_x += static_cast<float>((p->x - st->drag_x) / 8);
    st->pos_y -= static_cast<float>((p->y - st->drag_y) / 8);
    st->drag_x = p->x;
    st->drag_y = p->y;
}

void knobs(const InputEvent& ev, int32_t row, ShifterState* st) {
    const int32_t factor = ev.lctrl ? 4 : 1;
    if (ev.knob_changed[row][0]) st->step_x += static_cast<float>(ev.knob_delta[row][0] * factor);
    if (ev.knob_changed[row][1]) st->step_y -= static_cast<float>(ev.knob_delta[row][1] * factor);
    // The clamp keeps the value within the range of the panel's slider, which edits the same
    // field.
    if (ev.knob_changed[row][2])
        st->fade_speed = std::clamp(st->fade_speed + ev.knob_delta[row][2] * factor, 0, 127);
}

void touchpad(int32_t row, ShifterState* st) {
    if (!midi_touchpad_is_target(row)) return;
    if (midi_changed("midi_touchpad_x")) {
        const int32_t v = midi_value("midi_touchpad_x");
        // Values from 61 to 65 are a dead zone that reads as 0, and the offset counts from its
        // edge: 60 gives -1, 66 gives 1 and 127 gives 62.
        st->pad_x = v < 61 ? v - 61 : v > 65 ? v - 65 : 0;
    }
    // The vertical axis is reversed and has no dead zone: 63 gives 0, 0 gives 63 and 127 gives
    // -64.
    if (midi_changed("midi_touchpad_y")) st->pad_y = 63 - midi_value("midi_touchpad_y");
}

} // namespace

void shifter_drag_release() {
    DRAG_LATCH.store(0);
}

void shifter_input(ModuleCall* call, ShifterState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev) return;
    const int32_t row = call->layer;
    switch (ev->type) {
    // Without ctrl a key is plain, with the left ctrl it goes to the second set, and with another
    // ctrl alone it is ignored.
    case INPUT_KEY_DOWN:
        if (!ev->ctrl)
            plain_key(st, ev->key);
        else if (ev->lctrl)
            left_ctrl_key(st, ev->key);
        break;
    case INPUT_POINTER: pointer(st); break;
    case INPUT_KNOBS:
        if (row < 4) knobs(*ev, row, st);
        break;
    default: break;
    }
    // The pad is polled after every event, whatever its type, because its values come from the
    // MIDI store and not from the event.
    if (row < 4) touchpad(row, st);
}

} // namespace tv
