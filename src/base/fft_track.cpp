/*
 * Holds the spectrum track in global arrays: one block of times and one block of frames, matched
 * by index. Loading reads the whole file, parses it into these arrays and frees the file's bytes.
 * Failures fall back to an empty track.
 */
#include "base/fft_track.h"

#include <cstdlib>
#include <cstring>

#include "base/files.h"
#include "base/log.h"
#include "base/mem.h"

namespace tv {

int32_t FFT_FRAME_COUNT = 0;
int32_t* FFT_TIMES = nullptr;
float* FFT_FRAMES = nullptr;
int32_t FFT_FRAME_INDEX = 0;

namespace {

constexpr int64_t FRAME_BYTES = FFT_BINS * 4;

// Empty track: no times, two zeroed frames for the readers and the live spectrum.
void fft_track_empty() {
    fft_track_free();
    mem_alloc(&FFT_FRAMES, static_cast<uint32_t>(FRAME_BYTES * FFT_MIN_FRAMES));
}

int32_t read_i32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}

} // namespace

void fft_track_free() {
    std::free(FFT_TIMES);
    std::free(FFT_FRAMES);
    FFT_TIMES = nullptr;
    FFT_FRAMES = nullptr;
    FFT_FRAME_COUNT = 0;
    FFT_FRAME_INDEX = 0;
}

// The data is a 32-bit count, then that many 32-bit times, then that many frames of 256 floats.
// The old track is dropped first, so a refused file does not leave it in place.
bool fft_track_parse(const uint8_t* data, int32_t length) {
    fft_track_empty();
    if (!data || length < 4) return false;
    int32_t count = read_i32(data);
    // The count must fit the file: 4 + 1028 bytes a frame.
    if (count < 0 || int64_t{count} > (int64_t{length} - 4) / (4 + FRAME_BYTES)) return false;
    if (count == 0) return true;
    int64_t frames = count < FFT_MIN_FRAMES ? FFT_MIN_FRAMES : count;
    // fft_track_empty has just allocated the two-frame buffer; it is released here before the
    // pointer is reused.
    std::free(FFT_FRAMES);
    FFT_FRAMES = nullptr;
    mem_alloc(&FFT_TIMES, static_cast<uint32_t>(int64_t{count} * 4));
    mem_alloc(&FFT_FRAMES, static_cast<uint32_t>(frames * FRAME_BYTES));
    // If just one allocation worked, fft_track_empty frees it along with the rest.
    if (!FFT_TIMES || !FFT_FRAMES) {
        fft_track_empty();
        return false;
    }
    for (int32_t i = 0; i < count; ++i) FFT_TIMES[i] = read_i32(data + 4 + 4 * int64_t{i});
    std::memcpy(FFT_FRAMES, data + 4 + 4 * int64_t{count}, static_cast<size_t>(count * FRAME_BYTES));
    FFT_FRAME_COUNT = count;
    return true;
}

void fft_track_load(const DatName& name) {
    uint8_t* data = nullptr;
    int32_t length = file_read_all(name, &data);
    if (length < 0 || !data) {
        logf("error loading fft_data: %s", name.c_str());
        fft_track_empty();
        return;
    }
    if (!fft_track_parse(data, length))
        log("error loading fft_data: %s: its frame count does not fit the file", name.c_str());
    std::free(data);
}

// With times 0, 40 and 80, show time 40 gives 1, 41 gives 2 and 100 gives 2. The scan stops at the
// first match, so it relies on ascending times.
int32_t fft_track_index(int32_t show_time) {
    int32_t count = FFT_FRAME_COUNT;
    if (count <= 0 || show_time <= FFT_TIMES[0]) return 0;
    for (int32_t i = 1; i < count; ++i)
        if (FFT_TIMES[i] >= show_time) return i;
    return count - 1;
}

float* sound_fft_frame() {
    // Without a buffer, this makes the empty track and also sets the index to 0. Otherwise the
    // index is used unchecked, so whoever sets it must keep it within the frames.
    if (!FFT_FRAMES) fft_track_empty();
    return FFT_FRAMES + int64_t{FFT_FRAME_INDEX} * FFT_BINS;
}

} // namespace tv
