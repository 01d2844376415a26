// The ALSA sequencer backend of os/midi, through RtMidi. Only os/midi.cpp calls it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "os/midi.h"

namespace tv {

struct RtMidiPort; // one open input or output

// The ports' names; false with the reason when the sequencer cannot be reached.
bool rtmidi_port_names(bool output, std::vector<std::string>* names, std::string* error);
RtMidiPort* rtmidi_in_open(int32_t index, MidiInProc proc, void* user, std::string* error);
RtMidiPort* rtmidi_out_open(int32_t index, std::string* error);
bool rtmidi_out_send(RtMidiPort* port, const uint8_t* bytes, size_t length);
// Closes and frees the port; an input's callback has ended when it returns.
void rtmidi_close(RtMidiPort* port);

} // namespace tv
