// JPEG pictures through libjpeg: grey files give 8-bit pictures, colour files 32-bit ones.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/file_names.h"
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

// A picture of the show's files by its checked name: the pack entry, read in place, or else the
// loose file under dat/. 0 on success, -1 on failure (the picture is then left as it was). The pixels
// come from a plain allocation (released with std::free).
int jpeg_load(const DatName& name, Picture* picture);
// The reader on a path of the host, used as it is: offset 0 reads the file from its start; else the
// JPEG data begins offset bytes before the file's end.
int jpeg_load_path(const char* path, uint32_t offset, Picture* picture);

} // namespace tv
