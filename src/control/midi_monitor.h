// The show's MIDI monitor: the newest controller messages as short texts, for the live screen's
// information panel. Filled by the engine's MIDI poll and read by the screen, both on the engine
// thread.
#pragma once

#include <cstdint>

namespace tv {

constexpr int32_t MIDI_MONITOR_SIZE = 8;
constexpr int32_t MIDI_MONITOR_TEXT = 8; // "ccc vvv" and its zero

struct MidiMonitor {
    char text[MIDI_MONITOR_SIZE][MIDI_MONITOR_TEXT];
    uint32_t count; // messages added since the last clear
};
extern MidiMonitor MIDI_MONITOR;

// Adds a controller message: its controller and value, three digits each.
void midi_monitor_add(uint8_t controller, uint8_t value);
// The k-th newest message (0 the newest); null past those held.
const char* midi_monitor_line(int32_t k);
void midi_monitor_clear();

} // namespace tv
