// While the logo show is on, the compose ticks the channels as always and then hands the output
// picture to the logo show, composing nothing else.
#include <gtest/gtest.h>

#include "mixer/mixer_fixture.h"
#include "mixer/mixer_hooks.h"

namespace tv::test {
namespace {

struct LogoSeen {
    int calls = 0;
    int32_t t20 = -1;
    FrameSlot mix = nullptr;
};
LogoSeen SEEN;

void logo_spy(int32_t t20) {
    ++SEEN.calls;
    SEEN.t20 = t20;
    SEEN.mix = MIX_FRAME;
    for (int64_t i = 0; i < frame_pixels(); ++i) MIX_FRAME[i] = 0x00123456u;
}

TEST_F(MixerTest, TheLogoShowReplacesTheComposeWithItsOwnPicture) {
    const MixerHooks kept = MIXER_HOOKS;
    MIXER_HOOKS.logo_frame = logo_spy;
    LOGO_SHOW = 1;
    TICK_REMAINDER = 0;
    const FrameSlot output = OUTPUT_FRAME, mix = MIX_FRAME;
    fill(OUTPUT_FRAME, 0);
    mixer_compose(45);
    MIXER_HOOKS = kept;
    LOGO_SHOW = 0;
    EXPECT_EQ(SEEN.calls, 1);
    EXPECT_EQ(SEEN.t20, 2);      // whole 20-ms steps; the 5 ms left wait for the next frame
    EXPECT_EQ(SEEN.mix, output); // drawn straight into the output picture
    EXPECT_EQ(OUTPUT_FRAME, output);
    EXPECT_EQ(MIX_FRAME, mix);
    EXPECT_TRUE(all(OUTPUT_FRAME, 0x00123456u));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(renders(k), 0) << k;
    // The channels' modules were ticked.
    int ticks = 0;
    for (const FakeCall& c : FAKES[0].calls) ticks += c.command == MODCMD_TICK;
    EXPECT_EQ(ticks, 1);
}

} // namespace
} // namespace tv::test
