// v_qr: the banner's build-up over its phase, the banner on black, black without a banner, the phase
// wrap, and backdrops over a short or missing line pattern.
#include <gtest/gtest.h>

#include "modules/presentation/v_qr/v_qr.h"
#include "presentation_fixture.h"

namespace tv::test {
namespace {

using VqrTest = PresentationTest;

TEST(VqrBuildUp, RisesHoldsAndFalls) {
    for (const auto& [p, a] : {std::pair{0, 0},
                               {500, 500},
                               {1000, 1000},
                               {2500, 1000},
                               {3999, 1000},
                               {4000, 1000},
                               {4500, 500},
                               {5000, 0}})
        EXPECT_EQ(qr_build_up(p), a) << p;
}

TEST_F(VqrTest, TheBannerGathersFromStripsIntoTheCentre) {
    // A tall banner on a tall frame: 40 x 600 on 320 x 1440, its final place rows 420..1019.
    write_picture("vokt/qrbanner/pic_290.tga", 40, 600, 0xFFFFFFFF);
    ASSERT_TRUE(open("v_qr", 320, 1440));
    harness_parse(&h, 0, "qr,1");
    harness_parse(&h, 0, "qr_only,1");
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"qr,1", "qr_only,1"}));
    // Phase 500: strips of 4 rows, 504 rows apart, drawn 750 rows above their final place; the strip
    // of banner row 504 lands on frame row 924 - 750.
    st<QrState>()->phase = 500;
    fill(0x777777);
    render_at(0);
    for (int32_t y = 0; y < 1440; ++y)
        for (int32_t x = 0; x < 320; ++x) {
            const bool strip = y >= 174 && y < 178 && x >= 140 && x < 180;
            ASSERT_EQ(pixel(x, y) != 0, strip) << x << ", " << y;
        }
    // Phase 2500: whole and centred, inside the white frames.
    st<QrState>()->phase = 2500;
    render_at(0);
    for (int32_t y = 420; y < 1020; y += 7)
        for (int32_t x = 140; x < 180; ++x) ASSERT_NE(pixel(x, y), 0u) << x << ", " << y;
    EXPECT_NE(pixel(130, 700), 0u) << "the first group's second frame, 10 pixels out";
    EXPECT_EQ(pixel(0, 0), 0u);
    EXPECT_EQ(pixel(59, 700), 0u) << "beyond the widest frame, 80 pixels out";
}

TEST_F(VqrTest, TheTickWrapsThePhaseEvery20Seconds) {
    ASSERT_TRUE(open("v_qr", 320, 240));
    for (int32_t i = 0; i < 1000; ++i) harness_tick(&h, 0, 20); // 20000 ms
    EXPECT_FLOAT_EQ(st<QrState>()->phase, 5000);
    harness_tick(&h, 0, 8);
    EXPECT_FLOAT_EQ(st<QrState>()->phase, 2);
}

TEST_F(VqrTest, WithoutTheBannerQrOnlyIsBlack) {
    write_picture("vokt/qrbanner/pic_290.tga", 40, 40, 0xFFFFFFFF);
    ASSERT_TRUE(open("v_qr", 320, 240));
    harness_parse(&h, 0, "qr_only,1");
    fill(0x777777);
    render_at(1000);
    EXPECT_EQ(count_not(0), 0);
    harness_parse(&h, 0, "qr,5");
    EXPECT_EQ(st<QrState>()->qr, 1);
}

TEST_F(VqrTest, TheBackdropSkipsTheLayersOfAShortLinePattern) {
    write_picture("vokt/qrbanner/code.tga", 64, 400, 0xFF2040C0);
    write_picture("vokt/qrbanner/stripe.tga", 16, 64, 0xFFFFFF00);
    struct Case {
        int32_t w, h; // of the line pattern (8-bit); 0: none
        bool layers;
    };
    for (const Case c : {Case{0, 0, false}, Case{100, 89, false}, Case{100, 90, true}}) {
        SCOPED_TRACE(c.w * c.h);
        if (c.w) {
            std::vector<uint32_t> bytes(size_t(c.w) * c.h);
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint32_t(i * 37 % 256) | 1; // every line on
            write_picture("vokt/qrbanner/lines.tga", c.w, c.h, bytes, 8);
        }
        ASSERT_TRUE(open("v_qr", 320, 240));
        render_at(12345);
        // Without the pattern: the grey backdrop and the code copies only.
        int64_t other = 0;
        for (int32_t y = 0; y < 240; ++y)
            for (int32_t x = 0; x < 320; ++x) {
                const uint32_t p = pixel(x, y);
                other += p != 0xC0C0C0 && p != 0x2040C0;
            }
        EXPECT_EQ(other > 0, c.layers);
        harness_close(&h);
    }
}

} // namespace
} // namespace tv::test
