// A canvas of 0xAARRGGBB pixels for the GUI's drawings: points, boxes, frames, discs and text in the
// cell font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// Colour values go unblended into a row-major pixel array, and the drawing methods all end in
// set(), which drops points outside the canvas, so a shape may hang over an edge. That test uses w
// and h alone, so px must keep w * h entries.
struct GuiCanvas {
    int w, h;
    std::vector<uint32_t> px;
    GuiCanvas(int width, int height, uint32_t fill = 0xFF000000u)
        : w(width), h(height), px(size_t(width) * height, fill) {}
    void set(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    void fill(int x, int y, int fw, int fh, uint32_t c) {
        for (int j = y; j < y + fh; ++j)
            for (int i = x; i < x + fw; ++i) set(i, j, c);
    }
    void frame(int x, int y, int fw, int fh, uint32_t c) {
        fill(x, y, fw, 1, c);
        fill(x, y + fh - 1, fw, 1, c);
        fill(x, y, 1, fh, c);
        fill(x + fw - 1, y, 1, fh, c);
    }
    void text(const std::string& font, int x, int y, const char* t, uint32_t c) {
        for (int k = 0; t[k]; ++k)
            for (int r = 0; r < 8; ++r) {
                // Eight bytes per character, indexed by its code, top row first and leftmost pixel
                // in the high bit: 'A' (65) starts at byte 520. font must reach the highest code
                // in t.
                const uint8_t bits = uint8_t(font[size_t(uint8_t(t[k])) * 8 + r]);
                for (int b = 0; b < 8; ++b)
                    if (bits & (0x80 >> b)) set(x + k * 8 + b, y + r, c);
            }
    }
    void disc(int cx, int cy, int r, uint32_t c) {
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i)
                if (i * i + j * j <= r * r) set(cx + i, cy + j, c);
    }
};

} // namespace tv
