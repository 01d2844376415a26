#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/show_time.h"
#include "gui/gui_cells.h"
#include "gui_fixture.h"

namespace tv {
namespace {

using test::GuiTest;

int32_t cell(int32_t x, int32_t y) {
    return y * CELLS.cols + x;
}

TEST_F(GuiTest, MarkupPrintsGlyphsColoursAndAttributes) {
    struct Case {
        const char* text;
        std::vector<uint8_t> glyphs;
        std::vector<uint8_t> colours;
    } cases[] = {
        {"#0a#AB", {'A', 'B'}, {0x0a, 0x0a}},
        {"~181~", {181}, {0}},
        {"~~", {'~'}, {0}},
        {"##", {'#'}, {0}},
        {"^^", {'^'}, {0}},
        {"a~12", {'a', 1, '1', '2'}, {0, 0, 0, 0}}, // no closing '~': glyph 1, then the text
        {"#F7#x#3#y", {'x', 'y'}, {0xF7, 0x03}},    // a one-digit group
        {"#87#row#00", {'r', 'o', 'w'}, {0x87, 0x87, 0x87}},
        {"#8x", {'x'}, {0x08}},              // no closing '#': only '#' and its hex digit
        {"^O09^o9", {0, 9, '9'}, {0, 0, 0}}, // digit mode
        {"^+a^zb", {'a', 'b'}, {0, 0}},      // an unknown '^' code is dropped
        {"~300~", {300 & 0xFF}, {0}},
    };
    for (const Case& c : cases) {
        gui_cells_clear(0, 0, 128, 1);
        gui_cells_print(0, 0, "%s", c.text);
        for (size_t i = 0; i < c.glyphs.size(); ++i) {
            EXPECT_EQ(CELLS.want_char[i], c.glyphs[i]) << c.text << " cell " << i;
            EXPECT_EQ(CELLS.want_colour[i], c.colours[i]) << c.text << " cell " << i;
        }
        EXPECT_EQ(CELLS.want_char[c.glyphs.size()], 255) << c.text << ": nothing after the text";
    }
    // Forced repaint and the transparent background live in the attributes.
    gui_cells_clear(0, 0, 128, 1);
    gui_cells_print(0, 0, "a^+b^0c^-^1d");
    EXPECT_EQ(CELLS.attr[0], 0);
    EXPECT_EQ(CELLS.attr[1], GUI_REDRAW_FRAMES);
    EXPECT_EQ(CELLS.attr[2], 0x80 | GUI_REDRAW_FRAMES);
    EXPECT_EQ(CELLS.attr[3], 0);
}

TEST_F(GuiTest, PrintingKeepsToTheGrid) {
    const std::string long_line(200, 'x');
    gui_cells_print(100, 3, "%s", long_line.c_str());
    EXPECT_EQ(CELLS.want_char[cell(99, 3)], 255);
    EXPECT_EQ(CELLS.want_char[cell(100, 3)], 'x');
    EXPECT_EQ(CELLS.want_char[cell(127, 3)], 'x');
    EXPECT_EQ(CELLS.want_char[cell(0, 4)], 255); // nothing wraps into the next row
    gui_cells_print(-3, 5, "abcdef");
    EXPECT_EQ(CELLS.want_char[cell(0, 5)], 'd');
    EXPECT_EQ(CELLS.want_char[cell(127, 4)], 255); // nothing before the row's start
    gui_cells_print(0, -1, "a");
    gui_cells_print(0, 96, "a");
    gui_cells_fill(120, 90, 50, 50, 'q', 1);
    gui_cells_clear(-10, -10, 5, 5);
    gui_cells_mark_dirty(127, 95, 10, 10);
    EXPECT_EQ(CELLS.want_char[cell(127, 95)], 'q');
    EXPECT_EQ(CELLS.shown_colour[cell(127, 95)], 255);
}

TEST_F(GuiTest, TextWidthAndUpperCase) {
    EXPECT_EQ(gui_text_width("#0a#~17~ab"), 3);
    EXPECT_EQ(gui_text_width("##~~"), 2);
    EXPECT_EQ(gui_text_width("#01#~162~~163~"), 2);
    EXPECT_EQ(gui_text_width(""), 0);
    char text[] = "page ~1~ 10x";
    gui_text_upper(text);
    EXPECT_STREQ(text, "PAGE ~1~ \x01\x0aX");
}

TEST_F(GuiTest, ChangedCellsRepaintOnTwoFramesThenNoMore) {
    gui_cells_print(0, 0, "#0a#AB");
    gui_cells_render(surface.data(), 4096);
    // Cell 'A' in colour 0x0a: foreground 0xF1C44B on black, one bit a pixel.
    const uint8_t* rows = CELLS.font + 'A' * 8;
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t b = 0; b < 8; ++b)
            ASSERT_EQ(at(b, r), (rows[r] & (0x80 >> b)) ? 0xF1C44Bu : 0u) << b << "," << r;
    EXPECT_EQ(CELLS.attr[0], 1);
    ASSERT_EQ(DIRTY_COUNT, 2); // the print's span, then the two repainted cells merged into one
    EXPECT_EQ(dirty()[1].x, 0);
    EXPECT_EQ(dirty()[1].w, 16);
    DIRTY_COUNT = 0;
    gui_cells_render(surface.data(), 4096);
    EXPECT_EQ(DIRTY_COUNT, 1);
    DIRTY_COUNT = 0;
    gui_cells_render(surface.data(), 4096);
    EXPECT_EQ(DIRTY_COUNT, 0);
    // The same text again changes nothing.
    gui_cells_print(0, 0, "#0a#AB");
    DIRTY_COUNT = 0;
    gui_cells_render(surface.data(), 4096);
    EXPECT_EQ(DIRTY_COUNT, 0);
    // Clearing stops the cells drawing but leaves their pixels.
    const uint32_t before = at(1, 1);
    gui_cells_clear(0, 0, 2, 1);
    gui_cells_render(surface.data(), 4096);
    gui_cells_render(surface.data(), 4096);
    EXPECT_EQ(at(1, 1), before);
}

TEST_F(GuiTest, TransparentCellsWriteOnlyTheirInk) {
    clear_surface(0x00AA00);
    gui_cells_print(0, 0, "^0#05#A");
    gui_cells_render(surface.data(), 4096);
    const uint8_t* rows = CELLS.font + 'A' * 8;
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t b = 0; b < 8; ++b) ASSERT_EQ(at(b, r), (rows[r] & (0x80 >> b)) ? 0xD0D0D0u : 0x00AA00u);
}

TEST_F(GuiTest, GlyphMasksBorderInSixDirectionsOnly) {
    // A glyph with one pixel at column 3, row 3: its mask has 255 at (4, 4).
    std::string font = test::gui_test_font();
    for (int r = 0; r < 8; ++r) font[200 * 8 + r] = r == 3 ? char(0x10) : 0;
    test::write_file("dat/tarvelin/gui/guidev4.fnt", font);
    gui_cells_init(1024, 768);
    const uint8_t* m = CELLS.masks[200].pixels;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m[4 * 10 + 4], 255);
    const int border[6][2] = {{5, 4}, {3, 4}, {4, 5}, {4, 3}, {5, 5}, {3, 3}};
    for (const auto& b : border) EXPECT_EQ(m[b[1] * 10 + b[0]], 1) << b[0] << "," << b[1];
    EXPECT_EQ(m[5 * 10 + 3], 0); // down-left
    EXPECT_EQ(m[3 * 10 + 5], 0); // up-right
    int32_t total = 0;
    for (int i = 0; i < 100; ++i) total += m[i];
    EXPECT_EQ(total, 255 + 6);
}

TEST_F(GuiTest, FontFileMissingOrShortLeavesBlankGlyphs) {
    test::write_file("dat/tarvelin/gui/guidev4.fnt", std::string(10, char(0xFF)));
    gui_cells_init(1024, 768);
    EXPECT_EQ(CELLS.font[9], 0xFF);
    EXPECT_EQ(CELLS.font[10], 0);
    EXPECT_EQ(CELLS.font[2047], 0);
    std::remove("dat/tarvelin/gui/guidev4.fnt");
    gui_cells_init(1024, 768);
    EXPECT_EQ(CELLS.font[0], 0);
    ASSERT_NE(CELLS.want_char, nullptr);
}

TEST_F(GuiTest, TextCursorBlinksByTheShowTime) {
    clear_surface();
    SHOW_TIME_MS = 0;
    gui_text_cursor_pos(2, 1);
    gui_text_cursor_show();
    gui_cells_render(surface.data(), 4096); // phase 0: drawn
    EXPECT_EQ(CELLS.cursor.state, 1);
    struct Step {
        int32_t time;
        int32_t state;
        uint32_t pixel; // of the cursor's row
    } steps[] = {
        {499, 1, 0xFFFFFFu}, // phase below 500 draws it (inverted black)
        {500, 1, 0xFFFFFFu}, // exactly 500 does nothing
        {501, 0, 0xFFFFFFu}, // 501 asks for the cell's repaint
        {502, 0, 0u},        // which erases it
        {1100, 1, 0xFFFFFFu},
    };
    for (const Step& s : steps) {
        SHOW_TIME_MS = s.time;
        gui_cells_render(surface.data(), 4096);
        EXPECT_EQ(CELLS.cursor.state, s.state) << s.time;
        EXPECT_EQ(at(2 * 8 + 1, 8 + 7), s.pixel) << s.time;
        EXPECT_EQ(at(2 * 8 + 6, 8 + 7), s.pixel) << s.time;
        EXPECT_EQ(at(2 * 8 + 7, 8 + 7), 0u) << s.time;
    }
    // Hiding a drawn cursor erases it on the next render.
    EXPECT_EQ(gui_text_cursor_hide(), 1);
    gui_cells_render(surface.data(), 4096);
    EXPECT_EQ(at(2 * 8 + 1, 8 + 7), 0u);
    EXPECT_EQ(CELLS.cursor.state, 0);
}

TEST_F(GuiTest, PaletteEntriesCanBeReplaced) {
    gui_cells_set_fg(3, 0x123456);
    gui_cells_set_bg(2, 0xFEDCBA);
    gui_cells_set_fg(16, 0xFFFFFF);
    gui_cells_print(0, 0, "#23# ");
    gui_cells_render(surface.data(), 4096);
    EXPECT_EQ(at(0, 0), 0xFEDCBAu); // a blank shows the background
    EXPECT_EQ(CELLS.fg[3], 0x123456u);
}

} // namespace
} // namespace tv
