// starfield: where stars are placed again, the grey ramp, the fading trail, the mode keys and the
// spiral's corner of the frame.
#include <gtest/gtest.h>

#include <cmath>

#include "base/random.h"
#include "modules/generative/starfield/starfield.h"
#include "modules/harness_fixture.h"

namespace tv {
namespace {

using test::HarnessModule;

TEST(Starfield, AStarIsPlacedAwayFromTheVanishingPointWithARealDirection) {
    HarnessModule m("starfield", 160, 120);
    rand_seed(7);
    // The reset's point, the pointer's far corner (where most first draws have no direction), the origin.
    const int32_t points[][2] = {{60, 0}, {159, 119}, {0, 0}, {3, 117}};
    for (const auto& p : points) {
        STARFIELD_TEMPLATE.vanish_x = p[0];
        STARFIELD_TEMPLATE.vanish_y = p[1];
        for (int32_t n = 0; n < 2000; ++n) {
            starfield_respawn(n % STAR_COUNT);
            const Star& s = STARFIELD_TEMPLATE.stars[n % STAR_COUNT];
            ASSERT_GE(std::fabs(p[0] - s.x), 8.0f);
            ASSERT_GE(std::fabs(p[1] - s.y), 8.0f);
            const float norm = s.x * s.x + 2 * s.y;
            ASSERT_GT(norm, 0.0f) << s.x << " " << s.y;
            EXPECT_FLOAT_EQ(s.dx, s.x / std::sqrt(norm));
            EXPECT_FLOAT_EQ(s.dy, s.y / std::sqrt(norm));
            // Where the star starts on the frame: within 8 pixels of the edges at most.
            ASSERT_GE(p[0] + s.x, 8.0f);
            ASSERT_LT(p[0] + s.x, 152.0f);
        }
    }
}

TEST(Starfield, TheGreyRisesTo255AndFallsBackEvery510Steps) {
    const int32_t steps[][2] = {{0, 0},     {100, 100}, {255, 255}, {256, 253},
                                {300, 209}, {509, 0},   {510, 0},   {765, 255}};
    for (const auto& s : steps) EXPECT_EQ(starfield_grey((s[0] + 0.5) / 5.1), s[1]) << s[0];
    const int32_t far = 2147483647 % 510; // a flight past the integer range saturates
    EXPECT_EQ(starfield_grey(1e30), far < 256 ? far : 509 - far);
}

TEST(Starfield, StarsDrawGreyOverAFadingTrailThatALongPauseClears) {
    HarnessModule m("starfield", 160, 120);
    harness_set_time(500);
    harness_attach(&m.h, 0);
    EXPECT_EQ(STARFIELD_TEMPLATE.vanish_x, 60);
    m.frame(0)[5] = 0x00C8C8C8u; // new stars start far below the top row
    harness_render(&m.h, 0);
    EXPECT_EQ(m.frame(0)[5], (200u * 220 >> 8) * 0x010101u);
    int32_t lit = 0;
    for (int32_t t = 520; t < 5000; t += 20) {
        harness_set_time(t);
        harness_render(&m.h, 0);
        for (int32_t i = 0; i < 160 * 120; ++i) {
            const uint32_t p = m.frame(0)[i];
            ASSERT_TRUE((p & 0xFF) == (p >> 8 & 0xFF) && (p & 0xFF) == (p >> 16 & 0xFF)) << "grey";
            lit += p != 0;
        }
    }
    EXPECT_GT(lit, 0);
    harness_set_time(6001); // more than a second after the last frame
    std::fill_n(m.frame(0), 160 * 120, 0x808080u);
    harness_render(&m.h, 0);
    EXPECT_LE(m.count_lit(0), STAR_COUNT) << "cleared, then only stars";
}

TEST(Starfield, TheModeKeysReachTheShowingRowAndTheSpiralStaysIn640By480) {
    HarnessModule m("starfield", 800, 608);
    harness_attach(&m.h, 0);
    harness_input(&m.h, 0, test::key_down('2', 0, 1)); // Ctrl held: nothing
    EXPECT_EQ(m.state<StarfieldState>(0)->mode, 0);
    harness_input(&m.h, 0, test::key_down('2'));
    EXPECT_EQ(m.state<StarfieldState>(0)->mode, 1);
    EXPECT_EQ(STARFIELD_TEMPLATE.mode, 1);
    int32_t lit = 0;
    for (int32_t frame = 0; frame < 12; ++frame) {
        harness_render(&m.h, 0);
        for (int32_t y = 0; y < 608; ++y)
            for (int32_t x = 0; x < 800; ++x) {
                const uint32_t p = m.pixel(0, x, y);
                if (p == 0) continue;
                ASSERT_EQ(p, 0xFF8000u);
                ASSERT_TRUE(x < 640 && y < 480) << x << "," << y;
                ++lit;
            }
    }
    EXPECT_GT(lit, 12);
    harness_input(&m.h, 0, test::key_down('1'));
    EXPECT_EQ(m.state<StarfieldState>(0)->mode, 0);

    // The pointer moves the vanishing point of every row.
    InputPointer at{33, 44, 0, 0, 0, 0};
    harness_input(&m.h, 0, test::pointer_event(0, at));
    EXPECT_EQ(STARFIELD_TEMPLATE.vanish_x, 33);
    EXPECT_EQ(STARFIELD_TEMPLATE.vanish_y, 44);
}

TEST(Starfield, TwoRowsRenderTheSharedStarsAtOnce) {
    HarnessModule m("starfield", 160, 120);
    harness_attach(&m.h, 0);
    harness_attach(&m.h, 2);
    m.state<StarfieldState>(2)->mode = 1;
    for (int32_t t = 0; t < 400; t += 20) {
        harness_set_time(t);
        harness_render_rows(&m.h, 0x5, 3);
    }
    EXPECT_GT(m.count_lit(2), 0);
}

} // namespace
} // namespace tv
