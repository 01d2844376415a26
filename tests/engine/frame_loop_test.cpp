#include "engine/engine_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <thread>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/fft_track.h"
#include "base/file_fixture.h"
#include "base/frames.h"
#include "base/mixer_flags.h"
#include "base/snap_requests.h"
#include "base/startup_state.h"
#include "engine/engine_init.h"
#include "engine/mixer_keys.h"
#include "engine/module_fakes.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/show_clock.h"
#include "engine/small_engine.h"
#include "gui/panel.h"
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
    // Also when the setting asked for workers (a start without them, as the benchmarks and tools do):
    // the setting follows the workers running.
    RENDER_THREADS = 4;
    ASSERT_TRUE(render_workers_start(0));
    EXPECT_EQ(RENDER_THREADS, 0);
    FADER_POS[0] = 128;
    core_frame();
    EXPECT_EQ(CHANNEL_DONE[0], 1);
    EXPECT_EQ(CHANNEL_DONE[1], 1);
    EXPECT_EQ(FRAME_COUNT, 1);
    ASSERT_TRUE(render_workers_start(3));
    EXPECT_EQ(RENDER_THREADS, 4);
    render_workers_stop();
}

// Two test modules on rows 0 and 1 that ask to be unloaded, one during its render and one after the
// posteffects, with no workers (the compose renders on demand) and with three (worker 1 renders row 1
// while fader 1 mixes).
class UnloadFrame : public test::SmallEngineTest {
  protected:
    std::vector<const char*> extra_lines() const override { return {"source_grass", "source_barok"}; }
    void SetUp() override {
        module_table_reset();
        for (test::FakeModule& m : test::FAKES) m = test::FakeModule{};
        for (int i = 0; i < MODULE_COUNT; ++i)
            for (int n = 0; n < 2; ++n)
                if (std::strcmp(MODULE_TABLE[i].name, n == 0 ? "grass" : "barok") == 0) {
                    MODULE_TABLE[i].dispatch = test::FAKE_DISPATCH[n];
                    modules[n] = i;
                }
        SmallEngineTest::SetUp();
    }
    void TearDown() override {
        SmallEngineTest::TearDown();
        module_host_reset();
        for (test::FakeModule& m : test::FAKES) m = test::FakeModule{};
    }
    int modules[2] = {};
};

TEST_F(UnloadFrame, TheRowIsEmptiedOnTheEngineThreadInTheFrameOfTheRequest) {
    for (int32_t workers : {0, 3}) {
        SCOPED_TRACE(workers);
        ASSERT_TRUE(render_workers_start(workers));
        FADER_POS[0] = 128;
        for (int row = 0; row < 2; ++row) {
            LAYER_SLOTS[row].module = modules[row];
            module_attach(row);
            std::snprintf(LAYER_SLOTS[row].module_text, sizeof LAYER_SLOTS[row].module_text, "fake");
            test::FAKES[row].calls.clear();
        }
        test::FAKES[0].unload_on = MODCMD_RENDER;
        test::FAKES[1].unload_on = MODCMD_AFTER_FX;
        core_frame();
        // With workers the rows are empty before the compose ticks them; without, the compose ticks
        // and then renders them.
        const std::vector<int> seen[2][2] = {
            {{MODCMD_TICK, MODCMD_RENDER, MODCMD_DETACH},
             {MODCMD_TICK, MODCMD_RENDER, MODCMD_AFTER_FX, MODCMD_DETACH}},
            {{MODCMD_RENDER, MODCMD_DETACH}, {MODCMD_RENDER, MODCMD_AFTER_FX, MODCMD_DETACH}}};
        for (int row = 0; row < 2; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(LAYER_SLOTS[row].module, -1);
            EXPECT_EQ(LAYER_SLOTS[row].module_text[0], 0);
            EXPECT_EQ(test::FAKES[row].commands(), seen[workers > 0][row]);
            ASSERT_FALSE(test::FAKES[row].calls.empty());
            EXPECT_EQ(test::FAKES[row].calls.back().layer, row);
            EXPECT_EQ(test::FAKES[row].calls.back().thread, std::this_thread::get_id());
        }
        if (workers > 0) {
            EXPECT_NE(test::FAKES[1].calls[0].thread, std::this_thread::get_id());
        }
        // The rows stay empty: the next frame sends nothing.
        test::FAKES[0].calls.clear();
        test::FAKES[1].calls.clear();
        core_frame();
        EXPECT_TRUE(test::FAKES[0].calls.empty());
        EXPECT_TRUE(test::FAKES[1].calls.empty());
        render_workers_stop();
    }
}

} // namespace
} // namespace tv

namespace tv {
namespace {

void nosound_160x120() {
    config_clear();
    config_add_line("nosound");
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
}

// Esc while loading: the next loading step stops the start-up.
TEST(EngineLoading, AbortStopsAtTheNextStep) {
    test::TempFolder folder;
    nosound_160x120();
    LOADING_ABORTED = 1;
    EXPECT_FALSE(engine_loading_step());
    EXPECT_FALSE(engine_init());
    LOADING_ABORTED = 0;
    EXPECT_TRUE(engine_loading_step());
    fft_track_free();
    engine_free_frames();
    config_clear();
}

// A second start in one process begins with the keys and the GUI's flags at rest: no command line
// half typed (which would swallow every key), no browsing position, no snapshot flash.
TEST(EngineInit, ClearsTheKeyAndPanelFlagsBesideTheInputRecord) {
    test::TempFolder folder;
    nosound_160x120();
    COMMAND_LINE_MODE = 1;
    COMMAND_LINE_ACTIVE = 1;
    std::snprintf(COMMAND_LINE_TEXT, sizeof COMMAND_LINE_TEXT, "00:00:01.000,end");
    TYPED_CHAR_HOOK = mixer_type_char;
    BROWSE_INDEX = 3;
    RIGHT_KEY_TIME = 900;
    GUI_KEYS_TAKEN = 1;
    GUI_SNAP_REQUEST = 5;
    GUI_STATE_SNAP_REQUEST = 7;
    ASSERT_TRUE(engine_init());
    EXPECT_EQ(COMMAND_LINE_MODE, 0);
    EXPECT_EQ(COMMAND_LINE_ACTIVE, 0);
    EXPECT_EQ(COMMAND_LINE_TEXT[0], 0);
    EXPECT_EQ(TYPED_CHAR_HOOK, nullptr);
    EXPECT_EQ(BROWSE_INDEX, 0);
    EXPECT_EQ(RIGHT_KEY_TIME, 0);
    EXPECT_EQ(GUI_KEYS_TAKEN, 0);
    EXPECT_EQ(GUI_SNAP_REQUEST, 0);
    EXPECT_EQ(GUI_STATE_SNAP_REQUEST, 0);
    engine_release();
    config_clear();
}

// A quit asked before the main thread's pump runs (a termination request at once) ends the engine
// thread without loading, instead of leaving it waiting for the pump.
TEST(EngineLoading, AQuitBeforeThePumpRunsEndsTheEngineThread) {
    config_clear();
    config_add_line("nosound");
    config_add_line("noloader");
    PUMP_ALIVE = 0;
    ENGINE_FINISHED = 0;
    QUIT_STATE = 2;
    std::thread engine(core_engine_thread);
    for (int i = 0; i < 3000 && !ENGINE_FINISHED.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ENGINE_FINISHED.load()) {
        engine.detach();
        FAIL() << "the engine thread still waits for the pump";
    }
    engine.join();
    EXPECT_EQ(ENGINE_EXIT_CODE.load(), 1);
    EXPECT_EQ(ENGINE_UP.load(), 0);
    QUIT_STATE = 0;
    config_clear();
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// A show whose first event is at 23:59:59: its first frame brings a whole day of elapsed time to the
// faders, the rows' ticks and the compose, which take it in 64-bit arithmetic (the sanitizer build
// stops on an overflow), and the frames after it go on in steps.
TEST(EngineClock, AShowStartingAt235959RunsItsFrames) {
    test::TempFolder folder;
    test::write_file("dat/late.ctl",
                     "23:59:59.000,start\n23:59:59.100,mixer,cross_fade,{for,0,255,5,2000}\n");
    config_clear();
    for (const char* l : {"nosound", "noloader", "fps25", "fps_nolimit", "master_with_fx", "replay=late.ctl"})
        config_add_line(l);
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    QUIT_STATE = 0;
    clock_reset();
    ASSERT_TRUE(engine_init());
    module_load_all();
    ASSERT_TRUE(render_workers_start(3));
    EXPECT_EQ(SHOW_TIME_MS.load(), 86399000);
    for (int frame = 0; frame < 5; ++frame) core_frame();
    EXPECT_EQ(SHOW_TIME_MS.load(), 86399000 + 5 * 40);
    EXPECT_GT(FADER_POS[0], 0); // the ramp began
    render_workers_stop();
    module_shutdown_all();
}

} // namespace
} // namespace tv
