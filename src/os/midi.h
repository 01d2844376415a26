// MIDI ports: inputs and outputs found by number or by name, short messages in through a callback and
// out one at a time. Two backends: the ALSA sequencer through RtMidi, and a fake one whose ports
// tests and tools create, feed and read back.
//
// A short message is packed as status | data1 << 8 | data2 << 16; inputs deliver only messages of one
// to three bytes (system-exclusive and longer messages are dropped here).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

using MidiHandle = uint32_t; // 0 is no port

enum MidiBackend : uint8_t {
    MIDI_BACKEND_RTMIDI = 0, // the ALSA sequencer (the default)
    MIDI_BACKEND_FAKE = 1,
};

// Called on the input's own thread (RtMidi) or on the sender's thread (fake) for each message. It must
// not call back into this layer.
using MidiInProc = void (*)(uint32_t message, int32_t length, void* user);

// The backend that ports opened from now on use; open ports keep theirs.
void midi_backend_select(MidiBackend backend);
MidiBackend midi_backend();

// The port a text names: all digits is the port number, anything else the first port whose name
// holds the text (letter case ignored). -1 with the reason in error when there is none.
int32_t midi_port_find(bool output, const char* text, std::string* error);
// The names of the backend's ports (empty when it has none or cannot start).
std::vector<std::string> midi_port_names(bool output);

// Opens port number index; 0 with the reason in error when it does not open.
MidiHandle midi_in_open(int32_t index, MidiInProc proc, void* user, std::string* error);
// When it returns, the port's callback runs no more.
void midi_in_close(MidiHandle handle);
MidiHandle midi_out_open(int32_t index, std::string* error);
bool midi_out_short(MidiHandle handle, uint32_t message);
void midi_out_close(MidiHandle handle);

// The fake backend. Its ports (the same list for inputs and outputs) replace the earlier ones; their
// output traces start empty.
void midi_fake_set_ports(const std::vector<std::string>& names);
// Delivers the bytes as one message to every input open on the fake port; false for no such port.
bool midi_fake_send(int32_t port, const std::vector<uint8_t>& bytes);
// The short messages sent to the fake port since the last call, oldest first; the trace is emptied.
std::vector<uint32_t> midi_fake_take_output(int32_t port);

} // namespace tv
