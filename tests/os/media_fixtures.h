// Small media files written by the tests through libavformat and libavcodec.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv::test {

// A sine tone of the given frequency and amplitude (0..1), 16-bit samples at the given rate and
// channel count, written with the named encoder ("pcm_s16le" into a WAV, "libmp3lame" into an MP3).
bool write_tone_file(const std::string& path, const char* encoder, double seconds, int32_t rate,
                     int32_t channels, double tone_hz, double amplitude);

struct AviFixture {
    int32_t width = 16;
    int32_t height = 8;
    int32_t rate = 30000; // frames per second = rate / scale
    int32_t scale = 1001;
    const char* encoder = "rawvideo"; // or "mjpeg"
    std::vector<uint32_t> colours; // one 0x00RRGGBB colour per frame; pixel (x, y) gets colour ^ (x + 16 y)
                                   // for raw frames, the plain colour for MJPEG frames
    bool with_video = true;
    bool with_audio = false; // a short PCM track
};

// The pixel the fixture stores at (x, y) of a frame.
uint32_t avi_fixture_pixel(const AviFixture& f, int32_t frame, int32_t x, int32_t y);
bool write_avi(const std::string& path, const AviFixture& f);

// A temporary folder removed at the end of the test.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return path + "/" + name; }
};

} // namespace tv::test
