// Sound recording: every recorded buffer feeds the live spectrum and, when wanted, the raw sound file
// under dat/ (16-bit mono PCM at 44100 Hz, no header). The file is written by a writer thread that the
// callback hands its buffers to through a bounded queue, so the recording never waits for the disk.
#pragma once

#include <atomic>
#include <cstdint>

#include "os/audio.h"

namespace tv {

extern std::atomic<AudioHandle> RECORD_CHANNEL;   // the running recording, 0 when none
extern std::atomic<uint8_t> SOUND_RECORD_FILE_ON; // the raw sound file is wanted ("sound_record")
extern std::atomic<int32_t> SOUND_RECORD_HANDLE;  // the raw sound file once opened, else -1
// Bytes of sound that found the writer's queue full, since the last shutdown (logged there once).
extern std::atomic<uint64_t> SOUND_RECORD_DROPPED;

// The writer's queue: 64 slots of 16 KiB, about twelve seconds of recorded sound.
constexpr uint32_t SOUND_RECORD_SLOTS = 64;
constexpr uint32_t SOUND_RECORD_SLOT_BYTES = 16384;

// Where every recorded buffer goes first (the live spectrum's wave sink): the bytes of 16-bit samples
// and their length in bytes. Installed by the engine at start-up; none before.
using SoundWaveSink = int32_t (*)(const void* data, int32_t length);
extern std::atomic<SoundWaveSink> SOUND_WAVE_SINK;

// The recording callback: 1 to go on recording, 0 to stop.
int sound_record_callback(AudioHandle handle, const void* buffer, uint32_t length, void* user);

// Opens the capture device and records 44100 Hz mono 16-bit into sound_record_callback; sets
// RECORD_CHANNEL. False when the device does not open or the recording does not start.
bool sound_record_start(int32_t device);
// Stops the recording (its callback has ended when this returns), lets the writer write out what is
// queued, then closes the raw sound file; the file is no longer wanted.
void sound_record_shutdown();

} // namespace tv
