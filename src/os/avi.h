// AVI files: the stream facts of the file's headers, and frames of a video stream decoded by index
// to 32-bit pixels (libavformat, libavcodec, libswscale).
//
// A frame comes as a 40-byte bitmap header (size 40, width, positive height, 1 plane, 32 bits,
// no compression, image size 0) followed by the rows bottom-up, 4 bytes a pixel: blue, green, red, 0.
#pragma once

#include <cstdint>

namespace tv {

struct AviFileHandle;
struct AviStreamHandle;
struct AviFrameReader;

constexpr int AVI_OK = 0;
constexpr int AVI_ERR_FILE = -2;   // missing file, or not an AVI file
constexpr int AVI_ERR_STREAM = -3; // no such stream
constexpr int AVI_ERR_INFO = -4;   // the stream's facts are unusable: zero time scale, impossible size

constexpr int32_t AVI_FRAME_SIZE_MAX = 8192; // larger frames are refused
constexpr uint32_t AVI_BITMAP_HEADER_SIZE = 40;

struct AviStreamFacts {
    uint32_t type;    // four characters, "vids" for video
    uint32_t handler; // four characters: the codec
    uint32_t scale;
    uint32_t rate; // frames per second = rate / scale
    uint32_t start;
    uint32_t length; // frames
    int32_t left, top, right, bottom;
};

int avifile_open(const char* path, AviFileHandle** file);
void avifile_release(AviFileHandle* file);
// The index-th stream of a type (AVI_STREAM_VIDEO for "vids").
int avifile_get_stream(AviFileHandle* file, uint32_t type, int32_t index, AviStreamHandle** stream);
void avistream_release(AviStreamHandle* stream);
int avistream_info(AviStreamHandle* stream, AviStreamFacts* facts);

// A frame reader for width x height 32-bit frames; null when the stream cannot be decoded.
AviFrameReader* avistream_frame_open(AviStreamHandle* stream, int32_t width, int32_t height);
// The frame at a position (counted like the stream's start and length); null past either end or
// when the frame does not decode. Valid until the next call on the reader. One thread at a time.
const uint8_t* avistream_frame_get(AviFrameReader* reader, int32_t position);
void avistream_frame_close(AviFrameReader* reader);

} // namespace tv
