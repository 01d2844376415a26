// The queues between the MIDI inputs' threads and the engine thread: the ring of controller changes
// and the Launchpad's messages. Each has one producer (an input's callback) and one consumer (the
// engine's poll, or the setup loop that empties the ring); the producer fills a slot before it moves
// the write index onto it, and a full queue drops the new message rather than an unread one.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv {

constexpr int32_t MIDI_RING_SIZE = 1024;

struct MidiRing {
    uint8_t controller[MIDI_RING_SIZE];
    uint8_t value[MIDI_RING_SIZE];
    // Both name the last slot used; the ring is empty while they are equal.
    std::atomic<int32_t> read;
    std::atomic<int32_t> write;
};
extern MidiRing MIDI_RING;

// Producer: false when the ring is full (the message is dropped).
bool midi_ring_push(uint8_t controller, uint8_t value);
// Consumer: the oldest unread message; false when the ring is empty.
bool midi_ring_pop(uint8_t* controller, uint8_t* value);
// Consumer: drops every unread message.
void midi_ring_clear();

// The Launchpad's messages waiting for the poll, which takes one per frame.
constexpr int32_t LAUNCHPAD_QUEUE_SIZE = 64;
bool launchpad_queue_push(uint8_t status, uint8_t data1, uint8_t data2);
bool launchpad_queue_pop(int32_t* status, int32_t* data1, int32_t* data2);
void launchpad_queue_clear();

} // namespace tv
