// -krond-: choosing plugs by key and by line, what each plug receives, the plugs that do nothing, the
// lava columns' slide, scatter, trace and boxes, and china's drop.
#include <gtest/gtest.h>

#include "modules/presentation/_krond_/krond.h"
#include "presentation_fixture.h"

namespace tv::test {
namespace {

class KrondTest : public PresentationTest {
  protected:
    void press(uint8_t key, uint8_t lctrl = 0, uint8_t rctrl = 0) {
        harness_input(&h, 0, key_down(key, lctrl, rctrl));
    }
    int32_t plug() { return st<KrondState>()->plug; }
};

TEST_F(KrondTest, LeftCtrlAndALetterChooseAPlugAndResetItOnlyWhenItChanges) {
    ASSERT_TRUE(open("-krond-", 320, 240));
    EXPECT_EQ(plug(), -1);
    // With no plug the row's own frame is blanked.
    fill(0x445566);
    render_at(100);
    EXPECT_EQ(count_not(0), 0);

    KROND_LAVA.slide = 3;
    testing::internal::CaptureStderr();
    press('L', 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("init: 1"), std::string::npos);
    EXPECT_EQ(plug(), 1);
    EXPECT_EQ(KROND_LAVA.slide, 0) << "lava was reset";
    KROND_LAVA.slide = 5;
    press('L', 1);
    EXPECT_EQ(KROND_LAVA.slide, 5) << "the same plug again: no second reset";

    struct Key {
        uint8_t key, lctrl, rctrl;
        int32_t plug;
        uint8_t text; // lava's text switch afterwards
    };
    const Key keys[] = {
        {'L', 0, 1, 1, 0}, // any Ctrl: not forwarded, no choice
        {'L', 0, 0, 1, 1}, // no Ctrl: to the plug, which switches its text on
        {'Q', 1, 0, 1, 1}, // not a plug key
        {'B', 1, 0, 0, 1}, // plug 0 exists as a number only
        {'H', 1, 0, 7, 1}, {'0', 1, 0, 22, 1}, {'A', 1, 0, 18, 1},
    };
    for (const Key& k : keys) {
        press(k.key, k.lctrl, k.rctrl);
        EXPECT_EQ(plug(), k.plug) << k.key;
        EXPECT_EQ(KROND_LAVA.text, k.text) << k.key;
    }
    // A plug number without a plug draws nothing at all.
    fill(0x445566);
    render_at(200);
    EXPECT_EQ(count_not(0x445566), 0);
}

TEST_F(KrondTest, ThePlugLineChoosesAndResetsAndOtherLinesGoToThePlug) {
    ASSERT_TRUE(open("-krond-", 320, 240));
    ModuleCall reset{};
    krond_dispatch(MODCMD_RESET, &reset);
    EXPECT_EQ(reset.realtime, 1) << "ticks in 20-ms steps";

    KROND_CHINA.speed_down = 3;
    harness_parse(&h, 0, "plug,7");
    EXPECT_EQ(plug(), 7);
    EXPECT_EQ(KROND_CHINA.speed_down, 1) << "china was reset";
    EXPECT_EQ(harness_save(&h, 0), std::vector<std::string>{"plug,7"});
    harness_parse(&h, 0, "pos_shift,4"); // china has no lines
    EXPECT_EQ(KROND_LAVA.slide, 0);

    harness_parse(&h, 0, "plug,1");
    harness_parse(&h, 0, "pos_shift,4");
    harness_parse(&h, 0, "text,1");
    harness_parse(&h, 0, "pos_random,6");
    EXPECT_EQ(KROND_LAVA.scatter, 6) << "applied by the next render";
    render_at(0);
    EXPECT_EQ(harness_save(&h, 0),
              (std::vector<std::string>{"plug,1", "pos_random,6", "pos_shift,4", "text,1"}));

    for (const auto& [line, expected] : {std::pair{"plug,200", 200}, {"plug,-3", 0}, {"plug,999", 255}}) {
        harness_parse(&h, 0, line);
        EXPECT_EQ(plug(), expected) << line;
        fill(0x445566);
        harness_tick(&h, 0, 3);
        render_at(300);
        EXPECT_EQ(count_not(0x445566), 0) << line;
        EXPECT_EQ(harness_save(&h, 0), std::vector<std::string>{"plug," + std::to_string(expected)});
    }
}

TEST_F(KrondTest, LavaColumnsSlideByTheirRemainderAndScatterByTheKeys) {
    ASSERT_TRUE(open("-krond-", 320, 240));
    harness_parse(&h, 0, "plug,1");
    press('D'); // slide 3
    ASSERT_EQ(KROND_LAVA.slide, 3);
    harness_tick(&h, 0, 1);
    EXPECT_EQ(KROND_LAVA.offset[4], 1);
    EXPECT_EQ(KROND_LAVA.offset[5], 2);
    EXPECT_EQ(KROND_LAVA.offset[6], 0);
    harness_tick(&h, 0, 5); // five 20-ms steps
    EXPECT_EQ(KROND_LAVA.offset[4], 6);
    EXPECT_EQ(KROND_LAVA.offset[79], 6);

    press('Y'); // scatter 1: 0..600
    render_at(0);
    int32_t high = 0, distinct = 0;
    for (int32_t c = 0; c < KROND_COLUMNS; ++c) {
        ASSERT_GE(KROND_LAVA.offset[c], 0);
        ASSERT_LE(KROND_LAVA.offset[c], 600);
        high = std::max(high, KROND_LAVA.offset[c]);
        distinct += KROND_LAVA.offset[c] != KROND_LAVA.offset[0];
    }
    EXPECT_GT(high, 300);
    EXPECT_GT(distinct, 40);
    EXPECT_EQ(KROND_LAVA.last_scatter, 1);
    EXPECT_EQ(KROND_LAVA.scatter, 0);
    press('Q'); // scatter 6: flat
    render_at(0);
    for (int32_t c = 0; c < KROND_COLUMNS; ++c) EXPECT_EQ(KROND_LAVA.offset[c], 0) << c;
    // Above 6, possible through the line only, the divisor is negative: offsets below its size.
    harness_parse(&h, 0, "pos_random,255");
    render_at(0);
    for (int32_t c = 0; c < KROND_COLUMNS; ++c) ASSERT_LT(KROND_LAVA.offset[c], 120 * 255 - 721);
}

TEST_F(KrondTest, TheLavaTraceEndsFlatAndBoxesGrowOnlyOnTheText) {
    // A white backdrop, a red box and a text mask of one cell, (2, 1).
    write_picture("krond/lava/lava.tga", 1280, 840, 0xFFFFFFFF);
    write_picture("krond/lava/box.tga", 16, 16, 0xFFFF0000);
    std::vector<uint32_t> mask(80 * 45, 0);
    mask[1 * 80 + 2] = 1;
    write_picture("krond/lava/text.tga", 80, 45, mask, 8);
    ASSERT_TRUE(open("-krond-", 1280, 120));
    harness_parse(&h, 0, "plug,1");
    for (int32_t c = 0; c < KROND_COLUMNS; ++c) KROND_LAVA.offset[c] = 50;
    render_at(0);
    // Antialiased lines stop a pixel short of the right edge.
    for (const int32_t x : {0, 640, 1263, 1270, 1278}) EXPECT_EQ(pixel(x, 50), 0u) << x;
    EXPECT_EQ(pixel(640, 52), 0xFFFFFFu);
    harness_parse(&h, 0, "text,1");
    for (int32_t i = 0; i < 200 && KROND_LAVA.boxes[1][2] < 2; ++i) render_at(0);
    ASSERT_EQ(KROND_LAVA.boxes[1][2], 2);
    render_at(0);
    if (KROND_LAVA.boxes[1][2] == 2) {
        EXPECT_EQ(pixel(32 + 5, 16 + 5), 0xFF0000u);
    }
    // Cells outside the mask never show a box, however high their level.
    int32_t others = 0;
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 1280; ++x)
            others += pixel(x, y) == 0xFF0000u && !(x >= 32 && x < 48 && y >= 16 && y < 32);
    EXPECT_EQ(others, 0);
}

TEST_F(KrondTest, AMissingOrShortTextMaskShowsNoBoxes) {
    write_picture("krond/lava/box.tga", 16, 16, 0xFFFF0000);
    for (const int32_t mask_bytes : {0, 10}) {
        if (mask_bytes)
            write_picture("krond/lava/text.tga", mask_bytes, 1, std::vector<uint32_t>(size_t(mask_bytes), 1),
                          8);
        ASSERT_TRUE(open("-krond-", 1280, 720));
        harness_parse(&h, 0, "plug,1");
        harness_parse(&h, 0, "text,1");
        for (int32_t i = 0; i < 50; ++i) render_at(0);
        int64_t red = 0;
        for (int32_t y = 0; y < 720; ++y)
            for (int32_t x = 0; x < 1280; ++x) red += pixel(x, y) == 0xFF0000u;
        // The ten mask bytes are cells (0..9, 0).
        EXPECT_LE(red, mask_bytes * 256) << mask_bytes;
        for (int32_t y = 16; y < 720; y += 16) ASSERT_NE(pixel(5, y + 5), 0xFF0000u) << mask_bytes;
        harness_close(&h);
    }
}

TEST_F(KrondTest, ChinaKeyQPutsEveryColumnOnTheFirstTextAndStartsTheFlicker) {
    ASSERT_TRUE(open("-krond-", 1280, 720));
    press('H', 1);
    ASSERT_EQ(plug(), 7);
    for (const uint8_t y : {'A', 'S', 'D'}) {
        press(y);
        EXPECT_EQ(KROND_CHINA.speed_down, y == 'A' ? 1 : y == 'S' ? 2 : 3);
    }
    press('X');
    EXPECT_EQ(KROND_CHINA.speed_up, 2);
    press('Q');
    EXPECT_EQ(KROND_CHINA.drop, 1);
    render_at(0);
    for (int32_t k = 0; k < KROND_COLUMNS; ++k) {
        EXPECT_EQ(KROND_CHINA.down[k].y, 0) << k;
        EXPECT_EQ(KROND_CHINA.shows[k], 0) << k;
    }
    EXPECT_EQ(KROND_CHINA.glitch, 200);
    EXPECT_EQ(KROND_CHINA.drop, 0);
    harness_tick(&h, 0, 50);
    EXPECT_EQ(KROND_CHINA.glitch, 150);
    for (int32_t k = 0; k < KROND_COLUMNS; ++k) {
        ASSERT_NEAR(KROND_CHINA.down[k].y, 3 * 50 * KROND_CHINA.down[k].v, 0.01) << k;
        ASSERT_GE(KROND_CHINA.up[k].y, 0);
        ASSERT_LE(KROND_CHINA.up[k].y, 2160);
    }
    press('W');
    render_at(0);
    for (int32_t k = 0; k < KROND_COLUMNS; ++k) EXPECT_EQ(KROND_CHINA.up[k].y, 903) << k;
    EXPECT_EQ(KROND_CHINA.glitch_shows, 1);
}

} // namespace
} // namespace tv::test
