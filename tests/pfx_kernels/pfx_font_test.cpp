#include <gtest/gtest.h>

#include <vector>

#include "pfx_fixture.h"
#include "pfx_kernels/pfx_font.h"

namespace tv::test {
namespace {

struct FontCase {
    const char* name;
    int cw, ch;
    void (*luma)(uint32_t*, const uint8_t*, const uint8_t*);
    void (*rgb)(uint32_t*, const uint8_t*, const uint8_t*);
};
const FontCase FONTS[] = {{"16x16", 16, 16, pfx_font16_luma, pfx_font16_rgb},
                          {"8x8", 8, 8, pfx_font8_luma, pfx_font8_rgb},
                          {"8x16", 8, 16, pfx_font8x16_luma, pfx_font8x16_rgb}};

// A two-glyph font: glyph 0 without ink for brightness below 128, glyph 1 for the rest, whose row i has
// the bits of i + 1 in its last byte, so that bit order and row order show.
struct TwoGlyphFont {
    std::vector<uint8_t> glyphs, map;
    int bytes;
    TwoGlyphFont(int cw, int ch) : glyphs(size_t(2 * ch * (cw / 8)), 0), map(256), bytes(cw / 8) {
        for (int i = 0; i < ch; ++i) {
            glyphs[(ch + i) * bytes + bytes - 1] = uint8_t(i + 1);
            if (bytes == 2) glyphs[(ch + i) * bytes] = 0x80;
        }
        for (int k = 0; k < 256; ++k) map[k] = k >= 128;
    }
    bool ink(int ch, int glyph, int i, int j) const {
        if (glyph == 0) return false;
        const uint8_t* row = &glyphs[(glyph * ch + i) * bytes];
        const uint32_t bits = bytes == 2 ? uint32_t(row[0]) << 8 | row[1] : row[0];
        return bits >> (bytes * 8 - 1 - j) & 1;
    }
};

TEST(PfxFont, CellsTakeTheGlyphOfTheirBrightness) {
    for (const FontCase& c : FONTS)
        for (bool rgb_form : {false, true}) {
            // 168 x 125 leaves columns at the right and rows at the bottom outside every cell.
            const int w = 168, h = 125;
            KernelFrames f(w, h);
            const TwoGlyphFont font(c.cw, c.ch);
            // Cell columns alternate dark, bright and mixed flat colours; the fourth byte is 0x33.
            const uint32_t colours[3] = {0x33102030u, 0x33C8B4A0u, 0x33F01090u};
            f.fill([&](int x, int y) { return colours[(x / c.cw + y / c.ch) % 3]; });
            const std::vector<uint32_t> src = f.copy();
            (rgb_form ? c.rgb : c.luma)(f.frame, font.glyphs.data(), font.map.data());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint32_t s = src[y * w + x];
                    uint32_t want = s;
                    if (x < w / c.cw * c.cw && y < h / c.ch * c.ch) {
                        const int i = y % c.ch, j = x % c.cw;
                        if (!rgb_form) {
                            const int g = font.map[(byte_of(s, 0) + byte_of(s, 1) + byte_of(s, 2)) / 3];
                            want = font.ink(c.ch, g, i, j) ? (s & 0x00FFFFFFu) : 0;
                        } else {
                            want = s & 0xFF000000u;
                            for (int b = 0; b < 3; ++b)
                                if (font.ink(c.ch, font.map[byte_of(s, b)], i, j))
                                    want = with_byte(want, b, byte_of(s, b));
                        }
                    }
                    ASSERT_EQ(f.at(x, y), want) << c.name << " rgb " << rgb_form << " " << x << "," << y;
                }
        }
}

TEST(PfxFont, MeansComeFromTheWholeCell) {
    for (const FontCase& c : FONTS) {
        KernelFrames f(160, 128);
        // Half the cell's pixels at 250, half at 0 in every byte: mean 125, the empty glyph.
        f.fill([](int x, int) { return x % 2 ? 0x00FAFAFAu : 0u; });
        std::vector<uint8_t> glyphs(size_t(2 * c.ch * (c.cw / 8)), 0xFF), map(256, 1);
        map[125] = 0;
        c.luma(f.frame, glyphs.data(), map.data());
        EXPECT_EQ(f.count_of(0x007D7D7Du), f.pixels()) << c.name; // glyph 0 is full here
        KernelFrames g(160, 128);
        g.fill_flat(0);
        c.rgb(g.frame, glyphs.data(), map.data());
        EXPECT_EQ(g.count_of(0), g.pixels()) << c.name;
    }
}

} // namespace
} // namespace tv::test
