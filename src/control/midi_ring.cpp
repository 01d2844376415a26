/*
 * Hands bytes from an input thread to the engine thread through two circular tables without a
 * lock; both use the same index logic. A push reserves a slot, fills it and publishes it; a pop
 * finds the next unread slot, copies it out and consumes it. Pushes store only the write index,
 * pops and clears only the read index, which is why each side must stay on one thread.
 */
#include "control/midi_ring.h"

namespace tv {

MidiRing MIDI_RING;

namespace {

// One single-producer, single-consumer index pair over a table of `size` slots.
struct RingIndex {
    // References, so that the pair built for each call works on the queue's own atomics.
    std::atomic<int32_t>& read;
    std::atomic<int32_t>& write;
    int32_t size;

    // The slot to fill next, or -1 when full.
    int32_t reserve() const {
        // One slot stays free, so equal indices can only mean empty: 64 slots hold at most 63
        // messages.
        const int32_t next = (write.load(std::memory_order_relaxed) + 1) % size;
        return next == read.load(std::memory_order_acquire) ? -1 : next;
    }
    // The release pairs with the acquire in next_unread: a consumer that sees the new index also
    // sees the bytes stored before it.
    void publish(int32_t slot) const { write.store(slot, std::memory_order_release); }
    // The slot to read next, or -1 when empty.
    int32_t next_unread() const {
        const int32_t r = read.load(std::memory_order_relaxed);
        return r == write.load(std::memory_order_acquire) ? -1 : (r + 1) % size;
    }
    // Comes after the copying, since from here on the producer may fill the slot again.
    void consume(int32_t slot) const { read.store(slot, std::memory_order_release); }
    // Jumps to the write index as loaded here; a message published later stays unread.
    void clear() const { read.store(write.load(std::memory_order_acquire), std::memory_order_release); }
};

RingIndex ring_index() {
    return RingIndex{MIDI_RING.read, MIDI_RING.write, MIDI_RING_SIZE};
}

struct LaunchpadQueue {
    uint8_t bytes[LAUNCHPAD_QUEUE_SIZE][3];
    std::atomic<int32_t> read{0};
    std::atomic<int32_t> write{0};
};
LaunchpadQueue LP_QUEUE;

RingIndex queue_index() {
    return RingIndex{LP_QUEUE.read, LP_QUEUE.write, LAUNCHPAD_QUEUE_SIZE};
}

} // namespace

bool midi_ring_push(uint8_t controller, uint8_t value) {
    const RingIndex ring = ring_index();
    const int32_t slot = ring.reserve();
    if (slot < 0) return false;
    MIDI_RING.controller[slot] = controller;
    MIDI_RING.value[slot] = value;
    ring.publish(slot);
    return true;
}

bool midi_ring_pop(uint8_t* controller, uint8_t* value) {
    const RingIndex ring = ring_index();
    const int32_t slot = ring.next_unread();
    if (slot < 0) return false;
    *controller = MIDI_RING.controller[slot];
    *value = MIDI_RING.value[slot];
    ring.consume(slot);
    return true;
}

void midi_ring_clear() {
    ring_index().clear();
}

bool launchpad_queue_push(uint8_t status, uint8_t data1, uint8_t data2) {
    const RingIndex queue = queue_index();
    const int32_t slot = queue.reserve();
    if (slot < 0) return false;
    LP_QUEUE.bytes[slot][0] = status;
    LP_QUEUE.bytes[slot][1] = data1;
    LP_QUEUE.bytes[slot][2] = data2;
    queue.publish(slot);
    return true;
}

bool launchpad_queue_pop(int32_t* status, int32_t* data1, int32_t* data2) {
    const RingIndex queue = queue_index();
    const int32_t slot = queue.next_unread();
    if (slot < 0) return false;
    *status = LP_QUEUE.bytes[slot][0];
    *data1 = LP_QUEUE.bytes[slot][1];
    *data2 = LP_QUEUE.bytes[slot][2];
    queue.consume(slot);
    return true;
}

void launchpad_queue_clear() {
    queue_index().clear();
}

} // namespace tv
