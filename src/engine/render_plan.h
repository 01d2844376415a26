// The render plan: which thread renders which channel in one frame's render phase, and where.
// A pure function of the fader positions, the wanted channels, the view and the worker count, so the
// frame loop and its tests share one answer: every channel the frame needs is rendered exactly once.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

// Where a planned render writes.
enum RenderTarget : uint8_t {
    RT_NONE = 0,     // not rendered in the render phase
    RT_MIX = 1,      // into MIX_FRAME (channel 0 only)
    RT_MIX_COPY = 2, // into MIX_FRAME, then copied into CHANNEL_FRAME[0]
    RT_CHANNEL = 3,  // into CHANNEL_FRAME[k]
};

struct RenderPlanInput {
    uint8_t fader[3];              // FADER_POS as the frame loop sees it (the modulated positions)
    uint8_t wanted[CHANNEL_COUNT]; // CHANNEL_WANTED
    uint8_t render_all;            // RENDER_ALL
    uint8_t layout;                // MIXER_LAYOUT, 0..7
    int32_t workers;               // 0, 1 (the single worker) or 3
};

struct RenderPlan {
    int8_t thread[CHANNEL_COUNT];       // -1 none, 0 the engine thread, 1..3 the worker of that number
    uint8_t target[CHANNEL_COUNT];      // RenderTarget of each channel
    uint8_t wanted[CHANNEL_COUNT];      // the wanted set after the fader-1 rule (channel 1 follows channel 0)
    int8_t engine_order[CHANNEL_COUNT]; // channels the engine thread renders, in order; -1 ends
};

// Channels (bit k for channel k) that the compose renders on demand when there are no workers.
uint8_t render_plan_needed(const uint8_t fader[3], uint8_t layout);

RenderPlan render_plan(const RenderPlanInput& in);

} // namespace tv
