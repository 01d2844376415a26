// Keys, pointer, knobs and the touch-pad of a row.
#include "base/random.h"
#include "base/startup_state.h"
#include "control/midi_mapper.h"
#include "control/midi_store.h"
#include "modules/picture/picblur/picblur_parts.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

using namespace picblur;

namespace {

// Stops at the ends of the group: with no further entry the search returns -1 and the row keeps
// its picture.
void step_in_group(PicblurState* st, int32_t direction) {
    const int32_t i = picblur_step_in_group(st, direction);
    if (i >= 0) picblur_select(st, i);
}

void toggle(uint8_t* flag) {
    *flag = *flag ? 0 : 1;
}

// A random position 0.1 .. 0.9.
float random_pos() {
    // The remainder 0 gives 0.1 and 255 gives 0.797 + 0.1 = 0.897, so the position keeps clear of
    // the edges.
    return static_cast<float>(rand_next() % 256) / 320.0f + 0.1f;
}

// The keys without Ctrl and Left Alt.
void plain_key(PicblurState* st, uint8_t key) {
    switch (key) {
    case 'A':
        // Steps of 2 from the default 0 come back to exactly 0, where this test ends the decrease;
        // the orbit radius below works the same way.
        if (st->rand_size != 0) st->rand_size -= 2;
        break;
    case 'S': st->rand_size += 2; break;
    case 'D':
        if (st->rot_size != 0) st->rot_size -= 2;
        break;
    case 'F': st->rot_size += 2; break;
    case 'G':
        if (st->shift_size != 0) st->shift_size -= 1;
        break;
    case 'H': st->shift_size += 1; break;
    case 'X':
        // The limits are tested before the step, so 122 may still become 126 and 5 may become 1.
        // From the default 64 the keys stop at 124 and at 4, inside the 0..127 a blend weight may
        // have.
        if (st->blur < 123) st->blur = static_cast<uint8_t>(st->blur + 4);
        break;
    case 'Z':
        if (st->blur > 4) st->blur = static_cast<uint8_t>(st->blur - 4);
        break;
    case 'M':
        // The cut indexes the eight CUT_MASKS, so both keys hold it within 0..7.
        if (st->color_cut < 7) ++st->color_cut;
        break;
    case 'N':
        if (st->color_cut > 0) --st->color_cut;
        break;
    case 'B': st->color_cut_type = static_cast<uint8_t>((st->color_cut_type + 1) % 3); break;
    case 'C': toggle(&st->blur_flash); break;
    case 'E': toggle(&st->fire); break;
    case 'R': toggle(&st->flash); break;
    case 'V': toggle(&st->color_cut_rand); break;
    case 'J': toggle(&st->red); break;
    case 'K': toggle(&st->green); break;
    case 'L': toggle(&st->blue); break;
    case 'T':
        // Recentres the picture and ends shake, orbit and shift together; the orbit angle is not
        // reset.
        st->pos_x = st->pos_y = 0.5f;
        st->rand_size = st->rot_size = st->shift_size = 0;
        break;
    case 'Y':
        st->pos_x = random_pos();
        st->pos_y = random_pos();
        break;
    case 'W': step_in_group(st, 1); break;
    case 'Q': step_in_group(st, -1); break;
    default: break;
    }
}

// The branches are tried in order, so a letter with Left Ctrl is a bank key even when Left Alt is
// down too. Digits come last and take both modifiers.
void key_down(const InputEvent& ev, PicblurState* st) {
    const uint8_t key = ev.key;
    const bool letter = key >= 'A' && key <= 'Z';
    if (letter && ev.lctrl) {
        // The first entry of that bank in the row's group.
        for (int32_t i = 0; i < entry_count; ++i)
            if (entries[i].bank == static_cast<char>(key) && entries[i].group == st->group) {
                picblur_select(st, i);
                break;
            }
    } else if (key == 'S' && ev.lalt) {
        toggle(&st->rescale_8bit);
    } else if ((key == 'W' || key == 'Q') && ev.lalt) {
        // The step changes the bank entry itself, so other rows showing it change file too. It
        // does nothing on an entry that is not a browse folder.
        picblur_browse_step(st, key == 'W' ? 1 : -1);
    } else if (letter && !ev.ctrl && !ev.lalt) {
        plain_key(st, key);
    } else if (key >= '0' && key <= '9') {
        // Groups 0..39: the digit, 10 more with Left Ctrl, 20 more with Left Alt.
        const int32_t g = (key - '0') + (ev.lctrl ? 10 : 0) + (ev.lalt ? 20 : 0);
        for (int32_t i = 0; i < entry_count; ++i)
            if (entries[i].group == g) {
                // Set only once an entry of the group is found, so the digit of an empty group
                // leaves the row as it was.
                st->group = static_cast<uint8_t>(g);
                picblur_select(st, i);
                break;
            }
    }
}

void knobs(const InputEvent& ev, int32_t row, PicblurState* st) {
    if (ev.knob_changed[row][0]) {
        const int32_t n = ev.knob_delta[row][0];
        for (int32_t k = 0; k < (n < 0 ? -n : n); ++k) step_in_group(st, n > 0 ? 1 : -1);
    }
    if (ev.knob_changed[row][2]) {
        const int32_t step = ev.knob_delta[row][2] * (ev.lctrl ? 16 : 4);
        // A delta of 3 adds 12, or 48 with Left Ctrl; the sum is held to 0..255, so 250 + 12 ends
        // at 255.
        st->scale = st->scale + step < 0 ? 0 : st->scale + step > 255 ? 255 : st->scale + step;
    }
    if (midi_touchpad_is_target(row)) {
        // Each axis is taken only when its value changed, so an idle pad does not overwrite a
        // position set by keys or pointer. The vertical axis is turned round: 127 gives 0, the top
        // of the frame as the pointer counts it.
        if (midi_changed("midi_touchpad_x"))
            st->pos_x = static_cast<float>(midi_value("midi_touchpad_x")) / 127.0f;
        if (midi_changed("midi_touchpad_y"))
            st->pos_y = 1.0f - static_cast<float>(midi_value("midi_touchpad_y")) / 127.0f;
    }
}

} // namespace

void picblur_input(ModuleCall* call, PicblurState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev) return;
    switch (ev->type) {
    case INPUT_KEY_DOWN:
        // Keys pressed with Right Ctrl or Right Alt are ignored by this row.
        if (!ev->rctrl && !ev->ralt) key_down(*ev, st);
        break;
    case INPUT_POINTER: {
        const InputPointer* p = mixer_pointer();
        // The position follows the pointer only while a button is held; the middle of the frame
        // gives 0.5 on both axes.
        if (p->button || p->button2) {
            st->pos_x = static_cast<float>(p->x) / static_cast<float>(FRAME_WIDTH);
            st->pos_y = static_cast<float>(p->y) / static_cast<float>(FRAME_HEIGHT);
        }
        break;
    }
    case INPUT_KNOBS:
        // The bound keeps the row index within the module's per-row range before it is used on the
        // knob arrays.
        if (call->layer < PICBLUR_ROWS) knobs(*ev, call->layer, st);
        break;
    default: break;
    }
}

} // namespace tv
