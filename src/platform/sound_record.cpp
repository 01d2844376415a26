#include "platform/sound_record.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <semaphore>
#include <thread>

#include "base/config.h"
#include "base/fd_io.h"
#include "base/files.h"
#include "base/log.h"

namespace tv {

std::atomic<AudioHandle> RECORD_CHANNEL{0};
std::atomic<uint8_t> SOUND_RECORD_FILE_ON{0};
std::atomic<int32_t> SOUND_RECORD_HANDLE{-1};
std::atomic<uint64_t> SOUND_RECORD_DROPPED{0};
std::atomic<SoundWaveSink> SOUND_WAVE_SINK{nullptr};

namespace {

// The raw sound file is written by a thread of its own: the recording callback only copies its
// buffer into a free slot of a bounded queue and never waits for the disk. One producer (the
// callback) and one consumer (the writer) share the queue through its two counters.
struct RecordSlot {
    uint32_t length;
    uint8_t bytes[SOUND_RECORD_SLOT_BYTES];
};

struct RecordQueue {
    std::unique_ptr<RecordSlot[]> slots;
    std::atomic<uint32_t> head{0}; // slots filled so far (written by the callback)
    std::atomic<uint32_t> tail{0}; // slots written out so far (written by the writer)
    std::counting_semaphore<SOUND_RECORD_SLOTS + 1> ready{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> write_failed{false};
    std::thread writer;
};

RecordQueue QUEUE;

void writer_loop(int fd) {
    for (;;) {
        QUEUE.ready.acquire();
        uint32_t tail = QUEUE.tail.load(std::memory_order_relaxed);
        if (tail == QUEUE.head.load(std::memory_order_acquire)) {
            if (QUEUE.stop.load()) return;
            continue;
        }
        const RecordSlot& slot = QUEUE.slots[tail % SOUND_RECORD_SLOTS];
        if (!QUEUE.write_failed.load() && !fd_write_full(fd, slot.bytes, slot.length) &&
            !QUEUE.write_failed.exchange(true))
            log("sound record: can't write the raw sound file");
        QUEUE.tail.store(tail + 1, std::memory_order_release);
    }
}

// Starts the writer on the first buffer for the open file.
bool writer_running(int fd) {
    if (QUEUE.writer.joinable()) return true;
    QUEUE.slots.reset(new (std::nothrow) RecordSlot[SOUND_RECORD_SLOTS]);
    if (!QUEUE.slots) return false;
    QUEUE.head = QUEUE.tail = 0;
    QUEUE.stop = false;
    QUEUE.write_failed = false;
    QUEUE.writer = std::thread(writer_loop, fd);
    return true;
}

// Queues the buffer in slot-sized pieces; what finds the queue full is dropped and counted.
void queue_buffer(const uint8_t* bytes, uint32_t length) {
    while (length > 0) {
        uint32_t n = length < SOUND_RECORD_SLOT_BYTES ? length : SOUND_RECORD_SLOT_BYTES;
        uint32_t head = QUEUE.head.load(std::memory_order_relaxed);
        if (head - QUEUE.tail.load(std::memory_order_acquire) >= SOUND_RECORD_SLOTS) {
            SOUND_RECORD_DROPPED.fetch_add(length);
            return;
        }
        RecordSlot& slot = QUEUE.slots[head % SOUND_RECORD_SLOTS];
        std::memcpy(slot.bytes, bytes, n);
        slot.length = n;
        QUEUE.head.store(head + 1, std::memory_order_release);
        QUEUE.ready.release();
        bytes += n;
        length -= n;
    }
}

// Lets the writer write out what is queued and end.
void writer_finish() {
    if (!QUEUE.writer.joinable()) return;
    QUEUE.stop = true;
    QUEUE.ready.release();
    QUEUE.writer.join();
    QUEUE.slots.reset();
}

} // namespace

int sound_record_callback(AudioHandle, const void* buffer, uint32_t length, void*) {
    if (SoundWaveSink sink = SOUND_WAVE_SINK.load()) sink(buffer, static_cast<int32_t>(length));
    if (!SOUND_RECORD_FILE_ON) return 1;
    if (SOUND_RECORD_HANDLE == -1) {
        const char* name = config_text("sound_record");
        int fd = file_create(file_dat_name(FileOrigin{"sound_record"}, name), 0);
        if (fd < 0) {
            SOUND_RECORD_FILE_ON = 0;
            log("sound record: can't create dat\\%s file", name);
            return 0;
        }
        SOUND_RECORD_HANDLE = fd;
        log("sound recording into %s file", name);
    }
    if (!writer_running(SOUND_RECORD_HANDLE)) {
        SOUND_RECORD_DROPPED.fetch_add(length);
        return 1;
    }
    queue_buffer(static_cast<const uint8_t*>(buffer), length);
    return 1;
}

bool sound_record_start(int32_t device) {
    if (!audio_record_init(device)) return false;
    AudioHandle h = audio_record_start(44100, 1, sound_record_callback, nullptr);
    if (!h) {
        audio_record_free();
        return false;
    }
    RECORD_CHANNEL = h;
    return true;
}

void sound_record_shutdown() {
    // The capture stops first, so no callback queues after the writer has ended; the writer then
    // writes out what is queued, and only then is the file closed.
    if (RECORD_CHANNEL) audio_channel_stop(RECORD_CHANNEL);
    audio_record_free();
    RECORD_CHANNEL = 0;
    writer_finish();
    if (uint64_t dropped = SOUND_RECORD_DROPPED.exchange(0))
        log("sound record: the file could not keep up; %llu bytes of sound were dropped",
            static_cast<unsigned long long>(dropped));
    int fd = SOUND_RECORD_HANDLE.exchange(-1);
    if (fd >= 0 && ::close(fd) != 0) log("sound record: closing the raw sound file failed");
    // The file was this recording's: a later start asks for one again.
    SOUND_RECORD_FILE_ON = 0;
}

} // namespace tv
