// The frame limiter: limited frames end at least a period apart on the millisecond timer; with the
// limiter off no frame waits.
#include <gtest/gtest.h>

#include "base/engine_settings.h"
#include "engine/engine_loop.h"
#include "os/time.h"

namespace tv {
namespace {

TEST(FrameLimiter, FramesEndAtLeastAPeriodApart) {
    struct Case {
        int32_t fps_max;
        uint32_t period_ms;
    };
    for (const Case c : {Case{50, 20}, Case{99, 10}, Case{1000, 1}}) {
        SCOPED_TRACE(c.fps_max);
        FIXED_STEP = 0;
        FPS_NOLIMIT = 0;
        FPS_MAX = c.fps_max;
        core_frame_limiter(); // sets the mark
        uint32_t last = os_time_ms();
        for (int frame = 0; frame < 5; ++frame) {
            core_frame_limiter();
            const uint32_t now = os_time_ms();
            EXPECT_GE(now - last, c.period_ms);
            last = now;
        }
    }
}

TEST(FrameLimiter, NoWaitWhenOffOrInFixedSteps) {
    struct Case {
        uint8_t fixed_step, nolimit;
        int32_t fps_max;
    };
    for (const Case c : {Case{1, 0, 50}, Case{0, 1, 50}, Case{0, 0, 0}}) {
        FIXED_STEP = c.fixed_step;
        FPS_NOLIMIT = c.nolimit;
        FPS_MAX = c.fps_max;
        const uint32_t start = os_time_ms();
        // A waiting limiter would take 20 s for these.
        for (int frame = 0; frame < 1000; ++frame) core_frame_limiter();
        EXPECT_LT(os_time_ms() - start, 10000u);
    }
}

} // namespace
} // namespace tv
