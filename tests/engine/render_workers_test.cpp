/*
 * Feeds the render threads plans made by render_plan and a callback that notes which thread
 * rendered which channel. The test thread acts as the engine thread: it clears the notes, runs the
 * phase and reads them once render_workers_run has returned.
 */
#include "engine/render_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tv {
namespace {

// Per channel: the thread that rendered it in this frame and how often; written only by that thread.
std::thread::id RENDERED_BY[CHANNEL_COUNT];
int32_t RENDER_COUNT[CHANNEL_COUNT];
// Callbacks running at this moment; a value above 0 after the phase would mean a worker was still
// rendering.
std::atomic<int32_t> IN_PHASE{0};

void record(int32_t channel, uint8_t) {
    ++IN_PHASE;
    RENDERED_BY[channel] = std::this_thread::get_id();
    ++RENDER_COUNT[channel];
    --IN_PHASE;
}

TEST(RenderWorkers, ThreadCountFromSettingAndProcessors) {
    struct Case {
        uint8_t setting;
        int32_t processors;
        uint8_t threads;
    };
    // Setting 4 is capped by the processors: two give 2 threads, one gives 0. Setting 1 follows
    // them: 8 give 4 threads, 3 give 2.
    const Case cases[] = {{4, 2, 2}, {4, 1, 0}, {4, 8, 4}, {1, 8, 4}, {1, 3, 2},
                          {2, 8, 2}, {2, 1, 0}, {0, 8, 0}, {3, 8, 4}, {8, 2, 2}};
    for (const Case& c : cases) EXPECT_EQ(render_threads_for(c.setting, c.processors), c.threads);
    // The engine thread is one of the render threads, so 4 threads need 3 workers.
    EXPECT_EQ(render_worker_count_of(4), 3);
    EXPECT_EQ(render_worker_count_of(2), 1);
    EXPECT_EQ(render_worker_count_of(0), 0);
}

// Many frames of changing plans: every planned channel is rendered once a frame, on its own thread,
// and nothing runs after the phase returns.
TEST(RenderWorkers, LockStepOverManyFrames) {
    for (int32_t workers : {1, 3}) {
        ASSERT_TRUE(render_workers_start(workers));
        ASSERT_EQ(render_workers_count(), workers);
        const std::thread::id engine = std::this_thread::get_id();
        const uint8_t stops[] = {0, 128, 255};
        // Faders, view and wanted channel repeat together after 216 frames (27 fader settings
        // times 8 views). Frame 100 has faders 128, 0, 255, view 3 and channel 0 wanted.
        for (int frame = 0; frame < 3000; ++frame) {
            RenderPlanInput in{};
            in.fader[0] = stops[frame % 3];
            in.fader[1] = stops[(frame / 3) % 3];
            in.fader[2] = stops[(frame / 9) % 3];
            in.layout = static_cast<uint8_t>((frame / 27) % 8);
            in.wanted[frame % 4] = 1;
            in.workers = workers;
            RenderPlan plan = render_plan(in);
            // Plain integers can be cleared here only because no worker runs between phases.
            for (int k = 0; k < CHANNEL_COUNT; ++k) RENDER_COUNT[k] = 0;
            render_workers_run(plan, record);
            EXPECT_EQ(IN_PHASE.load(), 0);
            for (int k = 0; k < CHANNEL_COUNT; ++k) {
                ASSERT_EQ(RENDER_COUNT[k], plan.thread[k] >= 0 ? 1 : 0) << "frame " << frame << " ch " << k;
                if (plan.thread[k] == 0) {
                    EXPECT_EQ(RENDERED_BY[k], engine);
                }
                if (plan.thread[k] > 0) {
                    EXPECT_NE(RENDERED_BY[k], engine);
                }
            }
        }
        render_workers_stop();
        EXPECT_EQ(render_workers_count(), 0);
    }
}

TEST(RenderWorkers, StopWithoutStartAndRestart) {
    // Stopping must also work when no worker was ever started.
    render_workers_stop();
    EXPECT_TRUE(render_workers_start(0));
    EXPECT_EQ(render_workers_count(), 0);
    EXPECT_TRUE(render_workers_start(3));
    EXPECT_TRUE(render_workers_start(1)); // a restart ends the previous workers first
    EXPECT_EQ(render_workers_count(), 1);
    render_workers_stop();
}

} // namespace
} // namespace tv
