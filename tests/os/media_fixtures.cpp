/*
 * Makes the tests' media files through the audio and AVI writers and gives them a temporary
 * folder. write_avi hands avi_write_file a callback that fills frames from avi_fixture_pixel, the
 * same function the raw clip test compares against, so both sides follow one colour rule.
 */
#include "os/media_fixtures.h"

#include "os/audio_encode.h"
#include "os/avi_write.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tv::test {

bool write_tone_file(const std::string& path, const char* encoder, double seconds, int32_t rate,
                     int32_t channels, double tone_hz, double amplitude) {
    // Through the engine's own encoder, which the default show's music is written with.
    int64_t frames = std::llround(seconds * rate);
    // Channels are interleaved and get the same value; 0.25 s at 44100 Hz is 11025 frames, or
    // 22050 samples in stereo.
    std::vector<int16_t> samples(size_t(frames) * size_t(channels));
    for (int64_t i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        int16_t v = int16_t(std::lround(amplitude * 32767.0 * std::sin(2 * M_PI * tone_hz * t)));
        for (int32_t k = 0; k < channels; ++k) samples[size_t(i) * size_t(channels) + size_t(k)] = v;
    }
    AudioEncodeSpec spec{encoder, rate, channels, 128000, -1};
    std::string error;
    return audio_encode_file(path.c_str(), spec, samples.data(), frames, &error);
}

uint32_t avi_fixture_pixel(const AviFixture& f, int32_t frame, int32_t x, int32_t y) {
    uint32_t c = f.colours[size_t(frame)];
    // Raw frames tag each pixel with its place: 0x102030 at (3, 2) becomes 0x102030 ^ 35 =
    // 0x102013. In a 16 by 8 frame the 128 tags all differ, so a flipped row or shifted column
    // shows.
    if (std::string(f.encoder) == "rawvideo") c ^= uint32_t(x + 16 * y);
    return c & 0xFFFFFF;
}

bool write_avi(const std::string& path, const AviFixture& f) {
    AviWriteSpec spec;
    spec.width = f.width;
    spec.height = f.height;
    spec.rate = f.rate;
    spec.scale = f.scale;
    spec.encoder = f.encoder;
    spec.quality = 1;
    spec.full_chroma = true;
    spec.tone_seconds = f.with_audio ? 0.2 : 0.0;
    if (f.with_video) {
        spec.frames = int32_t(f.colours.size());
        // The callback casts this back to const and only reads it.
        spec.user = const_cast<AviFixture*>(&f);
        spec.draw = [](void* user, int32_t frame, uint32_t* pixels) {
            const AviFixture& fx = *static_cast<const AviFixture*>(user);
            for (int32_t y = 0; y < fx.height; ++y)
                for (int32_t x = 0; x < fx.width; ++x)
                    pixels[size_t(y) * size_t(fx.width) + size_t(x)] = avi_fixture_pixel(fx, frame, x, y);
        };
    }
    std::string error;
    return avi_write_file(path.c_str(), spec, &error);
}

TempDir::TempDir() {
    // mkdtemp fills in the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/tv_test_XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made ? made : "/tmp";
}

TempDir::~TempDir() {
    std::error_code ignored;
    // When mkdtemp failed, path is the shared /tmp itself, which must not be removed.
    if (path != "/tmp") std::filesystem::remove_all(path, ignored);
}

} // namespace tv::test
