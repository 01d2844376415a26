// render: the frame so many frames back out of the mixer's history, the history's users and store
// point, the keys, knobs and parameter lines.
#include <gtest/gtest.h>

#include <vector>

#include "base/frames.h"
#include "mixer/mixer_compose.h"
#include "modules/picture/render/render.h"
#include "source_fixture.h"

namespace tv::test {
namespace {

constexpr int32_t W = 160, H = 120;

class RenderReplay : public SourceTest {
  protected:
    std::vector<uint32_t> history[RENDER_HISTORY_COUNT];

    void SetUp() override {
        HISTORY_USERS = 0;
        HISTORY_STORE_POINT = 0;
        HISTORY_INDEX = 0;
        ASSERT_TRUE(open("render", W, H));
        // Numbered history frames: frame k holds k + 1 in every pixel.
        for (int32_t k = 0; k < RENDER_HISTORY_COUNT; ++k) {
            history[k].assign(size_t(W) * (H + 1), uint32_t(k + 1));
            RENDER_HISTORY[k] = history[k].data();
        }
    }
    void TearDown() override {
        SourceTest::TearDown();
        for (FrameSlot& slot : RENDER_HISTORY) slot = nullptr;
    }
    RenderState* state() { return st<RenderState>(0); }
};

TEST_F(RenderReplay, TheFrameComesSoManyFramesBackFromTheNewest) {
    harness_attach(&h, 0);
    // The first render after the reset leaves the frame as it was.
    std::fill_n(harness_frame(&h, 0), W * H, 0xABCDEFu);
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 7, 7), 0xABCDEFu);
    const struct {
        int32_t index, pos;
        uint32_t shown;
    } cases[] = {{5, 0, 6}, {5, 7, 7}, {5, 3, 3}, {0, 1, 8}, {7, 7, 1}, {2, 2, 1}};
    for (const auto& c : cases) {
        HISTORY_INDEX = uint8_t(c.index);
        parse(0, "render_pos," + std::to_string(c.pos));
        harness_render(&h, 0);
        EXPECT_EQ(pixel(0, 0, 0), c.shown) << c.index << " " << c.pos;
        EXPECT_EQ(pixel(0, W - 1, H - 1), c.shown) << c.index << " " << c.pos;
    }
    // "clear" clears once; with no stored frame the cleared frame stays.
    RENDER_HISTORY[HISTORY_INDEX] = nullptr;
    parse(0, "render_pos,0");
    parse(0, "clear");
    harness_render(&h, 0);
    EXPECT_EQ(lit(0), 0);
    EXPECT_EQ(state()->clear, 0);
}

TEST_F(RenderReplay, EachRowCountsAsAUserOfTheHistory) {
    HISTORY_STORE_POINT = 1;
    harness_attach(&h, 0);
    EXPECT_EQ(HISTORY_USERS, 1);
    EXPECT_EQ(HISTORY_STORE_POINT, 0); // a reset stores the mix again
    harness_attach(&h, 1);
    EXPECT_EQ(HISTORY_USERS, 2);
    harness_detach(&h, 0);
    EXPECT_EQ(HISTORY_USERS, 1); // the other row keeps the history running
    harness_detach(&h, 1);
    EXPECT_EQ(HISTORY_USERS, 0);
    harness_detach(&h, 1);
    EXPECT_EQ(HISTORY_USERS, 0);
}

TEST_F(RenderReplay, LinesKeysAndKnobsSetThePositionAndTheStorePoint) {
    harness_attach(&h, 0);
    const struct {
        const char* line;
        int32_t pos;
        uint8_t point;
    } lines[] = {{"store_point,output", 7, 1}, {"store_point,mixer", 7, 0}, {"store_point,output", 7, 1},
                 {"store_point,other", 7, 0},  {"render_pos,5", 5, 0},      {"render_pos,12", 7, 0},
                 {"render_pos,-3", 0, 0},      {"render_pos,4", 4, 0},      {"render_pos,", 0, 0}};
    for (const auto& l : lines) {
        parse(0, l.line);
        EXPECT_EQ(state()->render_pos, l.pos) << l.line;
        EXPECT_EQ(HISTORY_STORE_POINT, l.point) << l.line;
    }
    parse(0, "render_pos,5");
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"store_point,mixer", "render_pos,5"}));
    press(0, '1');
    EXPECT_EQ(state()->render_pos, 0);
    press(0, '8');
    EXPECT_EQ(state()->render_pos, 7);
    press(0, '3', true); // not with Ctrl
    EXPECT_EQ(state()->render_pos, 7);
    press(0, 'O');
    EXPECT_EQ(HISTORY_STORE_POINT, 1);
    EXPECT_EQ(harness_save(&h, 0)[0], "store_point,output");
    press(0, 'M');
    EXPECT_EQ(HISTORY_STORE_POINT, 0);
    InputEvent knob{};
    knob.type = INPUT_KNOBS;
    knob.knob_changed[0][0] = 1;
    for (const auto& [delta, pos] : {std::pair{-3, 4}, std::pair{-9, 0}, std::pair{20, 7}}) {
        knob.knob_delta[0][0] = int8_t(delta);
        harness_input(&h, 0, knob);
        EXPECT_EQ(state()->render_pos, pos) << delta;
    }
}

} // namespace
} // namespace tv::test
