#include "engine/render_plan.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

RenderPlanInput make(uint8_t f1, uint8_t f2, uint8_t f3, uint8_t wanted_bits, uint8_t layout, uint8_t all,
                     int workers) {
    RenderPlanInput in{};
    in.fader[0] = f1;
    in.fader[1] = f2;
    in.fader[2] = f3;
    for (int k = 0; k < CHANNEL_COUNT; ++k) in.wanted[k] = (wanted_bits >> k) & 1;
    in.layout = layout;
    in.render_all = all;
    in.workers = workers;
    return in;
}

// Every combination of fader stops, wanted sets, views, RENDER_ALL and worker counts: each channel the
// compose reads is rendered, each rendered channel by exactly one thread, the engine's list matches.
TEST(RenderPlan, EveryNeededChannelRenderedOnceByOneThread) {
    const uint8_t stops[] = {0, 128, 255};
    for (int workers : {1, 3})
        for (uint8_t f1 : stops)
            for (uint8_t f2 : stops)
                for (uint8_t f3 : stops)
                    for (int wanted = 0; wanted < 16; ++wanted)
                        for (uint8_t layout = 0; layout < 8; ++layout)
                            for (uint8_t all = 0; all < 2; ++all) {
                                RenderPlanInput in = make(f1, f2, f3, wanted, layout, all, workers);
                                RenderPlan p = render_plan(in);
                                uint8_t needed = render_plan_needed(in.fader, layout);
                                int engine_count = 0;
                                for (int k = 0; k < CHANNEL_COUNT; ++k) {
                                    SCOPED_TRACE(testing::Message()
                                                 << "w" << workers << " f" << int(f1) << "," << int(f2) << ","
                                                 << int(f3) << " want" << wanted << " lay" << int(layout)
                                                 << " all" << int(all) << " ch" << k);
                                    if (needed & (1 << k)) {
                                        EXPECT_GE(p.thread[k], 0);
                                    }
                                    if (p.thread[k] == 0) ++engine_count;
                                    if (p.thread[k] > 0) {
                                        EXPECT_NE(k, 0); // channel 0 lives in MIX_FRAME: engine thread only
                                        EXPECT_LE(p.thread[k], workers);
                                        if (workers == 3) {
                                            EXPECT_EQ(p.thread[k], k);
                                        }
                                    }
                                    EXPECT_EQ(p.thread[k] < 0, p.target[k] == RT_NONE);
                                    if (k > 0 && p.thread[k] >= 0) {
                                        EXPECT_EQ(p.target[k], RT_CHANNEL);
                                    }
                                }
                                int listed = 0;
                                while (listed < CHANNEL_COUNT && p.engine_order[listed] >= 0) {
                                    EXPECT_EQ(p.thread[p.engine_order[listed]], 0);
                                    ++listed;
                                }
                                EXPECT_EQ(listed, engine_count);
                                EXPECT_GE(engine_count, 1); // the engine thread always renders a channel
                            }
}

TEST(RenderPlan, NoWorkersMeansNoRenderPhase) {
    RenderPlan p = render_plan(make(128, 128, 128, 15, 7, 1, 0));
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        EXPECT_EQ(p.thread[k], -1);
        EXPECT_EQ(p.engine_order[k], -1);
    }
}

// The frame loop's own cases, with the result each gives.
TEST(RenderPlan, FrameLoopCases) {
    struct Case {
        const char* what;
        RenderPlanInput in;
        int8_t thread[4];
        uint8_t target0;
    };
    const Case cases[] = {
        // Fader 1 at 255, no view: the engine renders channel 1, worker 1 nothing, workers 2 and 3 theirs.
        {"fader1 alone", make(255, 128, 128, 0, 0, 0, 3), {-1, 0, 2, 3}, RT_NONE},
        // Channel 0 wanted while fader 1 is at 255: the engine renders channel 0 with its copy, worker 1
        // renders channel 1 (wanted along with channel 0).
        {"ch0 wanted, fader1 alone", make(255, 0, 0, 1, 0, 0, 3), {0, 1, -1, -1}, RT_MIX_COPY},
        // Channel 2 wanted with fader 2 at 255: the engine takes it, worker 2 does not render it again.
        {"no double render", make(0, 255, 0, 4, 0, 0, 3), {-1, -1, 0, -1}, RT_NONE},
        // The single worker: the engine's pick is channel 2 and its channel-2 rule does not repeat it.
        {"single worker, ch2 once", make(0, 255, 0, 4, 3, 0, 1), {-1, -1, 0, -1}, RT_NONE},
        // Fader 3 at 255 in the quad view: channel 3 is rendered by worker 3.
        {"quad with fader3 alone", make(0, 0, 255, 0, 7, 0, 3), {0, 1, 2, 3}, RT_MIX_COPY},
        // All faders at 0, master view: only channel 0, into MIX_FRAME without a copy.
        {"plain channel 0", make(0, 0, 0, 0, 0, 0, 3), {0, -1, -1, -1}, RT_MIX},
        // The single worker renders channels 1 and 3, the engine 0 and 2.
        {"single worker split", make(128, 128, 128, 0, 0, 0, 1), {0, 1, 0, 1}, RT_MIX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderPlan p = render_plan(c.in);
        for (int k = 0; k < CHANNEL_COUNT; ++k) EXPECT_EQ(p.thread[k], c.thread[k]) << "channel " << k;
        EXPECT_EQ(p.target[0], c.target0);
    }
}

TEST(RenderPlan, NeededFollowsTheCompose) {
    struct Case {
        uint8_t f[3];
        uint8_t layout;
        uint8_t needed;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 0x1},     // fader 1 shows channel 0 only
        {{255, 0, 0}, 0, 0x2},   // fader 1 shows channel 1 only
        {{128, 0, 0}, 0, 0x3},   // both
        {{0, 255, 0}, 0, 0x4},   // fader 2 alone skips fader 1
        {{0, 255, 0}, 5, 0x5},   // ... except in the fader-1 view
        {{0, 128, 255}, 0, 0x9}, // fader 3 alone skips fader 2
        {{0, 0, 0}, 4, 0x9},     // channel 3's view
        {{0, 0, 0}, 7, 0x7},     // the quad view renders channels 0 to 2
    };
    for (const Case& c : cases) EXPECT_EQ(render_plan_needed(c.f, c.layout), c.needed);
}

} // namespace
} // namespace tv
