// spectrum: a source that draws nothing and answers every command with its empty state. Beside it, the
// recorded-wave sink: while switched on it keeps the recorded sound as 8-bit samples, up to 64 KB.
// Nothing in the show switches it on or reads the wave; the recording callback reaches it through the
// platform's wave-sink hook.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/module_call.h"

namespace tv {

constexpr int32_t WAVE_BUFFER_SIZE = 65536;
constexpr int32_t WAVE_BLOCK_LIMIT = 32768; // a longer block is cut to 32767 bytes

// The sink switch, 0 at start.
extern std::atomic<uint8_t> WAVE_SINK_ON;

void spectrum_dispatch(uint8_t command, ModuleCall* call);

// A block of recorded 16-bit samples, length in bytes. With the sink off it returns 0; with it on each
// sample is stored as 127 minus its high byte until the buffer is full, and it returns the samples
// stored.
int32_t spectrum_feed_wave(const void* data, int32_t length);

// The wave and its write position (0..65536), and a way back to the empty buffer.
const uint8_t* spectrum_wave();
int32_t spectrum_wave_position();
void spectrum_wave_clear();

} // namespace tv
