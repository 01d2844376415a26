// Input context sets: one stored pointer state per view of the GUI. Before a module or a transition
// runs, the set of its view becomes the current pointer state, so it reads the pointer as seen in its
// own view. Each render thread keeps its current pointer state in a copy of its own; the engine
// thread's copy is the one key routing and events use.
#pragma once

#include <cstdint>

namespace tv {

constexpr int INPUT_CONTEXT_SETS = 7;

// The pointer fields a set fills.
struct InputPointer {
    int32_t x;
    int32_t y;
    int32_t wheel;
    uint8_t button;
    uint8_t button2;
    uint8_t wheel_button;
};

// The seven sets, written by the pointer poll: 0 the master output view, 1 fader 1's, 2 fader 2's,
// 3 + k channel k's.
struct InputSets {
    int32_t x[INPUT_CONTEXT_SETS];
    int32_t y[INPUT_CONTEXT_SETS];
    int32_t button[INPUT_CONTEXT_SETS]; // the low byte is used
    uint8_t button2[INPUT_CONTEXT_SETS];
    int32_t wheel[INPUT_CONTEXT_SETS];
    uint8_t wheel_button[INPUT_CONTEXT_SETS];
};
extern InputSets INPUT_SETS;

// Values of the input event type.
enum InputEventType : int32_t {
    INPUT_CONSUMED = -1,
    INPUT_NONE = 0,
    INPUT_KEY_UP = 1,
    INPUT_KEY_DOWN = 2,
    INPUT_POINTER = 3,
    INPUT_KNOBS = 4,
};

// What the transitions read of an input event: its type, key and left Ctrl, and the pointer.
struct MixerInput {
    int32_t type;
    uint8_t key;
    uint8_t lctrl;
    const InputPointer* pointer;
};
// The engine thread's current input event as the faders' key functions pass it on.
extern MixerInput MIXER_INPUT;

// The calling thread's current pointer state.
InputPointer* mixer_pointer();
// The engine thread's current pointer state (key routing, events, the compose).
extern InputPointer ENGINE_POINTER;
// Marks the calling thread as the engine thread; other threads select into their own copy.
void mixer_input_engine_thread();

int32_t mixer_layout_context();
// Makes set n current; -1 takes the set of the current layout (the quad view selects set 0).
void mixer_select_context(int32_t set);

} // namespace tv
