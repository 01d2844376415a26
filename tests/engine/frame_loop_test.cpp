#include "engine/engine_loop.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/fft_track.h"
#include "base/file_fixture.h"
#include "base/frames.h"
#include "base/mixer_flags.h"
#include "base/startup_state.h"
#include "engine/engine_init.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/show_clock.h"
#include "engine/small_engine.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_state.h"
#include "platform/input_devices.h"

namespace tv {
namespace {

// A small engine without sound, displays or loader, its clock in fixed steps and no limiter.
class FrameLoopTest : public test::SmallEngineTest {
  protected:
    std::vector<const char*> extra_lines() const override { return {"master_with_fx"}; }
};

// Many frames through the render phase and the compose with three workers, the faders and views
// moving every frame.
TEST_F(FrameLoopTest, ThreeWorkersOverManyFrames) {
    for (int32_t workers : {3, 1}) {
        ASSERT_TRUE(render_workers_start(workers));
        const int32_t stops[] = {0, 100, 255};
        int32_t frames_before = FRAME_COUNT;
        int32_t time_before = SHOW_TIME_MS.load();
        for (int frame = 0; frame < 400; ++frame) {
            FADER_POS[0] = stops[frame % 3];
            FADER_POS[1] = stops[(frame / 3) % 3];
            FADER_POS[2] = stops[(frame / 9) % 3];
            MIXER_LAYOUT = static_cast<uint8_t>((frame / 27) % 8);
            core_frame();
        }
        EXPECT_EQ(FRAME_COUNT - frames_before, 400);
        EXPECT_EQ(SHOW_TIME_MS.load() - time_before, 400 * 40); // fixed steps of 40 ms
        render_workers_stop();
    }
}

TEST_F(FrameLoopTest, WithoutWorkersTheComposeRendersOnDemand) {
    ASSERT_TRUE(render_workers_start(0));
    FADER_POS[0] = 128;
    core_frame();
    EXPECT_EQ(CHANNEL_DONE[0], 1);
    EXPECT_EQ(CHANNEL_DONE[1], 1);
    EXPECT_EQ(FRAME_COUNT, 1);
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// Esc while loading: the next loading step stops the start-up.
TEST(EngineLoading, AbortStopsAtTheNextStep) {
    test::TempFolder folder;
    config_clear();
    config_add_line("nosound");
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    LOADING_ABORTED = 1;
    EXPECT_FALSE(engine_loading_step());
    EXPECT_FALSE(engine_init());
    LOADING_ABORTED = 0;
    EXPECT_TRUE(engine_loading_step());
    fft_track_free();
    engine_free_frames();
    config_clear();
}

} // namespace
} // namespace tv
