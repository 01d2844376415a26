// black: the template that lines, keys and knobs set, and the row's levels that fill the frame.
#include <gtest/gtest.h>

#include "modules/generative/black/black.h"
#include "modules/harness_fixture.h"

namespace tv {
namespace {

using test::HarnessModule;

TEST(Black, ARowStartsBlackAndLinesKeysAndKnobsChangeOnlyTheTemplate) {
    HarnessModule m("black", 160, 120);
    // The frame starts with a visible colour, so a count of zero proves that the render wrote
    // black over it.
    std::fill_n(m.frame(0), 160 * 120, 0x123456u);
    harness_parse(&m.h, 0, "red_level,99");
    harness_attach(&m.h, 0); // the reset comes first: the row is black whatever the template held
    harness_render(&m.h, 0);
    EXPECT_EQ(m.count_lit(0), 0);

    struct Case {
        const char* line;
        ColourLevels want;
    };
    // The cases build on each other, so each expected value is the whole template after that line.
    // Numbers are clamped to 0..255, spaces and letter case do not matter, "reds" matches no key
    // and changes nothing, and "blue" without a number sets 0.
    const Case cases[] = {
        {"red_level,300", {255, 0, 0}}, {"green, 77", {255, 77, 0}}, {"blue_level,12", {255, 77, 12}},
        {"red,-4", {0, 77, 12}},        {"RED,5", {5, 77, 12}},      {"reds,9", {5, 77, 12}},
        {"blue", {5, 77, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        harness_parse(&m.h, 0, c.line);
        EXPECT_EQ(BLACK_TEMPLATE.red_level, c.want.red_level);
        EXPECT_EQ(BLACK_TEMPLATE.green_level, c.want.green_level);
        EXPECT_EQ(BLACK_TEMPLATE.blue_level, c.want.blue_level);
    }
    harness_input(&m.h, 0, test::key_down('T'));
    EXPECT_EQ(BLACK_TEMPLATE.red_level, 255);
    // T changed the template's red to 255 just before, so a lit pixel here would mean that the
    // render reads the template instead of the row's state.
    harness_render(&m.h, 0);
    EXPECT_EQ(m.count_lit(0), 0) << "the showing row keeps its own levels";
    EXPECT_EQ(harness_save(&m.h, 0),
              (std::vector<std::string>{"red_level,255", "green_level,77", "blue_level,0"}));
}

TEST(Black, TheRowsLevelsAreClampedWrittenBackAndFillTheFrame) {
    HarnessModule m("black", 160, 120);
    harness_attach(&m.h, 0);
    *m.state<ColourLevels>(0) = {300, -5, 7};
    harness_render(&m.h, 0);
    EXPECT_EQ(m.state<ColourLevels>(0)->red_level, 255);
    EXPECT_EQ(m.state<ColourLevels>(0)->green_level, 0);
    EXPECT_EQ(m.state<ColourLevels>(0)->blue_level, 7);
    // Red fills bits 16 to 23 and blue the lowest byte, so the clamped levels 255, 0 and 7 give
    // 0xFF0007, with the top byte left at zero.
    for (int32_t i = 0; i < 160 * 120; ++i) ASSERT_EQ(m.frame(0)[i], 0xFF0007u) << i;
}

TEST(Black, KeysAndKnobsSetTheLevels) {
    HarnessModule m("black", 160, 120);
    harness_attach(&m.h, 1);
    struct Case {
        InputEvent ev;
        ColourLevels want;
    };
    // The cases accumulate on row 1. A knob step adds 8, so three steps take red from 64 to 88.
    // With left Ctrl a step is 16, and -20 steps take blue from 128 to 128 - 320 = -192; the
    // template keeps such a value, since clamping is left to the render of the row.
    const Case cases[] = {
        {test::key_down('W'), {64, 0, 0}},
        {test::key_down('F'), {64, 192, 0}},
        {test::key_down('C'), {64, 192, 128}},
        {test::key_down('B', 1), {64, 192, 128}},    // Ctrl held: nothing
        {test::key_down('Q', 0, 1), {64, 192, 128}}, // right Ctrl too
        {test::key_down('Y'), {64, 192, 128}},       // outside the table
        {test::knob_event(1, 0, 3), {88, 192, 128}},
        {test::knob_event(1, 2, -20, 1), {88, 192, -192}}, // times 16 with left Ctrl, not clamped
        {test::knob_event(0, 1, 5), {88, 192, -192}},      // another row's knob
        {test::knob_event(1, 3, 5), {88, 192, -192}},      // knob 3 sets nothing
    };
    for (const Case& c : cases) {
        harness_input(&m.h, 1, c.ev);
        EXPECT_EQ(BLACK_TEMPLATE.red_level, c.want.red_level);
        EXPECT_EQ(BLACK_TEMPLATE.green_level, c.want.green_level);
        EXPECT_EQ(BLACK_TEMPLATE.blue_level, c.want.blue_level);
    }
}

} // namespace
} // namespace tv
