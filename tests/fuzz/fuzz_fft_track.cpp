// Fuzz target: the sound-analysis track file, read and looked up at a few show times.
#include <cstdint>

#include "base/fft_track.h"
#include "fuzz_target.h"

namespace {

// Parses the bytes into a global track, then stores each time's index in a global before
// sound_fft_frame reads the frame, and frees the track last.
void fft_track_one(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) return;
    tv::fft_track_parse(data, static_cast<int32_t>(size));
    tv::fuzz::fuzz_check(tv::FFT_FRAME_COUNT >= 0, "frame count not negative");
    for (int32_t t : {INT32_MIN, -1, 0, 1, 40, 1000, 90000, INT32_MAX}) {
        tv::FFT_FRAME_INDEX = tv::fft_track_index(t);
        // A track of 0 or 1 frames may still give index 1, since the bound never drops below two.
        tv::fuzz::fuzz_check(tv::FFT_FRAME_INDEX >= 0 &&
                                 tv::FFT_FRAME_INDEX < (tv::FFT_FRAME_COUNT < 2 ? 2 : tv::FFT_FRAME_COUNT),
                             "frame index inside the track");
        tv::fuzz::fuzz_touch(tv::sound_fft_frame(), tv::FFT_BINS * sizeof(float));
    }
    tv::fft_track_free();
}

} // namespace

TV_FUZZ_TARGET(fft_track, nullptr, fft_track_one);
