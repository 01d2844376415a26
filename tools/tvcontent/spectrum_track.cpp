// The sound-analysis track: the spectrum the engine would take of the live sound, at every 40 ms of
// the music, computed with the engine's own transform.
#include <cstring>

#include "os/spectrum.h"
#include "tvcontent.h"

namespace tv {

namespace {

constexpr int32_t TRACK_BINS = 256;

void put_i32(std::string& out, size_t at, int32_t v) {
    std::memcpy(&out[at], &v, 4); // the file is little-endian, as this machine is
}

} // namespace

std::string fft_track_build(const std::vector<int16_t>& stereo) {
    int64_t frames = int64_t(stereo.size() / 2);
    int64_t music_ms = frames * 1000 / MUSIC_RATE;
    int32_t count = int32_t(music_ms / TRACK_STEP_MS + 1 + TRACK_SPARE_FRAMES);
    std::string out(4 + size_t(count) * (4 + TRACK_BINS * 4), '\0');
    put_i32(out, 0, count);
    int16_t window[SPECTRUM_SAMPLES];
    float spectrum[SPECTRUM_BINS];
    for (int32_t k = 0; k < count; ++k) {
        int32_t time = k * TRACK_STEP_MS;
        put_i32(out, 4 + size_t(k) * 4, time);
        // The newest 1024 samples at that time, the channels averaged, as the live spectrum takes them.
        int64_t end = int64_t(time) * MUSIC_RATE / 1000;
        for (int n = 0; n < SPECTRUM_SAMPLES; ++n) {
            int64_t i = end - SPECTRUM_SAMPLES + n;
            window[n] = i >= 0 && i < frames
                            ? int16_t((int32_t(stereo[size_t(i) * 2]) + stereo[size_t(i) * 2 + 1]) / 2)
                            : int16_t(0);
        }
        spectrum_1024_s16(window, spectrum);
        std::memcpy(&out[4 + size_t(count) * 4 + size_t(k) * TRACK_BINS * 4], spectrum, TRACK_BINS * 4);
    }
    return out;
}

} // namespace tv
