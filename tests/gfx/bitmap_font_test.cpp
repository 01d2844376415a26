#include <gtest/gtest.h>

#include <string>

#include "gfx/bitmap_font.h"
#include "gfx_fixture.h"

namespace tv {
namespace {

TEST(BitmapFont, TableLayouts) {
    struct Case {
        int font, advance, height, row_bytes, proportional, first, last, width_offset;
    };
    const Case cases[] = {{0, 6, 6, 1, 1, 0, 127, 768},
                          {1, 6, 6, 1, 0, 32, 127, 0},
                          {2, 8, 8, 1, 0, 0, 255, 0},
                          {3, 16, 16, 2, 0, 32, 127, 0}};
    for (const Case& c : cases) {
        const BitmapFont& f = BITMAP_FONTS[c.font];
        EXPECT_EQ(f.advance, c.advance);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(f.row_bytes, c.row_bytes);
        EXPECT_EQ(f.proportional, c.proportional);
        EXPECT_EQ(f.first, c.first);
        EXPECT_EQ(f.last, c.last);
        EXPECT_EQ(f.width_offset, c.width_offset);
    }
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&BITMAP_FONTS[1]) -
                  reinterpret_cast<const uint8_t*>(&BITMAP_FONTS[0]),
              8456);
}

TEST(BitmapFont, Measuring) {
    struct Case {
        int font;
        const char* text;
        int w, h;
    };
    const Case cases[] = {
        {1, "AB", 12, 6},
        {1, "AB\nC", 12, 12},
        {1, "", 0, 6},
        {1, "\n", 0, 12},
        {2, "abc", 24, 8},
        {3, "x\nyz", 32, 32},
        {0, "im", 4 + 6, 6},
        {0, " ", 3, 6},
        {1,
         "\x01"
         "A",
         12, 6},
        {2,
         "\xC8"
         "A",
         16, 8},
        {0, "\xFF", 6, 6},
    };
    for (const Case& c : cases) {
        int32_t w = -1, h = -1;
        font_measure(&w, &h, c.font, "%s", c.text);
        EXPECT_EQ(w, c.w) << c.font << " '" << c.text << "'";
        EXPECT_EQ(h, c.h) << c.font << " '" << c.text << "'";
    }
    int32_t w, h;
    font_measure(&w, &h, 1, "%d-%s", 42, "x");
    EXPECT_EQ(w, 4 * 6);
    font_measure(&w, &h, 7, "A"); // no such font
    EXPECT_EQ(w, 0);
    // font 0 advances by its width table, not by the cell
    for (int c = 33; c < 127; ++c) {
        EXPECT_GE(font_glyph_width(0, c), 2);
        EXPECT_LE(font_glyph_width(0, c), 6);
    }
}

TEST(BitmapFont, DrawingIntoFrames) {
    set_frame_size(160, 120);
    GuardedFrame f;
    FONT_INK = 0x00ABCDEFu;
    EXPECT_EQ(font_printf(f.px(), 10, 10, 2, "%c", 'A'), 1);
    // row 3 of the design is the bar of the A: columns 1..5 of the 8 x 8 cell
    for (int x = 11; x <= 15; ++x) EXPECT_EQ(f.at(x, 13), 0x00ABCDEFu);
    EXPECT_EQ(f.at(10, 13), 0u);
    EXPECT_EQ(f.at(16, 13), 0u);
    font_printf(f.px(), 40, 40, 3, "A");
    EXPECT_EQ(f.at(43, 47), 0x00ABCDEFu); // doubled: design (0, 3) covers columns 3, 4 and rows 7, 8
    EXPECT_EQ(f.at(44, 48), 0x00ABCDEFu);
    EXPECT_EQ(f.at(42, 47), 0u);
    // a line feed returns to x one font height down; outside characters advance the pen
    GuardedFrame g;
    font_printf(g.px(), 0, 0, 1, "\x01\nA");
    EXPECT_EQ(g.at(0, 6 + 4), 0x00ABCDEFu); // bottom-left of the A
    // drawing past the frame edges stays inside the frame
    GuardedFrame e;
    font_printf(e.px(), 155, 115, 3, "WWWW\nWW");
    EXPECT_TRUE(e.guards_intact());
    EXPECT_EQ(font_printf(e.px(), 0, 0, 2, "%s", std::string(400, 'x').c_str()), 255);
}

TEST(BitmapFont, DrawingIntoPictures) {
    Picture p{};
    gfx_pic_alloc8(&p, 12, 8);
    font_glyph_pic(&p, 0x1234, 7, 0, 'A' - 32, 1); // 7 + 6 > 12: nothing
    for (int i = 0; i < 96; ++i) ASSERT_EQ(p.pixels[i], 0);
    font_glyph_pic(&p, 0x1234, 6, 2, 'A' - 32, 1); // fits exactly
    EXPECT_EQ(p.pixels[(2 + 2) * 12 + 6], 0x34);   // design row 3 is 5-row row 2: the bar
    Picture q{};
    gfx_pic_alloc(&q, 16, 8);
    EXPECT_EQ(font_printf_pic(&q, 0x00FF00u, 0, 0, 1, "AA"), 2);
    EXPECT_EQ(q.pixels32()[2 * 16 + 0], 0x00FF00u);
    EXPECT_EQ(q.pixels32()[2 * 16 + 6], 0x00FF00u);
    gfx_pic_free(&p);
    gfx_pic_free(&q);
}

// A strip font of three segments (space 2 wide, '!' 3 wide, '"' 2 wide), glyphs 3 rows tall.
Picture strip_font() {
    Picture p = make_pic8(10, 4, [](int x, int y) {
        if (y == 0 && (x == 2 || x == 6 || x == 9)) return 127;
        if (y == 3 && x == 0) return 127;
        if (y < 3 && x >= 3 && x <= 5) return 255;
        if (y >= 1 && y < 3 && x >= 7 && x <= 8) return 255;
        return 0;
    });
    return p;
}

TEST(StripFont, SegmentsAdvanceAndLines) {
    set_frame_size(160, 120);
    Picture font = strip_font();
    GuardedFrame f;
    gfx_text_strip(f.px(), &font, 10, 20, " !", Rgb{1, 2, 3});
    EXPECT_EQ(f.at(12, 20), 0u);
    EXPECT_EQ(f.at(13, 20), 0x010203u); // after the space's 2 + 1 columns
    EXPECT_EQ(f.at(15, 22), 0x010203u);
    EXPECT_EQ(f.at(16, 22), 0u);
    EXPECT_EQ(f.at(13, 23), 0u);

    GuardedFrame g;
    gfx_text_strip(g.px(), &font, 10, 20, "!\r\n\"", Rgb{0, 0, 9});
    EXPECT_EQ(g.at(10, 20), 9u);
    EXPECT_EQ(g.at(10, 27), 9u); // two glyph heights down, row 1 of the segment
    EXPECT_EQ(g.at(10, 26), 0u);

    GuardedFrame h;
    gfx_text_strip(h.px(), &font, 10, 20, "#\x01!", Rgb{0, 0, 9}); // beyond the strip and below 32: skipped
    EXPECT_EQ(h.at(16, 20), 9u);
    EXPECT_EQ(h.at(15, 20), 0u);
    gfx_text_strip(h.px(), &font, 158, 118, "!!", Rgb{0, 0, 9});
    EXPECT_TRUE(h.guards_intact());
    gfx_pic_free(&font);
}

} // namespace
} // namespace tv
