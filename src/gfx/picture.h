// The picture record used for every loaded image, texture, glyph bitmap, dot sprite and thumbnail.
#pragma once

#include <cstdint>

namespace tv {

enum PictureKind : uint8_t {
    PIC_NONE = 0, // never loaded
    PIC_8 = 1,    // one byte a pixel: grey level, palette index or mask value
    PIC_32 = 2,   // 32-bit pixels 0x00RRGGBB, as in a frame
};

struct Picture {
    uint8_t kind;
    int32_t width;
    int32_t height;
    uint8_t* pixels;         // width x height pixels, rows top-down; owned by the picture
    uint8_t* palette_planes; // 768 bytes or null: 256 blue, 256 green, 256 red values
    uint8_t* palette_rgb;    // 768 bytes or null: 256 entries of red, green, blue
    int32_t extra;

    uint32_t* pixels32() const { return reinterpret_cast<uint32_t*>(pixels); }
};

// A 3-byte colour record {red, green, blue}; written into a pixel as r x 65536 + g x 256 + b.
struct Rgb {
    uint8_t r, g, b;
};

inline uint32_t rgb_pixel(Rgb c) {
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

} // namespace tv
