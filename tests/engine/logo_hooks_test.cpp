// The mixer's calls into the logo show: a restart sends the reset, a frame the tick and the render
// with one call record of whole 20-ms steps, channel 3 and the slot MIX_FRAME.
#include <gtest/gtest.h>

#include "base/frames.h"
#include "engine/module_fakes.h"
#include "mixer/mixer_hooks.h"

namespace tv::test {
namespace {

TEST_F(ModuleHostTest, TheLogoShowGetsTickAndRenderWithOneRecord) {
    install(0, "morvax");
    MIXER_HOOKS.logo_restart();
    MIXER_HOOKS.logo_frame(3);
    const std::vector<FakeCall>& calls = FAKES[0].calls;
    ASSERT_EQ(FAKES[0].commands(), (std::vector<int>{MODCMD_RESET, MODCMD_TICK, MODCMD_RENDER}));
    for (int i : {1, 2}) {
        EXPECT_EQ(calls[size_t(i)].time, 3) << i;
        EXPECT_EQ(calls[size_t(i)].layer, 3) << i;
        EXPECT_EQ(calls[size_t(i)].frame, &MIX_FRAME) << i;
        EXPECT_EQ(calls[size_t(i)].layer_state, nullptr) << i;
    }
    EXPECT_EQ(calls[2].channel_arg, 3);
}

} // namespace
} // namespace tv::test
