// The plasma-mask shows: the fields, the rise-and-fall table, backgrshow's fade in and out, a
// background that does not fit the frame, claimshow's claim wipe and its shine sweeps.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/blend.h"
#include "modules/presentation/vshow/vshow.h"
#include "modules/presentation/vshow/vshow_mask.h"
#include "presentation_fixture.h"

namespace tv::test {
namespace {

using VshowMaskTest = PresentationTest;

constexpr uint32_t BG = 0x336699;

TEST_F(VshowMaskTest, BothShowsShareOnePairOfPlasmaFieldsOfLevels0To128) {
    ASSERT_TRUE(open("v_backgrshow", 160, 120));
    ASSERT_NE(PLASMA_A, nullptr);
    ASSERT_NE(PLASMA_B, nullptr);
    const uint8_t* a = PLASMA_A;
    // The corner of field A: 16 (sin 4.712389 + sin 0.7853982 + sin 1.5707964 + sin 3.1415927) + 64.
    EXPECT_EQ(a[0], 75);
    int32_t low = 255, high = 0;
    for (int64_t i = 0; i < int64_t{PLASMA_SIDE} * PLASMA_SIDE; i += 7) {
        low = std::min<int32_t>(low, std::min(PLASMA_A[i], PLASMA_B[i]));
        high = std::max<int32_t>(high, std::max(PLASMA_A[i], PLASMA_B[i]));
    }
    EXPECT_GE(low, 0);
    EXPECT_LE(high, 128);
    EXPECT_LT(low, 20);
    EXPECT_GT(high, 108);
    // claimshow takes the same fields; they stay until the last of the two lets them go.
    ModuleHarness claim;
    ASSERT_TRUE(harness_open(&claim, "v_claimshow", 160, 120, {"source_v_claimshow"}));
    EXPECT_EQ(PLASMA_A, a);
    harness_close(&h);
    EXPECT_EQ(PLASMA_A, a);
    harness_close(&claim);
    EXPECT_EQ(PLASMA_A, nullptr);
}

TEST(VshowMaskTable, RisesFallsAndReadsZeroPastItsEnd) {
    struct Entry {
        int32_t i;
        uint8_t v;
    };
    for (const Entry e : {Entry{-5, 0}, Entry{0, 0}, Entry{255, 0}, Entry{256, 0}, Entry{300, 44},
                          Entry{511, 255}, Entry{512, 255}, Entry{767, 255}, Entry{768, 255}, Entry{800, 223},
                          Entry{1023, 0}, Entry{1024, 0}, Entry{1279, 0}, Entry{1280, 0}, Entry{5000, 0}})
        EXPECT_EQ(vshow_mask_level(e.i), e.v) << e.i;
    const ShowTiming& t = SHOW_TIMING[SHOW_BACKGR];
    for (const auto& [e, f] :
         {std::pair{0, 0}, {2500, 256}, {5000, 512}, {8000, 512}, {9500, 768}, {11000, 1024}, {20000, 1280}})
        EXPECT_EQ(vshow_mask_window(t, e), f) << e;
}

TEST_F(VshowMaskTest, TheBackgroundFadesInStaysAndFadesOutAgain) {
    write_picture("vokt/backgrshow/bg1.tga", 160, 120, 0xFF000000 | BG);
    write_picture("vokt/backgrshow/bg2.tga", 160, 120, 0xFF000000 | 0x102030);
    ASSERT_TRUE(open("v_backgrshow", 160, 120));
    const int64_t all = 160 * 120;
    render_at(0);
    EXPECT_EQ(count_not(0), 0) << "nothing at the start";
    // Half-way through the fade-in every level is its two fields' sum: neither black nor whole.
    render_at(2500);
    EXPECT_GT(count_not(0), all / 2);
    EXPECT_GT(count_not(BG), all / 2);
    for (const int32_t e : {5000, 6000, 8000}) {
        render_at(e);
        EXPECT_EQ(count_not(BG), 0) << e;
    }
    render_at(11000);
    EXPECT_EQ(count_not(0), 0) << "hidden again at the cycle's end";
    harness_parse(&h, 0, "backgr,1");
    render_at(6000);
    EXPECT_EQ(count_not(0x102030), 0);
    EXPECT_EQ(harness_save(&h, 0), std::vector<std::string>{"backgr,1"});
}

TEST_F(VshowMaskTest, ABackgroundThatIsNotFrameSizedOrNotThereShowsNothing) {
    struct Case {
        int32_t w, h;
        const char* line;
        bool shown;
    };
    for (const Case c : {Case{160, 120, "backgr,0", true}, Case{160, 200, "backgr,0", true},
                         Case{100, 120, "backgr,0", false}, Case{320, 120, "backgr,0", false},
                         Case{160, 100, "backgr,0", false}, Case{160, 120, "backgr,4", false},
                         Case{160, 120, "backgr,999", false}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " " + c.line);
        write_picture("vokt/backgrshow/bg1.tga", c.w, c.h, 0xFF000000 | BG);
        harness_set_time(0);
        ASSERT_TRUE(open("v_backgrshow", 160, 120));
        harness_parse(&h, 0, c.line);
        fill(0x123456);
        render_at(6000);
        EXPECT_EQ(count_not(c.shown ? BG : 0), 0);
        harness_close(&h);
    }
}

// The level a white, opaque claim column at level lv gives over black.
int32_t over_black(int32_t lv) {
    const int32_t hh = lv == 255 ? 127 : (255 * lv) >> 9;
    return 255 * hh / 127;
}

TEST_F(VshowMaskTest, TheClaimComesInFromTheRightColumnByColumn) {
    write_picture("vokt/claimshow/claim1.tga", 1280, 10, 0xFFFFFFFF);
    write_picture("vokt/claimshow/claim2.tga", 1280, 10, 0xFF00FF00);
    ASSERT_TRUE(open("v_claimshow", 1280, 120));
    // At e = 2500 the window starts at 1280: column k at level floor(255 k / 1280).
    render_at(2500);
    for (const int32_t k : {0, 5, 6, 640, 1000, 1279})
        EXPECT_EQ(pixel(k, 4) & 0xFF, uint32_t(over_black(255 * k / 1280))) << k;
    EXPECT_EQ(pixel(1279, 10), 0u) << "below the claim";
    render_at(6000);
    EXPECT_EQ(count_not(0xFFFFFF), 1280 * 110) << "the whole claim";
    // The wipe-out: from e = 8000 the window runs 2560..5120 and the right-hand columns go first.
    render_at(9500);
    EXPECT_EQ(pixel(0, 4), 0xFFFFFFu);
    EXPECT_EQ(pixel(640, 4) & 0xFF, uint32_t(over_black(255 - 255 * 640 / 1280)));
    EXPECT_EQ(pixel(1279, 4), 0u);
    harness_parse(&h, 0, "claim,1");
    render_at(6000);
    EXPECT_EQ(pixel(500, 2), 0x00FF00u);
    for (const char* line : {"claim,4", "bg,1"}) {
        harness_parse(&h, 0, "claim,0");
        harness_parse(&h, 0, "bg,0");
        harness_parse(&h, 0, line);
        render_at(6000);
        EXPECT_EQ(count_not(0), 0) << line;
    }
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"claim,0", "bg,1"}));
    // A reset clears bg and keeps the claim of the template.
    harness_attach(&h, 0);
    EXPECT_EQ(st<ClaimShowState>()->bg, 0);
}

TEST_F(VshowMaskTest, TheShineSweepsThreeTimesACycle) {
    write_picture("vokt/claimshow/shine.tga", 32, 16, 0xFFFFFFFF);
    ASSERT_TRUE(open("v_claimshow", 1280, 120));
    struct Moment {
        int32_t e;
        int32_t left; // -1: no shine
    };
    // Windows 4250..5000, 5125..5875 and 7250..8000 of 750 ms, both ends open; the left edge runs
    // from -1280 to 2560 across each.
    for (const Moment m :
         {Moment{4000, -1}, Moment{4250, -1}, Moment{4625, 640}, Moment{4500, 0}, Moment{5000, -1},
          Moment{5500, 640}, Moment{7625, 640}, Moment{8000, -1}, Moment{10000, -1}}) {
        render_at(m.e);
        if (m.left < 0) {
            EXPECT_EQ(count_not(0), 0) << m.e;
            continue;
        }
        // Level 150 over black: 255 x ((255 x 150) >> 9) / 127.
        EXPECT_EQ(pixel(m.left, 0), 0x949494u) << m.e;
        EXPECT_EQ(pixel(m.left + 31, 15), 0x949494u) << m.e;
        EXPECT_EQ(count_not(0), 32 * 16) << m.e;
    }
}

} // namespace
} // namespace tv::test
