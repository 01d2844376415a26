// The MIDI controller mapper: turns controller changes into control input. The configuration names
// the controller of each control (control/midi_store.h); four banks of eight controllers act as
// relative knobs for the rows; a touch pad with twelve buttons steers mixer variables, the pointer or
// the modules and posteffects it is aimed at. Every message is recorded as a done "midi" event.
#pragma once

#include <cstdint>

#include "control/midi_store.h"

namespace tv {

// A bank of eight relative knobs: controllers base..base+7 write knob slots 8k..8k+7 of the input
// record (k: 0 source1, 1 source2, 2 source3, 3 master).
struct RelativeBank {
    uint8_t base;
    uint8_t enabled;
};
constexpr int RELATIVE_BANK_COUNT = 4;
extern RelativeBank RELATIVE_BANKS[RELATIVE_BANK_COUNT];

struct TouchpadState {
    uint8_t on;                 // "midi_touchpad_on"
    uint8_t active;             // switched by the on/off controller
    uint8_t pending;            // button 1..12 to act with the next message, 0 none
    uint8_t mode;               // 0..13
    uint8_t x, y;               // the raw axes in modes 10..13
    int32_t target_a, target_b; // -1 none, else a row 0..3
};
extern TouchpadState TOUCHPAD;

// The touch pad's axis controllers, as posteffect parameters name them.
constexpr uint8_t MIDI_TOUCHPAD_AXIS_X = 76;
constexpr uint8_t MIDI_TOUCHPAD_AXIS_Y = 77;

// Builds the map from the configuration (and the controller map file it names), clears the touch pad
// and the banks, opens the configured MIDI inputs and starts the Launchpad grid when one is set.
void midi_mapper_init();
// Per frame: one waiting Launchpad message, then every controller change in the ring.
void midi_poll();
// Applies one controller change.
void midi_control(uint8_t controller, uint8_t value);

// For target B (the posteffects): with controller 76 or 77 writes lo + axis x (hi - lo) / 127 into out
// when the pad is on, active and aimed at the target, and returns 1; any other controller returns 0.
int32_t midi_touchpad_axis(int32_t target, int32_t* out, uint8_t controller, int32_t lo, int32_t hi);
// For target A (the picture modules): the pad is on, active and aimed at the target.
int32_t midi_touchpad_is_target(int32_t target);

// The end of a frame: the rows' knob deltas and changed flags.
void midi_knobs_clear();

} // namespace tv
