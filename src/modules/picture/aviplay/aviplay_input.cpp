// Keys, knobs, MIDI controllers, the touch pad and the pointer of a row.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/engine_settings.h"
#include "base/file_write.h"
#include "base/log.h"
#include "control/midi_mapper.h"
#include "control/midi_store.h"
#include "modules/picture/aviplay/aviplay_parts.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

using namespace aviplay;

namespace {

// The first button as each row saw it last: a held button toggles once.
uint8_t BUTTON_LATCH[AVIPLAY_ROWS] = {};

bool is_digit(uint8_t k) {
    return k >= '0' && k <= '9';
}

// Capitals only, the form in which aviplay_clip_line stores clip keys, so a matching code can be
// compared with a clip's key directly.
bool is_letter(uint8_t k) {
    return k >= 'A' && k <= 'Z';
}

// The clip on a key of the row's bank that is not failed, or -1.
int32_t clip_on_key(int32_t b, uint8_t key) {
    // The first match in bank order wins. Skipping failed clips lets a later clip on the same key
    // answer; a full forced bank puts several clips on its last key.
    for (int32_t i = 0; i < bank.clip_count; ++i)
        if (bank.clips[i].bank == b && bank.clips[i].key == key && !bank.clips[i].failed) return i;
    return -1;
}

void select_by_user(AviplayState* st, int32_t row, int32_t index) {
    // The -1 of clip_on_key ends here, so an empty key changes nothing. A clip picked by hand also
    // stops a running group timer.
    if (index < 0) return;
    st->group_timer = 0;
    aviplay_select(st, row, index, st->keep_position);
}

// Ctrl+S: the clip's line, placed automatically, appended to the working folder's clip list.
// The list is written again whole, so a failed write leaves it as it was.
void append_to_list(const ClipEntry* c) {
    // Two underscores in place of bank and key are the mark by which aviplay_clip_line chooses a
    // free place itself.
    const std::string line = std::string("_ _ ") + c->path + "\n";
    if (!file_append_atomic("avi_list.txt", line, 0600)) log("AVIPLAY: writing avi_list.txt failed");
}

void toggle(uint8_t* flag) {
    *flag = *flag ? 0 : 1;
}

// Left Ctrl with a letter, on a row with a clip.
void ctrl_key(AviplayState* st, int32_t row, uint8_t key) {
    // Indexes without a check: key_down calls this only when st->clip is not negative.
    ClipEntry* c = &bank.clips[st->clip];
    const bool fields = c->deinterlace;
    // The position of a deinterlaced clip counts fields, two to a frame, while loop points count
    // frames: field 101 lies in frame 50.
    const int32_t frame = fields ? st->position / 2 : st->position;
    switch (key) {
    case 'A': toggle(&st->crossfade); break;
    case 'E': toggle(&st->keep_position); break;
    case 'R': aviplay_random_seek(st); break;
    // The rate holds until key_up sees the letter released; Q, T and X work the same way.
    case 'W':
        st->rewind_forward = 250;
        aviplay_sound_free();
        break;
    case 'Q':
        st->rewind_backward = 500;
        aviplay_sound_free();
        break;
    case 'T': st->rand_frame = 1; break;
    case 'P': toggle(&c->pingpong); break;
    case 'L': toggle(&c->loop); break;
    case 'X':
        st->mouse_pos = 1;
        aviplay_sound_free();
        break;
    case 'G':
        if (c->group[0]) {
            // A timer above 0 means the group is running, so a second press stops it. An interval
            // of 0 starts the timer at 1, since 0 would read as stopped.
            if (st->group_timer > 0) {
                st->group_timer = 0;
            } else {
                st->group_timer = st->group_interval > 0 ? st->group_interval : 1;
                std::snprintf(st->group_name, sizeof st->group_name, "%s", c->group);
            }
        }
        break;
    case 'S': append_to_list(c); break;
    case 'D':
        // The buffers depend on the flag: clip_buffers allocates a field buffer only for a
        // deinterlaced clip, so it runs after the change. Both calls take bank.lock themselves, so
        // the caller must not hold it. The rate follows the fields: 25 becomes 50, and back.
        clip_free_buffers(c);
        c->deinterlace = c->deinterlace ? 0 : 1;
        c->fps = c->deinterlace ? c->fps * 2.0 : c->fps / 2.0;
        clip_buffers(c);
        break;
    case 'F': toggle(&c->even_field); break;
    case 'I':
        // Keeps the start at least two frames before the end: with the end at 10, frame 8 is
        // accepted and frame 9 is ignored. Case O mirrors this.
        if (st->loop_end - frame > 1) st->loop_start = frame;
        break;
    case 'O':
        if (frame - st->loop_start > 1) st->loop_end = frame;
        break;
    case 'Y': st->loop_start = 0; break;
    case 'U': st->loop_end = st->length - 1; break;
    default: break;
    }
    (void)row;
}

void key_down(const InputEvent& ev, AviplayState* st, int32_t row) {
    const uint8_t key = ev.key;
    // Digits only change the bank; the clip plays on until a letter picks one. The modifiers
    // choose the tens: 3 alone gives bank 3, with left Ctrl 13, left Alt 23, both 33, Shift 43.
    // Other combinations leave the bank as it was.
    const bool plain = !ev.ctrl && !ev.lalt && !ev.shift;
    if (is_digit(key)) {
        const int32_t d = key - '0';
        if (plain)
            st->bank = d;
        else if (ev.lctrl && !ev.lalt && !ev.shift)
            st->bank = 10 + d;
        else if (ev.lalt && !ev.lctrl && !ev.shift)
            st->bank = 20 + d;
        else if (ev.lalt && ev.lctrl)
            st->bank = 30 + d;
        else if (ev.shift && !ev.lalt && !ev.lctrl)
            st->bank = 40 + d;
    } else if (is_letter(key) && plain) {
        select_by_user(st, row, clip_on_key(st->bank, key));
    } else if (key == ' ' && !ev.ctrl) {
        // With Alt the space bar pauses, without it the direction flips. The state is rebased
        // before the direction changes, as play in the panel does, and sound accompanies direction
        // 0 alone.
        if (ev.alt) {
            aviplay_set_paused(st, !st->paused);
        } else if (st->clip >= 0) {
            aviplay_rebase(st);
            st->direction = st->direction ? 0 : 1;
            if (st->direction == 0)
                aviplay_sound_restart(st);
            else
                aviplay_sound_free();
        }
    } else if (key == '-') {
        // Steps wrap around at both ends, so the bank stays between 0 and AVIPLAY_BANKS - 1.
        st->bank = st->bank <= 0 ? AVIPLAY_BANKS - 1 : st->bank - 1;
    } else if (key == '+') {
        st->bank = st->bank >= AVIPLAY_BANKS - 1 ? 0 : st->bank + 1;
    } else if (is_letter(key) && ev.lctrl && !ev.lalt && !ev.shift && st->clip >= 0) {
        ctrl_key(st, row, key);
    }
}

void key_up(const InputEvent& ev, AviplayState* st) {
    if (!ev.lctrl) return;
    switch (ev.key) {
    case 'W': st->rewind_forward = 0; break;
    case 'Q': st->rewind_backward = 0; break;
    case 'T': st->rand_frame = 0; break;
    case 'X': st->mouse_pos = 0; break;
    default: break;
    }
}

void knobs(const InputEvent& ev, AviplayState* st, int32_t row) {
    // A controller that reached 127 picks the clip it is set for.
    if (MIDI_CC_STATE.last_value == 127) {
        // Clips without a controller hold -1. The first clip set for the controller that has not
        // failed is taken, and the search stops there.
        for (int32_t i = 0; i < bank.clip_count; ++i)
            if (bank.clips[i].midi == MIDI_CC_STATE.last_controller && !bank.clips[i].failed) {
                select_by_user(st, row, i);
                break;
            }
    }
    if (ev.knob_changed[row][0]) {
        const int32_t s = st->speed + ev.knob_delta[row][0];
        st->speed = s < -128 ? -128 : s > 128 ? 128 : s;
    }
    if (ev.knob_changed[row][2]) {
        // One knob step is 100, or 1000 with left Ctrl. A result below 0 becomes 100, and a
        // running timer is cut to the new interval so that it never outlasts it.
        st->group_interval += ev.knob_delta[row][2] * (ev.lctrl ? 1000 : 100);
        if (st->group_interval < 0) st->group_interval = 100;
        if (st->group_timer > st->group_interval) st->group_timer = st->group_interval;
    }
    if (!midi_touchpad_is_target(row)) return;
    if (midi_changed("midi_touchpad_x")) {
        const int32_t v = midi_value("midi_touchpad_x");
        // Values 60 to 67 are a dead zone where both rates are 0. Outside it the rate grows by 3 a
        // step: 59 gives 3 backward and 0 gives 180, 68 gives 3 forward and 127 gives 180. Each
        // side clears the other.
        if (v < 64) {
            st->rewind_forward = 0;
            st->rewind_backward = v < 60 ? 180 - 3 * v : 0;
        } else {
            st->rewind_backward = 0;
            st->rewind_forward = v > 67 ? 3 * v - 201 : 0;
        }
    }
    if (midi_changed("midi_touchpad_y")) {
        const int32_t v = midi_value("midi_touchpad_y");
        st->offset = v <= 48 ? v - 47 : v > 79 ? v - 79 : 0;
    }
}

void pointer(const InputEvent& ev, AviplayState* st, int32_t row) {
    const InputPointer* p = mixer_pointer();
    const uint8_t held = p->button ? 1 : 0;
    const bool click = held && !BUTTON_LATCH[row];
    BUTTON_LATCH[row] = held;
    if (click) aviplay_set_paused(st, !st->paused);
    // Replaces the step at each pointer event while paused, so a still wheel sets it to 0. Left
    // Ctrl and Shift multiply: one notch with both is 100 positions.
    if (st->paused) st->step = p->wheel * (ev.lctrl ? 4 : 1) * (ev.shift ? 25 : 1);
    if (GUI_SHOWN && st->step) button_lit[st->step < 0 ? AVIPLAY_STEP_BACK : AVIPLAY_STEP_FORWARD] = 4;
}

} // namespace

// A button still held after this counts as a new click at the next pointer event.
void aviplay_input_reset() {
    for (uint8_t& latch : BUTTON_LATCH) latch = 0;
}

void aviplay_input(ModuleCall* call, AviplayState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    const int32_t row = call->layer;
    // The row indexes the latch and the knob arrays, so a row out of range is dropped before any
    // handler runs.
    if (!ev || row < 0 || row >= AVIPLAY_ROWS) return;
    switch (ev->type) {
    case INPUT_KEY_DOWN: key_down(*ev, st, row); break;
    case INPUT_KEY_UP: key_up(*ev, st); break;
    case INPUT_KNOBS: knobs(*ev, st, row); break;
    case INPUT_POINTER: pointer(*ev, st, row); break;
    default: break;
    }
}

} // namespace tv
