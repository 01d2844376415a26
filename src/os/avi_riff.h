// The stream headers of an AVI file, read from its RIFF header list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

constexpr uint32_t avi_fourcc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t AVI_STREAM_VIDEO = avi_fourcc('v', 'i', 'd', 's');

// What one stream header ("strh") and, for video, its format ("strf") say.
struct AviStreamHeader {
    uint32_t type;
    uint32_t handler;
    uint32_t scale;
    uint32_t rate;
    uint32_t start;
    uint32_t length;
    int16_t left, top, right, bottom; // the frame rectangle
    int32_t format_width;             // from the video format, 0 when absent
    int32_t format_height;            // its magnitude (the sign only tells the row order)
};

// Reads the header list of the file. False when it is not an AVI file or its header list is damaged.
bool avi_riff_read(const char* path, std::vector<AviStreamHeader>* streams);
// The same on a header list already in memory (the bytes after "LIST", size, "hdrl").
bool avi_riff_parse_hdrl(const uint8_t* data, size_t size, std::vector<AviStreamHeader>* streams);

} // namespace tv
