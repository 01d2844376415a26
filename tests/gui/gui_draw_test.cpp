/*
 * Draws rectangles, lines, patterns and pictures on the fixture's in-memory surface and checks the
 * result pixel by pixel. Pixels are read back through at() and the reported areas through dirty();
 * the expected values come from a picture in characters, from the pattern bank or from a slow blit
 * that treats every pixel by itself. The surface and the dirty list keep what earlier calls left,
 * so a case that counts pixels or rectangles clears them first. The last test covers the pointer's
 * hit test and the limits of the cursor position.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/random.h"
#include "gfx/picture_ops.h"
#include "gui/gui_draw.h"
#include "gui_fixture.h"

namespace tv {
namespace {

using test::GuiTest;

const uint8_t WHITE[3] = {255, 255, 255};
// The bytes run red, green, blue, and this one reads back from the surface as 0xFF0000.
const uint8_t RED[3] = {255, 0, 0};

TEST_F(GuiTest, FillRectIsAllOrNothingInsideTheSurface) {
    // The right and bottom edges have to stay below 1024 and 768, not just reach them: x 1014 with
    // width 10 ends at 1024 and draws nothing, x 1013 ends at 1023 and is drawn. A rectangle that
    // does not fit is dropped whole, not clipped.
    struct Case {
        int32_t x, y, w, h;
        bool drawn;
    } cases[] = {
        {0, 0, 1024, 768, false}, {0, 0, 1023, 767, true},   {-1, 0, 10, 10, false}, {0, -1, 10, 10, false},
        {1014, 0, 10, 10, false}, {1013, 757, 10, 10, true}, {5, 5, 0, 4, false},
    };
    for (const Case& c : cases) {
        clear_surface();
        DIRTY_COUNT = 0;
        gui_fill_rect(c.x, c.y, c.w, c.h, WHITE);
        const bool any = std::any_of(surface.begin(), surface.end(), [](uint32_t p) { return p != 0; });
        EXPECT_EQ(any, c.drawn) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        if (c.drawn) {
            EXPECT_EQ(at(c.x, c.y), 0xFFFFFFu);
            EXPECT_EQ(at(c.x + c.w - 1, c.y + c.h - 1), 0xFFFFFFu);
            if (c.x + c.w < 1024) EXPECT_EQ(at(c.x + c.w, c.y), 0u);
            ASSERT_EQ(DIRTY_COUNT, 1);
            EXPECT_EQ(dirty()[0].w, c.w);
        }
    }
    // 1023 x 767 at the corner leaves the last column and row.
    EXPECT_EQ(at(1023, 0), 0u);
    EXPECT_EQ(at(0, 767), 0u);
}

TEST_F(GuiTest, LinesAndRectanglesMatchTheirReferencePictures) {
    // A shallow line steps along x in 16.16 fixed point, a steep one along y; swapped endpoints
    // give the same pixels.
    gui_line(2, 1, 9, 3, WHITE);
    // Steep, so it takes one pixel a row from its upper end: x runs 14, 13.6, 13.2, 12.8, 12.4, 12
    // and is truncated to 14, 13, 13, 12, 12, 12.
    gui_line(12, 5, 14, 0, RED);
    gui_rect(0, 6, 5, 3, WHITE);
    // A pixel at every third column, both ends included: 6, 9, 12 and 15.
    gui_dotted_line(6, 7, 15, 7, 3, RED);
    // The minor coordinate is truncated, so the shallow line's last pixel stays on row 2.
    expect_picture(0, 0,
                   {
                       "..............r.",
                       "..####.......r..",
                       "......####...r..",
                       "............r...",
                       "............r...",
                       "............r...",
                       "#####...........",
                       "#...#.r..r..r..r",
                       "#####...........",
                   },
                   {{'.', 0}, {'#', 0xFFFFFFu}, {'r', 0xFF0000u}});
}

TEST_F(GuiTest, LineEndsSwappedDrawTheSamePixelsAndReportTheirBox) {
    // The first four cases are two lines, each followed by its swapped twin. The last two, a
    // single point and a diagonal, are not a pair.
    struct Case {
        int32_t x0, y0, x1, y1;
    } cases[] = {{3, 4, 40, 9}, {40, 9, 3, 4}, {10, 2, 4, 30}, {4, 30, 10, 2}, {7, 7, 7, 7}, {0, 0, 20, 20}};
    std::vector<uint32_t> first;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        clear_surface();
        DIRTY_COUNT = 0;
        gui_line(c.x0, c.y0, c.x1, c.y1, WHITE);
        // A line has one pixel for each step along its longer axis plus the first: (3,4) to (40,9)
        // gives 37 + 1 = 38.
        const int32_t n = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
        EXPECT_EQ(std::count(surface.begin(), surface.end(), 0xFFFFFFu), n + 1) << i;
        ASSERT_EQ(DIRTY_COUNT, 1) << i;
        EXPECT_EQ(dirty()[0].x, std::min(c.x0, c.x1));
        EXPECT_EQ(dirty()[0].y, std::min(c.y0, c.y1));
        EXPECT_EQ(dirty()[0].w, std::abs(c.x1 - c.x0) + 1);
        EXPECT_EQ(dirty()[0].h, std::abs(c.y1 - c.y0) + 1);
        // Even cases store their surface and the odd one after it is compared. The limit of 4
        // leaves out case 5, which is a different line from case 4.
        if (i % 2 == 0)
            first = surface;
        else if (i < 4)
            EXPECT_TRUE(first == surface) << "case " << i << " differs from its swapped twin";
    }
}

TEST_F(GuiTest, LinesAndPatternsOffTheSurfaceKeepToIt) {
    // Both would write past the surface without the clip.
    gui_line(-50, 700, 1100, 800, WHITE);
    gui_line(1000, -20, 1030, 780, WHITE);
    gui_fill_pattern(1010, 760, 64, 64, 3);
    gui_fill_pattern(-8, -8, 16, 16, 1);
    gui_pattern_frame(1000, 740, 100, 100, 12);
    const uint32_t* bank = GUI_PATTERNS.pixels32();
    // The bank holds its 16 x 16 tiles side by side, so pattern 3 starts at column 48. Pixel
    // (1023, 766) takes row 766 % 16 = 14 and column 48 + 15 = 63.
    EXPECT_EQ(at(1023, 766), bank[(766 % 16) * GUI_PATTERNS.width + 3 * 16 + 1023 % 16]);
    EXPECT_NE(at(1023, 766), 0u);
    // Although the fill began at (-8, -8), pixel (1, 0) shows row 0, column 1 of tile 1: clipping
    // does not shift the pattern.
    EXPECT_EQ(at(1, 0), bank[16 + 1]);
    // The reported rectangles have to be clipped like the pixels; the fill at x 1010 with width 64
    // would otherwise reach 1074.
    for (const DirtyRect& r : dirty()) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, 1024);
        EXPECT_LE(r.y + r.h, 768);
    }
}

TEST_F(GuiTest, PatternTilesAreAnchoredToTheSurfaceAndZeroIsTransparent) {
    // A background other than black tells a skipped zero pixel from one drawn as black.
    clear_surface(0x123456);
    gui_fill_pattern(5, 3, 40, 20, 2);
    const uint32_t* bank = GUI_PATTERNS.pixels32();
    for (int32_t y = 3; y < 23; ++y)
        for (int32_t x = 5; x < 45; ++x) {
            // Tile 2 starts at column 32, and the remainders are taken from the surface position,
            // not from the rectangle's corner: (5, 3) reads row 3, column 37.
            const uint32_t b = bank[(y % 16) * GUI_PATTERNS.width + 32 + x % 16];
            ASSERT_EQ(at(x, y), b ? b : 0x123456u) << x << "," << y;
        }
    EXPECT_EQ(at(4, 3), 0x123456u);
}

// The reference of every blit: each pixel by itself, with the clip and source checks spelled out.
void naive_blit(std::vector<uint32_t>& s, int32_t x, int32_t y, int32_t w, int32_t h, const Picture& pic,
                int32_t sx, int32_t sy) {
    // A size of -1 stands for the picture's own size, even with a source offset; the source check
    // below then cuts what runs past the picture. Zero and other negative sizes never enter the
    // loops.
    if (w == -1) w = pic.width;
    if (h == -1) h = pic.height;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            // Target and source advance together, so a pixel clipped at the left also uses up its
            // source column.
            const int32_t dx = x + i, dy = y + j, px = sx + i, py = sy + j;
            if (dx < 0 || dy < 0 || dx >= 1024 || dy >= 768) continue;
            if (px < 0 || py < 0 || px >= pic.width || py >= pic.height) continue;
            // The top byte of a picture pixel does not reach the surface.
            s[size_t(dy) * 1024 + dx] = pic.pixels32()[py * pic.width + px] & 0xFFFFFF;
        }
}

TEST_F(GuiTest, BlitClipsLikeTheNaiveReference) {
    Picture pic{};
    gfx_pic_alloc(&pic, 64, 24);
    // The unsigned product wraps and the shift leaves 24 bits of colour. The top byte is set to
    // 0xFF so that a blit which forgot to mask it would differ from the reference.
    for (int32_t i = 0; i < 64 * 24; ++i) pic.pixels32()[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    // A fixed seed repeats the same 300 cases on every run, so a failure can be reproduced.
    rand_seed(7);
    std::vector<uint32_t> want(surface.size());
    for (int k = 0; k < 300; ++k) {
        const int32_t x = rand_next() % 1200 - 100, y = rand_next() % 900 - 80;
        // The subtraction lets sizes come out as zero or negative, the special -1 among them.
        const int32_t w = rand_next() % 90 - 5, h = rand_next() % 40 - 5;
        const int32_t sx = rand_next() % 80 - 8, sy = rand_next() % 30 - 4;
        clear_surface();
        std::fill(want.begin(), want.end(), 0);
        gui_blit(x, y, w, h, &pic, sx, sy);
        naive_blit(want, x, y, w, h, pic, sx, sy);
        ASSERT_TRUE(want == surface) << x << "," << y << " " << w << "x" << h << " from " << sx << "," << sy;
    }
    // The edge case: 64 x 24 at x = -10 shows its columns 10..63 at 0..53.
    clear_surface();
    gui_blit(-10, 0, -1, -1, &pic, 0, 0);
    EXPECT_EQ(at(0, 0), pic.pixels32()[10] & 0xFFFFFF);
    EXPECT_EQ(at(53, 23), pic.pixels32()[23 * 64 + 63] & 0xFFFFFF);
    EXPECT_EQ(at(54, 0), 0u);
    gfx_pic_free(&pic);
}

TEST_F(GuiTest, EightBitBlitsTintRecolourAndKey) {
    Picture grey{}, colour{};
    gfx_pic_alloc8(&grey, 4, 1);
    const uint8_t values[4] = {0, 1, 128, 255};
    std::copy(values, values + 4, grey.pixels);
    // Each grey value scales the tint as colour * value / 255, so 128 turns a red of 255 into 128,
    // or 0x80.
    gui_blit8_tint(0, 0, -1, -1, &grey, 0, 0, RED);
    EXPECT_EQ(at(2, 0), 0x800000u);
    EXPECT_EQ(at(3, 0), 0xFF0000u);
    const uint8_t mix[3] = {100, 200, 50};
    gui_blit8_tint(0, 1, -1, -1, &grey, 0, 0, mix);
    // With integer division the channels become 50, 100 and 25.
    EXPECT_EQ(at(2, 1), (100u * 128 / 255) << 16 | (200u * 128 / 255) << 8 | (50u * 128 / 255));
    clear_surface(0x0000AA);
    // The two numbers before the colour are the index left transparent and the index painted in
    // that colour; other values stay grey, as 128 does with 0x808080.
    gui_blit8_recolour(0, 0, -1, -1, &grey, 0, 0, 0, 1, RED);
    EXPECT_EQ(at(0, 0), 0x0000AAu); // transparent index
    EXPECT_EQ(at(1, 0), 0xFF0000u); // the colour index
    EXPECT_EQ(at(2, 0), 0x808080u);
    clear_surface(0x0000AA);
    // Here only the value 128 is skipped and keeps the background.
    gui_blit8_key(0, 0, 4, 1, &grey, 0, 0, 128);
    EXPECT_EQ(at(1, 0), 0x010101u);
    EXPECT_EQ(at(2, 0), 0x0000AAu);
    gui_blit8(0, 2, -1, -1, &grey, 0, 0);
    EXPECT_EQ(at(3, 2), 0xFFFFFFu);
    // The key is skipped only with a full alpha byte.
    gfx_pic_alloc(&colour, 2, 1);
    colour.pixels32()[0] = 0xFF00FF00u;
    colour.pixels32()[1] = 0x0000FF00u;
    clear_surface(0x0000AA);
    gui_blit_key(0, 0, -1, -1, &colour, 0, 0, 0x00FF00);
    EXPECT_EQ(at(0, 0), 0x0000AAu);
    EXPECT_EQ(at(1, 0), 0x00FF00u);
    // The wrong kind, a missing picture and kind 0 draw nothing.
    clear_surface();
    gui_blit8(0, 0, -1, -1, &colour, 0, 0);
    gui_blit(0, 0, -1, -1, nullptr, 0, 0);
    Picture none{};
    gui_draw_picture(0, 0, &none);
    EXPECT_TRUE(std::all_of(surface.begin(), surface.end(), [](uint32_t p) { return p == 0; }));
    gfx_pic_free(&grey);
    gfx_pic_free(&colour);
}

TEST_F(GuiTest, PointerTestIsInclusiveAndRelative) {
    GUI_MOUSE.x = 10;
    GUI_MOUSE.y = 5;
    // The arguments are two corners, not a corner and a size, and both belong to the rectangle, so
    // this one is a single pixel and still hits.
    EXPECT_EQ(gui_mouse_in_rect(10, 5, 10, 5), 1);
    EXPECT_EQ(gui_mouse_in_rect(0, 0, 9, 9), 0);
    EXPECT_EQ(gui_mouse_in_rect(0, 6, 20, 9), 0);
    // Positions outside are pulled to the nearest edge, here column 0 and the last row, 767.
    gui_set_cursor(-5, 5000);
    EXPECT_EQ(GUI.cursor_x, 0);
    EXPECT_EQ(GUI.cursor_y, 767);
}

} // namespace
} // namespace tv
