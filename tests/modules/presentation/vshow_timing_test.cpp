// The timed shows' timing: phases from the script's defines at reset (present, absent, kept, negative)
// and the tick that moves a row's cycle start by whole cycles.
#include <gtest/gtest.h>

#include "control/script_defines.h"
#include "modules/presentation/vshow/vshow.h"
#include "modules/presentation/vshow/vshow_timing.h"
#include "presentation_fixture.h"

namespace tv::test {
namespace {

class ShowTimingTest : public PresentationTest {
    void TearDown() override {
        PresentationTest::TearDown();
        script_defines_clear();
    }
};

TEST_F(ShowTimingTest, DefinesReplaceThePhasesAtResetAndAreKeptWithoutThem) {
    struct Case {
        const char* module;
        ShowKind kind;
        const char* define; // without "$"; null: none
        int32_t value;
        int32_t cycle;
    };
    const Case cases[] = {
        {"v_backgrshow", SHOW_BACKGR, nullptr, 0, 11000},
        {"v_backgrshow", SHOW_BACKGR, "backgrshow_still", 1000, 9000},
        {"v_backgrshow", SHOW_BACKGR, "backgrshow_fade_in", -500, 6000}, // a negative phase counts as 0
        {"v_claimshow", SHOW_CLAIM, "claimshow_fade_out", 500, 8500},
        {"v_claimshow", SHOW_CLAIM, "claimshow_fade_text_in", 100, 11000}, // not part of the cycle
        {"v_prodshow", SHOW_PROD, "prodshow_still", 500, 4500},
        {"v_themeshow", SHOW_THEME, "themeshow_fade_in", 1000, 5500},
        {"v_slideshow", SHOW_SLIDE, "slideshow_still", 1000, 13 * 18000}, // the slideshow reads none
    };
    const int32_t DEFAULT_CYCLE[SHOW_KIND_COUNT] = {11000, 11000, 8500, 7500, 13 * 18000};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + (c.define ? std::string(" ") + c.define : ""));
        script_defines_clear();
        if (c.define) script_define_add(c.define, c.value);
        ASSERT_TRUE(open(c.module, 160, 120));
        EXPECT_EQ(SHOW_TIMING[c.kind].cycle, c.cycle);
        // A second reset without the define keeps what the first one read.
        script_defines_clear();
        harness_attach(&h, 0);
        EXPECT_EQ(SHOW_TIMING[c.kind].cycle, c.cycle);
        // Releasing the module brings the defaults back.
        harness_close(&h);
        EXPECT_EQ(SHOW_TIMING[c.kind].cycle, DEFAULT_CYCLE[c.kind]);
    }
    EXPECT_EQ(SHOW_TIMING[SHOW_CLAIM].shine, 750);
}

TEST_F(ShowTimingTest, TheTickMovesTheStartOnByWholeCycles) {
    harness_set_time(1000);
    ASSERT_TRUE(open("v_backgrshow", 160, 120));
    ASSERT_EQ(st<BackgrShowState>()->start, 1000);
    struct Step {
        int32_t now, start;
    };
    // e = cycle stays the cycle's last moment; one more millisecond starts the next cycle.
    for (const Step s : {Step{1000, 1000}, Step{12000, 1000}, Step{12001, 12000}, Step{12002, 12000},
                         Step{56000, 45000}, Step{56001, 56000}, Step{500, 56000}}) {
        harness_set_time(s.now);
        harness_tick(&h, 0, 20);
        EXPECT_EQ(st<BackgrShowState>()->start, s.start) << s.now;
    }
    // A cycle of 0 leaves the start alone.
    script_define_add("backgrshow_fade_in", 0);
    script_define_add("backgrshow_still", 0);
    script_define_add("backgrshow_fade_out", 0);
    harness_set_time(70000);
    harness_attach(&h, 0);
    ASSERT_EQ(SHOW_TIMING[SHOW_BACKGR].cycle, 0);
    harness_set_time(90000);
    harness_tick(&h, 0, 20);
    EXPECT_EQ(st<BackgrShowState>()->start, 70000);
}

TEST(ShowElapsed, CountsFromTheStartAndNotBelowZero) {
    EXPECT_EQ(show_elapsed(1000, 1500), 500);
    EXPECT_EQ(show_elapsed(1000, 900), 0);
    EXPECT_EQ(show_elapsed(-2147483647, 2147483647), 2147483647);
}

} // namespace
} // namespace tv::test
