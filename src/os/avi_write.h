// Writing AVI clips through libavformat and libavcodec: frames drawn by the caller, stored raw
// (32-bit) or as motion JPEG, with an optional short sound track.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

struct AviWriteSpec {
    int32_t width = 16;
    int32_t height = 8;
    int32_t rate = 25; // frames per second = rate / scale
    int32_t scale = 1;
    int32_t frames = 1;
    const char* encoder = "rawvideo"; // or "mjpeg"
    // Motion JPEG: the quantiser 1 (best) .. 31, and full-resolution colour instead of half.
    int32_t quality = 2;
    bool full_chroma = false;
    // A tone track (440 Hz, 16-bit PCM mono) of this many seconds after the frames; 0 for none.
    double tone_seconds = 0;
    // Draws frame n as width x height pixels 0x00RRGGBB, rows top-down.
    void (*draw)(void* user, int32_t frame, uint32_t* pixels) = nullptr;
    void* user = nullptr;
};

// Writes the clip to path; false with the reason in error (when given) when the encoder or the file
// cannot be had. A spec without frames or drawing writes a clip without a video stream.
bool avi_write_file(const char* path, const AviWriteSpec& spec, std::string* error = nullptr);

} // namespace tv
