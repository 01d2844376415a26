// The host's text screen: the teletype capture, the text page merge and the drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gfx/bitmap_font.h"
#include "modules/pcemu/pcemu_fixture.h"

namespace tv {
namespace {

using test::pcemu_text_row;

void type(const std::string& text) {
    for (char ch : text) pcemu_text_capture(0x0E, uint8_t(ch), 0, 0);
}

class PcemuTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pcemu_core_clear();
        pcemu_text_clear();
    }
};

TEST_F(PcemuTextTest, TeletypeWritesMovesAndWraps) {
    struct Case {
        const char* what;
        uint8_t column, row; // the cursor before
        std::string typed;
        uint8_t column_after, row_after;
        int32_t cell; // a cell and what it holds after, -1 none
        char holds;
    };
    const Case cases[] = {
        {"a character", 0, 0, "A", 1, 0, 0, 'A'},
        {"carriage return", 7, 3, "\r", 0, 4, -1, 0},
        {"backspace", 3, 2, "\b", 2, 2, 2 * 80 + 2, ' '},
        {"backspace at column 0", 0, 2, "\b", 0, 2, 2 * 80, ' '},
        {"wrap at 80", 79, 5, "Z", 0, 6, 5 * 80 + 79, 'Z'},
        {"line feed is a character", 0, 1, "\n", 1, 1, 80, '\n'},
        {"a column past 80 from AH 02", 200, 0, "Q", 41, 0, 200, 'Q'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcemu_text_clear();
        pcemu_text_capture(0x02, 0, c.column, c.row);
        type(c.typed);
        EXPECT_EQ(PCEMU_TEXT.column, c.column_after);
        EXPECT_EQ(PCEMU_TEXT.row, c.row_after);
        if (c.cell >= 0) {
            EXPECT_EQ(PCEMU_TEXT.cells[c.cell], uint8_t(c.holds));
        }
    }
}

TEST_F(PcemuTextTest, TheTwentySixthLineScrollsUpOneRowPerLine) {
    for (int i = 0; i < 30; ++i) type("line " + std::to_string(i) + "\r");
    EXPECT_EQ(PCEMU_TEXT.row, 24);
    EXPECT_EQ(pcemu_text_row(0), "line 6");
    EXPECT_EQ(pcemu_text_row(23), "line 29");
    EXPECT_EQ(pcemu_text_row(24), "");
}

// Positions past the 16384 cells are ignored: DH 255 reaches cell 20400.
TEST_F(PcemuTextTest, PositionsPastTheBufferAreIgnored) {
    testing::internal::CaptureStderr();
    pcemu_text_capture(0x02, 0, 0, 255);
    type("lost\b");
    pcemu_text_capture(0x02, 0, 255, 204); // 204 x 80 + 255 = 16575
    type("x");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("past the host's 16384 cells"), std::string::npos);
    for (uint8_t c : PCEMU_TEXT.cells) ASSERT_EQ(c, ' ');
    // The last cell itself is there.
    pcemu_text_capture(0x02, 0, 63, 204);
    type("y");
    EXPECT_EQ(PCEMU_TEXT.cells[PCEMU_TEXT_CELLS - 1], 'y');
}

TEST_F(PcemuTextTest, ModeIsLoggedAndOtherServicesChangeNothing) {
    testing::internal::CaptureStderr();
    pcemu_text_capture(0x00, 0x13, 0, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("mode: 13"), std::string::npos);
    pcemu_text_capture(0x09, 'X', 4, 4);
    pcemu_text_capture(0x03, 'X', 4, 4);
    EXPECT_EQ(PCEMU_TEXT.column, 0);
    EXPECT_EQ(PCEMU_TEXT.row, 0);
    for (uint8_t c : PCEMU_TEXT.cells) ASSERT_EQ(c, ' ');
}

// A page cell holding 0 leaves the host cell, any other character replaces it.
TEST_F(PcemuTextTest, ThePageMergesItsNonZeroCharacters) {
    type("keep me");
    uint8_t page[80 * 25 * 2] = {};
    page[2 * 1] = ' ';
    page[2 * 2] = 'X';
    page[2 * 2 + 1] = 0x07;
    page[2 * 1999] = '!';
    pcemu_text_merge(page);
    EXPECT_EQ(pcemu_text_row(0), "k Xp me");
    EXPECT_EQ(PCEMU_TEXT.cells[1999], '!');
}

// Cell (c, r): a black frame at (6c, 6r) to (6c + 5, 6r + 5) and its character at (6c, 320 + 6r).
TEST_F(PcemuTextTest, CellsDrawAsAGridAndCharactersBelowIt) {
    constexpr uint32_t BACK = 0x00336699;
    TestFrame frame(640, 480, BACK);
    std::memset(PCEMU_TEXT.cells, 0, sizeof PCEMU_TEXT.cells);
    PCEMU_TEXT.cells[3 * 80 + 10] = 127; // a solid block in font 1
    PCEMU_TEXT.cells[0] = 31;            // below 32: not drawn
    pcemu_text_draw(frame.pixels);
    EXPECT_EQ(frame.at(60, 18), 0u);
    EXPECT_EQ(frame.at(65, 23), 0u);
    EXPECT_EQ(frame.at(62, 20), BACK) << "only the frame of the cell";
    EXPECT_EQ(frame.at(60, 338), FONT_INK);
    EXPECT_EQ(frame.at(64, 342), FONT_INK);
    EXPECT_EQ(frame.at(0, 0), BACK);
    EXPECT_EQ(frame.count_not(BACK), 20 + 5 * 5) << "a 6 x 6 frame and the 5 x 5 block";
}

// Drawing a full buffer clips to the frame, also to one smaller than the grid.
TEST_F(PcemuTextTest, DrawingClipsToTheFrame) {
    TestFrame frame(160, 120, 0x00FFFFFF);
    std::memset(PCEMU_TEXT.cells, 127, sizeof PCEMU_TEXT.cells);
    pcemu_text_draw(frame.pixels);
    EXPECT_TRUE(frame.guards_intact());
    EXPECT_EQ(frame.at(159, 119), 0u);
}

} // namespace
} // namespace tv
