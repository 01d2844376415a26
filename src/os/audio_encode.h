// Encoding interleaved 16-bit sound into a file through libavformat and libavcodec.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

struct AudioEncodeSpec {
    const char* encoder; // libavcodec encoder name: "libmp3lame" (into an MP3), "pcm_s16le" (into a WAV)
    int32_t rate;        // samples per second
    int32_t channels;    // 1 or 2
    int32_t bit_rate;    // bits per second, for the compressing encoders
    int32_t effort;      // compression level (LAME: 0 slowest and best .. 9 fastest); -1 the default
};

// Writes frames x channels interleaved samples to path, in the container its extension names. The
// output carries no version or time stamps of the libraries, so the same samples give the same
// bytes. False with a reason in error when the encoder or the file cannot be had.
bool audio_encode_file(const char* path, const AudioEncodeSpec& spec, const int16_t* samples, int64_t frames,
                       std::string* error);

} // namespace tv
