/*
 * Keeps the newest controller messages as text in a circular table whose slot is a running count
 * modulo its size, so a new line overwrites the oldest.
 */
#include "control/midi_monitor.h"

#include <cstdio>

namespace tv {

MidiMonitor MIDI_MONITOR{};

void midi_monitor_add(uint8_t controller, uint8_t value) {
    char* text = MIDI_MONITOR.text[MIDI_MONITOR.count % MIDI_MONITOR_SIZE];
    std::snprintf(text, MIDI_MONITOR_TEXT, "%03u %03u", unsigned{controller}, unsigned{value});
    ++MIDI_MONITOR.count;
}

const char* midi_monitor_line(int32_t k) {
    const uint32_t held = MIDI_MONITOR.count < MIDI_MONITOR_SIZE ? MIDI_MONITOR.count : MIDI_MONITOR_SIZE;
    if (k < 0 || static_cast<uint32_t>(k) >= held) return nullptr;
    // With count 10, k = 0 reads slot 1 and k = 7 slot 2.
    return MIDI_MONITOR.text[(MIDI_MONITOR.count - 1 - k) % MIDI_MONITOR_SIZE];
}

void midi_monitor_clear() {
    MIDI_MONITOR = MidiMonitor{};
}

} // namespace tv
