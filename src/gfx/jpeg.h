// JPEG pictures through libjpeg: grey files give 8-bit pictures, colour files 32-bit ones.
#pragma once

#include <atomic>
#include <cstdint>

#include "gfx/picture.h"

namespace tv {

// Pictures of more pixels than this are refused with a log line before anything is decoded.
#ifdef TV_FUZZING
constexpr int64_t JPEG_MAX_PIXELS = int64_t{1} << 16;
#else
constexpr int64_t JPEG_MAX_PIXELS = int64_t{1} << 26;
#endif

// Shows a decoder message in a box titled "JPEG Error"; installed by the window layer while a display
// exists. It is called only while the engine runs (never during loading, where a box would block).
using JpegBoxSink = void (*)(const char* title, const char* text);
extern std::atomic<JpegBoxSink> JPEG_BOX_SINK;

// offset 0: the file from its start; else the JPEG data begins offset bytes before the file's end.
// 0 on success, -1 on failure (the picture is then left as it was). The pixels come from a plain
// allocation (released with std::free).
int jpeg_load(const char* path, uint32_t offset, Picture* picture);

} // namespace tv
