// The solar system: a body's sprite on its orbit, the root body's place, and the table's readers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/file_fixture.h"
#include "gfx/dots.h"
#include "modules/generative/solar/solar.h"
#include "modules/harness_fixture.h"

namespace tv::test {
namespace {

// Drives the solar module through the harness with small body tables and checks where the orbiting
// body's sprite lands, then checks the table reader alone. The drawing test writes a table into a
// temporary folder, attaches a row, moves the clock on, renders, and lets lit_corner reduce the
// frame to one point that can be compared. The reader fills global tables, so its test looks
// straight at SOLAR_TABLE and SOLAR_COUNT. A last test renders with no table file present.
constexpr int32_t W = 320, H = 240;

// The top-left corner of the lit pixels (-1, -1 for a black frame).
void lit_corner(HarnessModule& m, int32_t* x, int32_t* y) {
    *x = *y = -1;
    for (int32_t yy = 0; yy < H; ++yy)
        for (int32_t xx = 0; xx < W; ++xx)
            if (m.pixel(0, xx, yy) & 0xFFFFFF) {
                // Rows are scanned downwards, so the first lit one fixes y, while x is the
                // smallest over all rows; the two may come from different pixels.
                if (*y < 0) *y = yy;
                if (*x < 0 || xx < *x) *x = xx;
            }
}

TEST(Solar, BodySpriteTwoHundredFiftyMsAfterTheReset) {
    const std::string header = "name,kind,parent,moons,period,a,b,c,d,e,f,g,h,distance\n";
    struct Case {
        const char* name;
        std::string bodies;
        double cx, cy; // the root body's place
        bool drawn;
    };
    // A root listed before its child stands at the middle, (160, 120); listed after it, the child
    // is still drawn, but around (0, 0). The parent " Sun" keeps its leading space and so matches
    // no body.
    const Case cases[] = {
        {"Sun first", "Sun,s,,0,0\nTerra,p,Sun,0,365.26,0,0,0,,,,,0,\n", W / 2, H / 2, true},
        {"Sun not first", "Terra,p,Sun,0,365.26,0,0,0,,,,,0,\nSun,s,,0,0\n", 0, 0, true},
        {"untrimmed parent", "Sun,s,,0,0\nTerra,p, Sun,0,365.26\n", 0, 0, false},
        {"no Sun", "Terra,p,Sun,0,365.26\n", 0, 0, false},
        {"period of 0", "Sun,s,,0,0\nTerra,p,Sun,0,0\n", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        write_file("dat/solarsystem/solarsystem.txt", header + c.bodies);
        HarnessModule m("solar", W, H);
        if (!DOT_BANK[100].pixels) gfx_build_dot_bank();
        ASSERT_NE(DOT_BANK[100].pixels, nullptr);
        // The orbit is timed from the attach, so the clock must be set before it: 1250 - 1000 =
        // 250 ms.
        harness_set_time(1000);
        harness_attach(&m.h, 0);
        harness_set_time(1250);
        harness_render(&m.h, 0);
        int32_t x, y;
        lit_corner(m, &x, &y);
        if (!c.drawn) {
            EXPECT_EQ(x, -1);
            continue;
        }
        // A quarter turn: the body stands a distance of 50 to the right of the root body. The
        // sprite's soft rim may leave its outermost pixels black.
        const int32_t want_x = int32_t(c.cx + 50 * std::sin(M_PI / 2)),
                      want_y = int32_t(c.cy + 50 * std::cos(M_PI / 2));
        // With the root at (160, 120) the corner must fall in x 210 to 214 and y 120 to 124.
        EXPECT_GE(x, want_x);
        EXPECT_LE(x, want_x + 4);
        EXPECT_GE(y, want_y);
        EXPECT_LE(y, want_y + 4);
    }
    harness_set_time(0);
}

TEST(Solar, ReaderSkipsTheHeaderKeepsNinetyBodiesAndDefaultsTheDistance) {
    std::string text = "header\n";
    // Even rows leave the last field empty and get distance 1, odd rows give 2.5. The spaces test
    // trimming, and 3.7 is cut to 3, not rounded.
    for (int32_t i = 0; i < 95; ++i)
        text +=
            "B" + std::to_string(i) + ",k,Sun, 3.7 , 12.5 ,1,2, 7 ,,,,,0.5," + (i % 2 ? "2.5" : "") + "\n";
    solar_read_table(text.data(), int32_t(text.size()));
    ASSERT_EQ(SOLAR_COUNT, SOLAR_BODIES_MAX);
    EXPECT_STREQ(SOLAR_TABLE[0].name, "B0");
    EXPECT_STREQ(SOLAR_TABLE[0].parent, "Sun");
    EXPECT_EQ(SOLAR_TABLE[0].value3, 3);
    EXPECT_FLOAT_EQ(SOLAR_TABLE[0].period, 12.5f);
    EXPECT_EQ(SOLAR_TABLE[0].value7, 7);
    EXPECT_FLOAT_EQ(SOLAR_TABLE[0].distance, 1.0f);
    EXPECT_FLOAT_EQ(SOLAR_TABLE[1].distance, 2.5f);
    // An empty text must clear the bodies read just before.
    solar_read_table(nullptr, 0);
    EXPECT_EQ(SOLAR_COUNT, 0);
}

TEST(Solar, WithoutItsFileTheFrameIsBlack) {
    TempFolder folder;
    testing::internal::CaptureStderr();
    HarnessModule m("solar", 256, 256);
    testing::internal::GetCapturedStderr();
    harness_attach(&m.h, 0);
    harness_render(&m.h, 0);
    EXPECT_EQ(m.count_lit(0), 0);
}

} // namespace
} // namespace tv::test
