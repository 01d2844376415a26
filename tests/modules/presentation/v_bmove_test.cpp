// v_bmove: the blocks after init, their wrap, the picks' lengths and starts over seeded draws, the
// hexadecimal rows, and only_hex's text log on black.
#include <gtest/gtest.h>

#include <cstring>

#include "modules/presentation/v_bmove/v_bmove.h"
#include "presentation_fixture.h"

namespace tv::test {
namespace {

using VbmoveTest = PresentationTest;

TEST_F(VbmoveTest, BlocksStartLeftOfTheFrameSortedByRow) {
    ASSERT_TRUE(open("v_bmove", 1280, 720));
    for (int32_t k = 0; k < BMOVE_BLOCKS; ++k) {
        const BmoveBlock& b = BMOVE_BLOCK[k];
        ASSERT_EQ(b.x, -96) << k;
        ASSERT_EQ(int32_t(b.y) % 16, 0) << k;
        ASSERT_GE(b.y, 0);
        ASSERT_LT(b.y, 720);
        ASSERT_GE(b.w, 8);
        ASSERT_LE(b.w, 71);
        ASSERT_EQ(b.h, 4);
        ASSERT_GE(b.speed, 0.1f);
        ASSERT_LE(b.speed, 0.599f);
        if (k > 0) {
            ASSERT_LE(BMOVE_BLOCK[k - 1].y, b.y) << k;
        }
    }
    const BmoveState* s = st<BmoveState>();
    EXPECT_EQ(s->panel_y, 750);
    EXPECT_EQ(s->hex_cols, 152);
    EXPECT_EQ(s->hex_rows, 10);
    // A block that reaches the right edge starts again at -20; a slow one slows, but not below 0.1.
    BMOVE_BLOCK[0] = {1279.0f, 0, 10, 4, 0.12f, 0};
    BMOVE_BLOCK[1] = {1279.0f, 0, 10, 4, 0.18f, 0};
    BMOVE_BLOCK[2] = {1279.0f, 0, 10, 4, 0.4f, 0};
    BMOVE_BLOCK[3] = {100.0f, 0, 10, 4, 0.4f, 0};
    harness_tick(&h, 0, 20);
    EXPECT_EQ(BMOVE_BLOCK[0].x, -20);
    EXPECT_FLOAT_EQ(BMOVE_BLOCK[0].speed, 0.1f);
    EXPECT_FLOAT_EQ(BMOVE_BLOCK[1].speed, 0.13f);
    EXPECT_FLOAT_EQ(BMOVE_BLOCK[2].speed, 0.4f);
    EXPECT_FLOAT_EQ(BMOVE_BLOCK[3].x, 104.0f);
    EXPECT_EQ(st<BmoveState>()->wave, 5);
    // The tick refills the rows: digits, and a letter wherever (row + column) mod 4 is 0.
    for (int32_t r = 0; r < BMOVE_HEX_ROWS; ++r) {
        ASSERT_EQ(std::strlen(BMOVE_HEX[r]), 152u);
        for (int32_t j = 0; j < 152; ++j) {
            const char c = BMOVE_HEX[r][j];
            if ((r + j) % 4 == 0)
                ASSERT_TRUE(c >= 'A' && c <= 'F') << r << " " << j;
            else
                ASSERT_TRUE(c >= '0' && c <= '9') << r << " " << j;
        }
    }
}

TEST(BmovePick, LengthsAndStartsStayInsideTheRow) {
    struct Case {
        int32_t cols;
        bool picks;
    };
    for (const Case c : {Case{152, true}, Case{255, true}, Case{12, true}, Case{10, true}, Case{9, false},
                         Case{0, false}, Case{-4, false}}) {
        SCOPED_TRACE(c.cols);
        int32_t shortest = 1 << 30, longest = 0, first = 1 << 30, last_end = 0;
        for (uint32_t seed = 1; seed <= 4000; ++seed) {
            rand_seed(seed);
            int32_t n = -1, b = -1;
            ASSERT_EQ(bmove_pick(c.cols, &n, &b), c.picks);
            if (!c.picks) continue;
            ASSERT_GE(n, 8);
            ASSERT_LE(n, c.cols - 2);
            ASSERT_GE(b, 0);
            ASSERT_LE(b + n, c.cols - 1);
            shortest = std::min(shortest, n);
            longest = std::max(longest, n);
            first = std::min(first, b);
            last_end = std::max(last_end, b + n);
        }
        if (!c.picks) continue;
        EXPECT_EQ(shortest, 8);
        EXPECT_EQ(longest, c.cols - 2);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last_end, c.cols - 1);
    }
}

TEST_F(VbmoveTest, OnlyHexShowsTheLogOnBlackAndStillPicks) {
    // No pictures: the font, and so the log's text, stays empty; the marks are drawn.
    ASSERT_TRUE(open("v_bmove", 1280, 720));
    harness_parse(&h, 0, "only_hex,1");
    EXPECT_EQ(harness_save(&h, 0), std::vector<std::string>{"only_hex,1"});
    for (int32_t f = 0; f < 200; ++f) {
        harness_tick(&h, 0, 20);
        render_at(20 * f);
    }
    EXPECT_NE(BMOVE_LOG[BMOVE_LOG_LINES - 1][0], 0) << "picks fill the log";
    int32_t marks = 0;
    for (int32_t y = 0; y < BMOVE_MARK_ROWS; ++y) marks += st<BmoveState>()->mark_len[y] > 0;
    EXPECT_GT(marks, 0);
    // Black, with the marks' orange; no grey backdrop, no block, panel or link colours.
    int64_t black = 0;
    for (int32_t y = 0; y < 720; ++y)
        for (int32_t x = 0; x < 1280; ++x) {
            const uint32_t p = pixel(x, y);
            black += p == 0;
            ASSERT_EQ(p & 0xFF, 0u) << x << ", " << y << ": " << std::hex << p;
        }
    EXPECT_GT(black, 1280 * 720 / 2);
    harness_parse(&h, 0, "only_hex,7");
    EXPECT_EQ(st<BmoveState>()->only_hex, 1);
    harness_parse(&h, 0, "only_hex,0");
    render_at(5000);
    EXPECT_EQ(pixel(5, 5), 0xC0C0C0u) << "the grey backdrop";
}

TEST_F(VbmoveTest, WideFramesKeepTheRowsAt255Characters) {
    ASSERT_TRUE(open("v_bmove", 2560, 240));
    EXPECT_EQ(st<BmoveState>()->hex_cols, 255);
    for (int32_t f = 0; f < 40; ++f) {
        harness_tick(&h, 0, 20);
        render_at(20 * f);
    }
    for (int32_t r = 0; r < BMOVE_HEX_ROWS; ++r) EXPECT_EQ(std::strlen(BMOVE_HEX[r]), 255u);
}

} // namespace
} // namespace tv::test
