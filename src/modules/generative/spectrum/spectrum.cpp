/*
 * Answers commands with a fixed block of zeros and, apart from that, appends recorded samples to a
 * byte buffer at a write position that only spectrum_wave_clear moves back.
 */
#include "modules/generative/spectrum/spectrum.h"

#include <cstring>

#include "modules/module_lines.h"

namespace tv {

std::atomic<uint8_t> WAVE_SINK_ON{0};

namespace {
int32_t STATE[31]; // never read
uint8_t WAVE[WAVE_BUFFER_SIZE];
int32_t WAVE_POSITION = 0;
int32_t SPECTRUM_COUNTER = 0; // cleared by every accepted block
} // namespace

void spectrum_dispatch(uint8_t command, ModuleCall* call) {
    if (command == MODCMD_PARSE) module_line_unknown(call); // it reads no lines
    call->state = STATE;
    call->state_size = sizeof STATE;
}

int32_t spectrum_feed_wave(const void* data, int32_t length) {
    if (!WAVE_SINK_ON.load(std::memory_order_relaxed) || !data || length <= 0) return 0;
    if (length > WAVE_BLOCK_LIMIT) length = WAVE_BLOCK_LIMIT - 1;
    int32_t n = length / 2;
    const int32_t from = WAVE_POSITION;
    // The block is cut to the room left: at position 65000, 1000 samples become 536. Once the
    // buffer is full, n is 0 and nothing more is stored.
    if (from + n >= WAVE_BUFFER_SIZE) n = WAVE_BUFFER_SIZE - from;
    WAVE_POSITION = from + n;
    // The high byte of each little-endian sample.
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The cast wraps modulo 256: high byte 0x00 gives 127, 0x7F gives 0 and 0xFF gives 128, so
    // quiet sound lies around the middle.
    for (int32_t i = 0; i < n; ++i) WAVE[from + i] = static_cast<uint8_t>(127 - bytes[2 * i + 1]);
    SPECTRUM_COUNTER = 0;
    return n;
}

const uint8_t* spectrum_wave() {
    return WAVE;
}

int32_t spectrum_wave_position() {
    return WAVE_POSITION;
}

void spectrum_wave_clear() {
    std::memset(WAVE, 0, sizeof WAVE);
    WAVE_POSITION = 0;
}

} // namespace tv
