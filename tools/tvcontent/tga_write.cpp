// Uncompressed TGA writers for the generated pictures (the library's own writer makes 24-bit files only).
#include <cstring>

#include "tvcontent.h"

namespace tv {

namespace {

// The 18-byte header: no ID field, no colour map, origin at the bottom left.
std::string tga_header(uint8_t type, int32_t width, int32_t height, uint8_t depth, uint8_t alpha_bits) {
    std::string h(18, '\0');
    h[2] = char(type);
    h[12] = char(width & 0xFF);
    h[13] = char(width >> 8);
    h[14] = char(height & 0xFF);
    h[15] = char(height >> 8);
    h[16] = char(depth);
    h[17] = char(alpha_bits);
    return h;
}

} // namespace

std::string tga_encode_grey(const uint8_t* pixels, int32_t width, int32_t height) {
    std::string out = tga_header(3, width, height, 8, 0);
    size_t at = out.size();
    out.resize(at + size_t(width) * height);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(&out[at + size_t(height - 1 - y) * width], pixels + size_t(y) * width, size_t(width));
    return out;
}

namespace {
// True-colour rows of 3 (blue, green, red) or 4 (and alpha) bytes a pixel.
std::string tga_encode_colour(const uint32_t* pixels, int32_t width, int32_t height, int32_t bytes) {
    std::string out = tga_header(2, width, height, uint8_t(8 * bytes), bytes == 4 ? 8 : 0);
    size_t at = out.size();
    out.resize(at + size_t(width) * height * bytes);
    for (int32_t y = 0; y < height; ++y) {
        char* row = &out[at + size_t(height - 1 - y) * width * bytes];
        for (int32_t x = 0; x < width; ++x) {
            uint32_t p = pixels[size_t(y) * width + x];
            for (int k = 0; k < bytes; ++k) row[bytes * x + k] = char((p >> (8 * k)) & 0xFF);
        }
    }
    return out;
}
} // namespace

std::string tga_encode_rgba(const uint32_t* pixels, int32_t width, int32_t height) {
    return tga_encode_colour(pixels, width, height, 4);
}

std::string tga_encode_rgb(const uint32_t* pixels, int32_t width, int32_t height) {
    return tga_encode_colour(pixels, width, height, 3);
}

} // namespace tv
