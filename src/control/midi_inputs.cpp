/*
 * Keeps the open MIDI inputs packed at the front of one table, so the count is also the next free
 * index. A failed port search or open is logged and leaves the table unchanged.
 */
#include "control/midi_inputs.h"

#include <string>

#include "base/log.h"

namespace tv {

MidiHandle MIDI_INPUTS[MIDI_INPUT_MAX];
int32_t MIDI_INPUT_COUNT = 0;
uint8_t MIDI_ON = 0;

int32_t midi_port_of(const char* key, const char* text, bool output) {
    std::string error;
    const int32_t port = midi_port_find(output, text, &error);
    if (port < 0) log("> midi < %s=%s: %s; going on without it", key, text, error.c_str());
    return port;
}

bool midi_input_open(const char* key, int32_t port, MidiInProc proc) {
    if (MIDI_INPUT_COUNT >= MIDI_INPUT_MAX) {
        log("> midi < %s: more than %d MIDI inputs", key, MIDI_INPUT_MAX);
        return false;
    }
    std::string error;
    const MidiHandle handle = midi_in_open(port, proc, nullptr, &error);
    if (!handle) {
        log("> midi < %s: input %d does not open: %s; going on without it", key, port, error.c_str());
        return false;
    }
    MIDI_INPUTS[MIDI_INPUT_COUNT++] = handle;
    MIDI_ON = 1;
    return true;
}

void input_midi_close_all() {
    // Only the entries below the count hold open handles, so closing must come before the count
    // returns to 0.
    for (int32_t i = 0; i < MIDI_INPUT_COUNT; ++i) midi_in_close(MIDI_INPUTS[i]);
    for (MidiHandle& h : MIDI_INPUTS) h = 0;
    MIDI_INPUT_COUNT = 0;
    MIDI_ON = 0;
}

} // namespace tv
