/*
 * Renders single channels into small frames and checks the pixels, the order of the module and
 * posteffects commands, and when a row that asked to be unloaded is emptied. A test module paints
 * 0x010000 plus its row's value, which is 0 after attaching, so a painted frame differs from a
 * cleared one. An unload answered during a render only takes the row out of use;
 * module_finish_unloads later sends the detach and empties it. The last test runs all four
 * channels at once on separate threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "base/frames.h"
#include "engine/module_host.h"
#include "engine/module_render.h"
#include "module_fakes.h"

namespace tv::test {
namespace {

using Commands = std::vector<int>;

class ModuleRenderTest : public ModuleHostTest {
  protected:
    int grass = -1;
    // The test modules for channels 1 to 3, so channel c uses others[c - 1].
    int others[3] = {};
    void SetUp() override {
        // Must come first, because it clears the configuration and the test modules that the
        // following lines set up.
        ModuleHostTest::SetUp();
        configure({"source_grass", "source_barok", "source_picblur", "source_noise"});
        grass = install(0, "grass");
        others[0] = install(1, "barok");
        others[1] = install(2, "picblur");
        others[2] = install(3, "noise");
        module_load_all();
        module_pfx_init();
        // Drops the commands of the posteffects' start, so tests count only their own. The
        // modules' logs are kept and still begin with 0 and 13 from the loading.
        PFX.calls.clear();
    }
};

// An empty channel: a black frame that still passes through its posteffects, and through a further
// channel's when they name one.
struct EmptyCase {
    const char* label;
    int channel;
    // Decides whether a render of channel 3 passes through its posteffects. Channel 3 also runs
    // when another channel names it as next, even with 0 here, as in down_then_master.
    uint8_t master_with_fx;
    int next_layer; // what the channel's posteffects answer
    // The channels whose posteffects must run, in order; empty when none should.
    std::vector<int> pfx_layers;
};

void PrintTo(const EmptyCase& c, std::ostream* os) {
    *os << c.label;
}

class EmptyChannel : public ModuleRenderTest, public testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyChannel, IsBlackAndRunsThePosteffectsItShould) {
    const EmptyCase& c = GetParam();
    MASTER_WITH_FX = c.master_with_fx;
    // Only the starting channel names a next one, so the chain ends after one step: in
    // up_then_right channel 1 answers 2, which gives {1, 2}.
    PFX.next_layer_on = c.channel;
    PFX.next_layer = c.next_layer;
    // Filled with white so that a black result proves the frame was cleared.
    TestFrame frame(0xFFFFFFFFu);
    module_render_layer(c.channel, &frame.slot);
    EXPECT_TRUE(frame.all(0));
    EXPECT_EQ(frame.slot[FRAME_WIDTH * FRAME_HEIGHT], 0xFFFFFFFFu); // the spare row is left alone
    EXPECT_EQ(PFX.layers_of(MODCMD_RENDER), c.pfx_layers);
    // The total equals the number of renders, so the posteffects got no other kind of command.
    EXPECT_EQ(PFX.calls.size(), c.pfx_layers.size());
    for (const FakeCall& p : PFX.calls) {
        EXPECT_EQ(p.frame, &frame.slot);
        EXPECT_EQ(p.layer_state, PFX_CHANNEL[p.layer]);
    }
    EXPECT_TRUE(FAKES[0].commands() == (Commands{0, 13})); // no render and no after-posteffects command
}

// Only 0 to 3 are accepted as the next channel. The values 4, -7 and 100000 would index outside
// the four channel records and must end the chain.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyChannel,
    testing::Values(EmptyCase{"master_over_the_mix", 3, 0, 0, {}}, EmptyCase{"master_with_fx", 3, 1, -1, {3}},
                    EmptyCase{"down", 0, 0, -1, {0}}, EmptyCase{"right_with_fx", 2, 1, -1, {2}},
                    EmptyCase{"up_then_right", 1, 0, 2, {1, 2}},
                    EmptyCase{"down_then_master", 0, 0, 3, {0, 3}},
                    EmptyCase{"master_with_fx_then_down", 3, 1, 0, {3, 0}},
                    EmptyCase{"next_tool_row_ignored", 1, 0, 4, {1}},
                    EmptyCase{"next_negative_ignored", 1, 0, -7, {1}},
                    EmptyCase{"next_far_out_ignored", 1, 0, 100000, {1}}),
    [](const testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.label); });

// The module draws first, the posteffects work on the same slot, and the module gets a last
// command on the finished picture. The status the posteffects answer is stored in the row.
TEST_F(ModuleRenderTest, ModuleThenPosteffectsThenAfterPosteffectsOnOneSlot) {
    place(1, grass);
    LAYER_SLOTS[1].speed = 60;
    CURRENT_ROW = 4; // rows 0 and 1 together
    PFX.status = 9;
    FAKES[0].calls.clear();
    TestFrame frame(0);
    module_render_layer(1, &frame.slot);
    EXPECT_TRUE(frame.all(0x010000u));
    ASSERT_EQ(FAKES[0].commands(), (Commands{MODCMD_RENDER, MODCMD_AFTER_FX}));
    for (const FakeCall& m : FAKES[0].calls) {
        EXPECT_EQ(m.layer, 1);
        EXPECT_EQ(m.frame, &frame.slot);
        EXPECT_EQ(m.selected, 1);
        EXPECT_EQ(m.channel_arg, 1);
        EXPECT_EQ(m.speed, 60);
        EXPECT_EQ(m.layer_state, LAYER_SLOTS[1].state_buf);
    }
    EXPECT_EQ(PFX.layers_of(MODCMD_RENDER), (std::vector<int>{1}));
    EXPECT_EQ(LAYER_SLOTS[1].pfx_status, 9);

    // With row 0 alone selected, the same render must tell the module on row 1 that it is not
    // selected.
    CURRENT_ROW = 0;
    FAKES[0].calls.clear();
    module_render_layer(1, &frame.slot);
    EXPECT_EQ(FAKES[0].calls[0].selected, 0);
}

TEST_F(ModuleRenderTest, NullSlotDrawsIntoTheMixFrame) {
    place(0, grass);
    TestFrame mix(0xFFu);
    // The global slot is put back at the end because it points into a local frame whose pixels are
    // freed when the test returns.
    FrameSlot saved = MIX_FRAME;
    MIX_FRAME = mix.slot;
    module_render_layer(0, nullptr);
    EXPECT_TRUE(mix.all(0x010000u));
    module_render_layer(7, nullptr); // outside 0..3: only cleared
    EXPECT_TRUE(mix.all(0));
    MIX_FRAME = saved;
    EXPECT_EQ(FAKES[0].commands().back(), MODCMD_AFTER_FX);
}

TEST_F(ModuleRenderTest, ChannelOutsideTheFourIsOnlyCleared) {
    place(0, grass);
    FAKES[0].calls.clear();
    TestFrame frame(0x123456u);
    for (int channel : {-1, 4, 99}) {
        module_render_layer(channel, &frame.slot);
        module_render_plain(channel, &frame.slot);
    }
    EXPECT_TRUE(frame.all(0));
    EXPECT_TRUE(FAKES[0].calls.empty());
    EXPECT_TRUE(PFX.calls.empty());
}

// The plain render skips both the posteffects and the after-posteffects command, even for a row
// with a module.
TEST_F(ModuleRenderTest, PlainRenderSendsOnlyTheRenderCommand) {
    place(2, grass);
    FAKES[0].calls.clear();
    TestFrame frame(0);
    module_render_plain(2, &frame.slot);
    EXPECT_TRUE(frame.all(0x010000u));
    EXPECT_EQ(FAKES[0].commands(), (Commands{MODCMD_RENDER}));
    EXPECT_TRUE(PFX.calls.empty());
}

TEST_F(ModuleRenderTest, UnloadDuringTheRenderEmptiesTheRowOnTheEngineThreadAfterwards) {
    place(0, grass);
    std::strcpy(LAYER_SLOTS[0].module_text, "grass");
    FAKES[0].unload_on = MODCMD_RENDER;
    FAKES[0].calls.clear();
    TestFrame frame(0);
    module_render_layer(0, &frame.slot);
    EXPECT_TRUE(frame.all(0x010000u));                              // what the module drew
    EXPECT_EQ(PFX.layers_of(MODCMD_RENDER), (std::vector<int>{0})); // the posteffects still ran
    EXPECT_EQ(FAKES[0].commands(), (Commands{MODCMD_RENDER}));      // no after-posteffects command
    EXPECT_EQ(LAYER_SLOTS[0].module, grass);                        // the row changes later
    // The module index is still there, so code must ask module_row_active rather than test the
    // index to learn whether the row can be used.
    EXPECT_FALSE(module_row_active(0));

    // Until then the row renders as an empty row.
    TestFrame again(0xFFu);
    module_render_plain(0, &again.slot);
    EXPECT_TRUE(again.all(0));
    ModuleCall call{};
    // The waiting row answers like an empty one, so a module that asked to go gets no command but
    // the final detach.
    EXPECT_EQ(module_send(0, MODCMD_TICK, &call), -1);
    EXPECT_EQ(FAKES[0].commands(), (Commands{MODCMD_RENDER}));

    module_finish_unloads();
    EXPECT_EQ(FAKES[0].commands(), (Commands{MODCMD_RENDER, MODCMD_DETACH}));
    EXPECT_EQ(FAKES[0].calls.back().layer, 0);
    EXPECT_EQ(LAYER_SLOTS[0].module, -1);
    EXPECT_EQ(LAYER_SLOTS[0].module_text[0], 0);
    module_finish_unloads(); // nothing left to do
    EXPECT_EQ(FAKES[0].calls.size(), 2u);

    // A row that takes a module again renders normally.
    FAKES[0].unload_on = -1;
    place(0, grass);
    FAKES[0].calls.clear();
    module_render_layer(0, &frame.slot);
    EXPECT_EQ(FAKES[0].commands(), (Commands{MODCMD_RENDER, MODCMD_AFTER_FX}));
}

// Here the answer comes with the last command of the render, so both commands are in the log,
// unlike an unload answered to the render itself.
TEST_F(ModuleRenderTest, UnloadAfterThePosteffectsWaitsForTheEngineThreadToo) {
    place(3, grass);
    MASTER_WITH_FX = 1;
    FAKES[0].unload_on = MODCMD_AFTER_FX;
    FAKES[0].calls.clear();
    TestFrame frame(0);
    module_render_layer(3, &frame.slot);
    EXPECT_EQ(FAKES[0].commands(), (Commands{MODCMD_RENDER, MODCMD_AFTER_FX}));
    EXPECT_EQ(LAYER_SLOTS[3].module, grass);
    module_finish_unloads();
    EXPECT_EQ(FAKES[0].commands().back(), MODCMD_DETACH);
    EXPECT_EQ(LAYER_SLOTS[3].module, -1);
}

// Atomic because four threads use the one posteffects dispatch at once; the call list in PFX is a
// plain vector and could not take that.
std::atomic<int> PFX_RENDERS[4];
void counting_pfx_dispatch(uint8_t command, ModuleCall* call) {
    if (command == MODCMD_RENDER) PFX_RENDERS[call->layer].fetch_add(1);
    call->state = nullptr;
    call->state_size = 0;
    call->pfx_status = 0;
}

TEST_F(ModuleRenderTest, FourChannelsRenderAtTheSameTimeOnTheirOwnThreads) {
    place(0, grass);
    // Each module sits on exactly one row, so its call list is written by one thread only.
    for (int c = 1; c < 4; ++c) place(c, others[c - 1]);
    MASTER_WITH_FX = 1;
    MODULE_PFX_DISPATCH = counting_pfx_dispatch;
    for (auto& n : PFX_RENDERS) n = 0;
    for (FakeModule& m : FAKES) m.calls.clear();
    constexpr int FRAMES = 50;
    std::vector<TestFrame> frames;
    // Growing the vector moves the frames, and a moved pixel vector keeps its memory, so each slot
    // stays valid; a copied frame's slot would point at the old pixels. The threads start only
    // once all four exist.
    for (int c = 0; c < 4; ++c) frames.emplace_back(0);
    std::vector<std::thread> threads;
    for (int c = 0; c < 4; ++c)
        threads.emplace_back([c, &frames] {
            // The channel number is captured by value because the loop changes its variable while
            // the threads already run.
            for (int f = 0; f < FRAMES; ++f) module_render_layer(c, &frames[c].slot);
        });
    for (std::thread& t : threads) t.join();
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(PFX_RENDERS[c].load(), FRAMES);
        // 50 frames with a render and an after-posteffects command each give 100 calls.
        EXPECT_EQ(FAKES[c].calls.size(), size_t{2 * FRAMES});
        EXPECT_TRUE(frames[c].all(0x010000u));
    }
}

} // namespace
} // namespace tv::test
