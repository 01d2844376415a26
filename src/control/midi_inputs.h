// The open MIDI inputs: the controller input that feeds the mapper's ring and the Launchpad's input.
#pragma once

#include <cstdint>

#include "os/midi.h"

namespace tv {

constexpr int MIDI_INPUT_MAX = 4;
extern MidiHandle MIDI_INPUTS[MIDI_INPUT_MAX];
extern int32_t MIDI_INPUT_COUNT;
extern uint8_t MIDI_ON; // 1 while an input is open

// The port that the configuration key's text names (a number or a part of the name); -1 after one log
// line when there is none.
int32_t midi_port_of(const char* key, const char* text, bool output);
// Opens input port `port` with the producer; false after one log line.
bool midi_input_open(const char* key, int32_t port, MidiInProc proc);
// Stops and closes every open input; count and MIDI-on flag 0.
void input_midi_close_all();

} // namespace tv
