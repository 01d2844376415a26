// Animated GIF writing for the generated content. The image data is LZW-coded with literal codes
// only and a clear code after every twelve, so the code width never grows: every decoder reads it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tvcontent.h"

namespace tv {

namespace {

constexpr int32_t MIN_CODE_SIZE = 4; // 16 colours
constexpr int32_t CODE_WIDTH = MIN_CODE_SIZE + 1;
constexpr int32_t CLEAR = 1 << MIN_CODE_SIZE, END = CLEAR + 1;
constexpr int32_t CODES_PER_CLEAR = 12;

void put16(std::string& out, int32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

// The frame's indices as sub-blocks of LZW codes.
std::string lzw_blocks(const std::vector<uint8_t>& indices) {
    std::string codes;
    uint32_t bits = 0;
    int32_t count = 0;
    auto put = [&](int32_t code) {
        bits |= uint32_t(code) << count;
        count += CODE_WIDTH;
        while (count >= 8) {
            codes += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % CODES_PER_CLEAR == 0) put(CLEAR);
        put(indices[i] & 0x0F);
    }
    put(END);
    if (count > 0) codes += char(bits & 0xFF);
    std::string out;
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - at);
        out += char(n);
        out.append(codes, at, n);
    }
    out += '\0';
    return out;
}

} // namespace

std::string gif_encode(int32_t width, int32_t height, const uint32_t palette[16],
                       const std::vector<std::vector<uint8_t>>& frames, int32_t delay) {
    std::string out = "GIF89a";
    put16(out, width);
    put16(out, height);
    out += char(0x80 | 0x70 | (MIN_CODE_SIZE - 1)); // a global table of 16 colours
    out += '\0';                                    // background colour
    out += '\0';                                    // no aspect ratio
    for (int i = 0; i < 16; ++i) {
        out += char((palette[i] >> 16) & 0xFF);
        out += char((palette[i] >> 8) & 0xFF);
        out += char(palette[i] & 0xFF);
    }
    // Loop for ever.
    out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const std::vector<uint8_t>& frame : frames) {
        out += std::string("\x21\xF9\x04\x04", 4); // graphic control: keep the frame, no transparency
        put16(out, delay);
        out += std::string("\x00\x00", 2);
        out += ',';
        put16(out, 0);
        put16(out, 0);
        put16(out, width);
        put16(out, height);
        out += '\0';
        out += char(MIN_CODE_SIZE);
        out += lzw_blocks(frame);
    }
    out += ';';
    return out;
}

} // namespace tv
