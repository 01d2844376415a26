// The music file and its analysis track, both from the same samples.
#include <cstdio>
#include <vector>

#include "os/audio_encode.h"
#include "tvcontent.h"

namespace tv {

bool content_music(const std::string& pack, const std::string& out) {
    std::vector<int16_t> stereo;
    music_render(&stereo);
    std::string error;
    std::string path = out + "/quelb.mp3";
    AudioEncodeSpec spec{"libmp3lame", MUSIC_RATE, 2, 192000, 5};
    if (!audio_encode_file(path.c_str(), spec, stereo.data(), int64_t(stereo.size() / 2), &error)) {
        std::fprintf(stderr, "tvcontent: cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return content_write(pack, "fft_25.data", fft_track_build(stereo));
}

} // namespace tv
