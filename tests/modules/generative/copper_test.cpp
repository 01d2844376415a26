// copper: the bars' levels down one column, the two directions over one window, the 42 saved lines,
// and parameters that would divide by zero or overrun the bar table.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/blend.h"
#include "mixer/mixer_state.h"
#include "modules/generative/copper/copper.h"
#include "modules/harness_fixture.h"

namespace tv {
namespace {

using test::HarnessModule;

constexpr int32_t W = 160, H = 120;

// Every row of the frame one value across (true for rows), or every column one value down.
bool uniform(HarnessModule& m, bool rows) {
    // a picks a line and b runs along it, comparing each pixel with the line's first. A frame of
    // one single colour passes in both directions, so callers pair this with a lit count or with
    // the opposite check.
    for (int32_t a = 0; a < (rows ? H : W); ++a)
        for (int32_t b = 1; b < (rows ? W : H); ++b)
            if ((rows ? m.pixel(0, b, a) != m.pixel(0, 0, a) : m.pixel(0, a, b) != m.pixel(0, a, 0)))
                return false;
    return true;
}

TEST(Copper, OneBarsLevelsRiseAndFallDownAColumn) {
    HarnessModule m("copper", W, H);
    harness_attach(&m.h, 0);
    // Zero for the three values ending in "a" keeps the colour from swinging, so green stays at 64
    // and blue at 200. Red keeps its default centre, 128, which the expected colour below uses.
    for (const char* line : {"bar_cnt,1", "col_ra,0", "col_ga,0", "col_ba,0", "col_g,64", "col_b,200"})
        harness_parse(&m.h, 0, line);
    harness_set_time(0); // no wave has moved yet: half thickness 16, peak 128, bar 0 centred
    harness_render(&m.h, 0);
    // The bar starts at 60 - 16 = 44 and covers rows 44 to 75. Its level climbs by 8 a row from 0
    // to 120 at row 59, peaks at 128 on row 60 and falls to 8 at row 75.
    const int32_t top = H / 2 - 16;
    for (int32_t y = 0; y < H; ++y) {
        int32_t level = 0;
        if (y >= top && y < top + 16) level = (y - top) * 8;
        if (y >= top + 16 && y < top + 32) level = 128 - (y - top - 16) * 8;
        const int32_t h = std::min(level, 127); // the line blend's top weight
        // The table is indexed by weight * 256 + colour. Row 60 has level 128, capped at 127, so
        // its red comes from entry 127 * 256 + 128 = 32640. Level 0 leaves the background black.
        const uint32_t want = level == 0
                                  ? 0
                                  : uint32_t(ColtabTable[h * 256 + 128]) << 16 |
                                        uint32_t(ColtabTable[h * 256 + 64]) << 8 | ColtabTable[h * 256 + 200];
        EXPECT_EQ(m.pixel(0, 37, y), want) << y;
    }
    EXPECT_TRUE(uniform(m, true));
}

TEST(Copper, DefaultsDrawHorizontalBarsAndTheVerticalPassErasesThem) {
    HarnessModule m("copper", W, H);
    harness_attach(&m.h, 0);
    const CopperState* s = m.state<CopperState>(0);
    EXPECT_EQ(s->bar_cnt, 5);
    EXPECT_EQ(s->w, W);
    EXPECT_EQ(s->h, H);
    harness_set_time(1234);
    harness_render(&m.h, 0);
    EXPECT_GT(m.count_lit(0), 0);
    EXPECT_TRUE(uniform(m, true)) << "bars across the whole window";
    // The horizontal pass stays on and runs first, so its bars would still show between the
    // vertical ones if nothing cleared them.
    harness_parse(&m.h, 0, "dir_v,1");
    harness_render(&m.h, 0);
    EXPECT_TRUE(uniform(m, false)) << "erase clears the window before the vertical pass";
    EXPECT_FALSE(uniform(m, true));
    harness_parse(&m.h, 0, "erase,0");
    // With erase off, the previous picture has to be cleared another way; otherwise the vertical
    // bars left from the last render could pass for this one's output.
    harness_parse(&m.h, 0, "clear_bg,1");
    harness_render(&m.h, 0);
    EXPECT_FALSE(uniform(m, false)) << "without erase both directions show";

    // A bar thinner than its thickness wave draws nothing.
    harness_parse(&m.h, 0, "bar_size,4");
    harness_parse(&m.h, 0, "amp2,8");
    // At the trough the half thickness is 4 - 8 = -4, which must count as no bar. The background
    // is still being cleared, so a lit pixel could only come from this render.
    harness_set_time(7500); // the thickness wave's trough: 4 - 8
    harness_render(&m.h, 0);
    EXPECT_EQ(m.count_lit(0), 0);
}

TEST(Copper, LevelsFadeThePreviousPictureAndTheSpareFrameKeepsIt) {
    HarnessModule m("copper", W, H);
    harness_attach(&m.h, 0);
    // With the horizontal bars off and no erase, the render only fades what is already in the
    // frame.
    for (const char* line : {"dir_h,0", "erase,0"}) harness_parse(&m.h, 0, line);
    std::fill_n(m.frame(0), W * H, 0x806040u);
    harness_render(&m.h, 0);
    EXPECT_EQ(m.pixel(0, 3, 3), 0x806040u) << "levels 255: the picture stays";
    harness_parse(&m.h, 0, "levels,128");
    harness_render(&m.h, 0);
    // A level of 128 halves each channel separately: 0x80 becomes 0x40, 0x60 becomes 0x30 and 0x40
    // becomes 0x20.
    EXPECT_EQ(m.pixel(0, 3, 3), 0x403020u);
    harness_parse(&m.h, 0, "keep_bg,1");
    // The spare frame gets a colour unlike the row's 0x403020, so the result shows which one was
    // read: 0x20 halved gives 0x10, and the faded picture is stored back in the spare frame.
    std::fill_n(CHANNEL_SCRATCH[0], W * H, 0x202020u);
    harness_render(&m.h, 0);
    EXPECT_EQ(m.pixel(0, 3, 3), 0x101010u) << "the kept picture, faded";
    EXPECT_EQ(CHANNEL_SCRATCH[0][3 * W + 3], 0x101010u) << "and kept again";
}

TEST(Copper, SaveParseSaveGivesTheSame42Lines) {
    HarnessModule m("copper", W, H);
    harness_attach(&m.h, 0);
    const std::vector<std::string> defaults = harness_save(&m.h, 0);
    ASSERT_EQ(defaults.size(), 42u);
    EXPECT_EQ(defaults.front(), "bar_cnt,5");
    EXPECT_EQ(defaults[9], "levels,255");
    EXPECT_EQ(defaults[17], "time_ds,0");
    EXPECT_EQ(defaults[24], "w,160");
    EXPECT_EQ(defaults.back(), "col_bm,500");
    // Every value changed: the line's index plus 2 (within the flags' 0..1 and the level's 0..255).
    for (size_t i = 0; i < defaults.size(); ++i) {
        const std::string key = defaults[i].substr(0, defaults[i].find(','));
        harness_parse(&m.h, 0, (key + "," + std::to_string(i + 2)).c_str());
    }
    const std::vector<std::string> changed = harness_save(&m.h, 0);
    harness_attach(&m.h, 1);
    for (const std::string& line : changed) harness_parse(&m.h, 1, line.c_str());
    EXPECT_EQ(harness_save(&m.h, 1), changed);
    // Guards the round trip: if parsing ignored the lines, both rows would still save their
    // defaults and compare equal.
    EXPECT_NE(changed, defaults);

    struct Case {
        const char* line;
        const char* saved; // the line as saved afterwards
    };
    const Case clamps[] = {{"levels,999", "levels,255"},       {"keep_bg,5", "keep_bg,1"},
                           {"dir_h,20000", "dir_h,32"},        {"time1,-5", "time1,0"},
                           {"bar_cnt,99999", "bar_cnt,20000"}, {"BAR_SIZE , 7", "bar_size,7"}};
    for (const Case& c : clamps) {
        harness_parse(&m.h, 1, c.line);
        const std::vector<std::string> lines = harness_save(&m.h, 1);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.saved), lines.end()) << c.line;
    }
}

TEST(Copper, PeriodsOfZeroAndTwentyThousandBarsDrawSafely) {
    HarnessModule m("copper", W, H);
    harness_attach(&m.h, 0);
    for (const char* key :
         {"time1", "time2", "alfa_time", "sx", "sy", "sw", "sh", "col_rs", "col_gs", "col_bs"})
        harness_parse(&m.h, 0, (std::string(key) + ",0").c_str());
    for (const char* line :
         {"bar_cnt,20000", "dir_v,1", "shade,1", "shade_size,20000", "ax,20000", "aw,20000"})
        harness_parse(&m.h, 0, line);
    // These renders are checked only for finishing. The times cover zero, a positive value and a
    // negative one, with periods of zero and the largest bar count in force.
    for (int32_t t : {0, 999, -5000}) {
        harness_set_time(t);
        harness_render(&m.h, 0);
    }
    // Waves of 20000 can carry the bars out of the window, so the shading and both amplitudes are
    // brought back before the last render is expected to show something.
    harness_parse(&m.h, 0, "shade_size,64");
    harness_parse(&m.h, 0, "ax,0");
    harness_parse(&m.h, 0, "aw,0");
    harness_render(&m.h, 0);
    EXPECT_GT(m.count_lit(0), 0);
}

TEST(Copper, ShadedLinesRampUpAndDownAlongTheirLength) {
    HarnessModule m("copper", W, H);
    harness_attach(&m.h, 0);
    for (const char* line :
         {"bar_cnt,1", "shade,1", "col_ra,0", "col_ga,0", "col_ba,0", "col_r,255", "col_g,255", "col_b,255"})
        harness_parse(&m.h, 0, line);
    harness_set_time(0);
    harness_render(&m.h, 0);
    // The bar's brightest line (level 128, drawn at 127), in pieces of 2 pixels: 32 rising, the middle,
    // 32 falling.
    const int32_t y = H / 2;
    for (int32_t x = 0; x < W; ++x) {
        int32_t level = 127;
        // Dividing by 2 first gives both pixels of a piece the same level. It rises by 4 a piece,
        // from 0 at x = 0 to 124 at x = 62 and 63; the falling side mirrors this, from 124 at x =
        // 96 to 0 at x = 158.
        if (x < 64) level = (x / 2 * 128) >> 5;
        if (x >= W - 64) level = ((31 - (x - (W - 64)) / 2) * 128) >> 5;
        // Checking the low byte is enough because the three colour channels are all set to 255.
        EXPECT_EQ(m.pixel(0, x, y) & 0xFF, ColtabTable[std::min(level, 127) * 256 + 255]) << x;
    }
}

TEST(Copper, TwoRowsFeedTheTimeDistortionRingInTurn) {
    HarnessModule m("copper", W, H);
    // The ring has room for 17 whole frames and is filled with a marker value, so that written
    // pixels can be told from untouched ones afterwards.
    std::vector<uint32_t> ring(size_t(W) * H * 17, 0x11u);
    TDISTORT_RING = ring.data();
    harness_attach(&m.h, 0);
    harness_attach(&m.h, 3);
    harness_parse(&m.h, 0, "time_ds,1");
    harness_parse(&m.h, 3, "time_ds,1");
    for (int32_t t = 0; t < 200; t += 20) {
        harness_set_time(t);
        // The mask 0x9 selects rows 0 and 3, the two that were given "time_ds,1", so both push
        // into the one ring during the same call.
        harness_render_rows(&m.h, 0x9, 3);
    }
    // The global points into this test's vector, so it must be cleared before the vector is
    // destroyed, or a later render could write to freed memory.
    TDISTORT_RING = nullptr;
    int32_t lit = 0;
    for (size_t i = 0; i < ring.size(); ++i) lit += ring[i] != 0x11u;
    EXPECT_GT(lit, 0) << "the first push filled the ring";
}

} // namespace
} // namespace tv
