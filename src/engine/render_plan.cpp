#include "engine/render_plan.h"

namespace tv {

namespace {

bool between(uint8_t f) {
    return f != 0 && f != 255;
}

// The worker rule for channel k (1..3), governed by fader k.
bool worker_rule(const RenderPlanInput& in, const uint8_t* wanted, int k) {
    uint8_t f = in.fader[k - 1];
    return wanted[k] || in.render_all || (in.layout == 7 && k != 3) || between(f) ||
           (f == 0 && in.layout == k + 1) || (f == 255 && in.layout == 1);
}

// The engine thread's own channel: the first rule that holds.
int engine_pick(const RenderPlanInput& in, const uint8_t* wanted, uint8_t* target) {
    if (wanted[0] || in.render_all || in.layout == 1 || in.layout == 7) {
        *target = RT_MIX_COPY;
        return 0;
    }
    *target = RT_CHANNEL;
    if (in.fader[2] == 255) return 3;
    if (in.fader[1] == 255) return 2;
    if (in.fader[0] == 255) return 1;
    *target = RT_MIX;
    return 0;
}

// With the single worker the engine thread also takes channel 2 by this rule.
bool engine_channel2_rule(const RenderPlanInput& in, const uint8_t* wanted) {
    uint8_t f = in.fader[1];
    return wanted[2] || between(f) || (f == 0 && (in.layout == 3 || in.layout == 7)) ||
           (f == 255 && (in.layout == 1 || in.layout == 3 || in.layout == 7));
}

} // namespace

uint8_t render_plan_needed(const uint8_t fader[3], uint8_t layout) {
    uint8_t needed = 0;
    // Fader 1 runs unless fader 2 shows channel 2 alone outside the fader-1 view.
    bool fader1 = !(fader[1] == 255 && layout != 5);
    if (fader1) {
        if (fader[0] != 255) needed |= 1;
        if (fader[0] != 0) needed |= 2;
    }
    // Fader 2 runs off 0 unless fader 3 shows channel 3 alone; its second input is channel 2.
    if (fader[2] != 255 && fader[1] != 0) needed |= 4;
    if (layout == 1 || layout == 7) needed |= 1;
    if (layout == 2 || layout == 7) needed |= 2;
    if (layout == 3 || layout == 7) needed |= 4;
    if (layout == 4) needed |= 8;
    if (fader[2] != 0) needed |= 8;
    return needed;
}

RenderPlan render_plan(const RenderPlanInput& in) {
    RenderPlan plan{};
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        plan.thread[k] = -1;
        plan.target[k] = RT_NONE;
        plan.wanted[k] = in.wanted[k];
        plan.engine_order[k] = -1;
    }
    if (in.workers != 1 && in.workers != 3) return plan; // no render phase: the getters render on demand
    if (in.fader[0] == 255 && plan.wanted[0]) plan.wanted[1] = 1;

    int order = 0;
    auto take = [&](int k, int thread, uint8_t target) {
        if (plan.thread[k] >= 0) return; // a channel is rendered by one thread only
        plan.thread[k] = static_cast<int8_t>(thread);
        plan.target[k] = target;
        if (thread == 0) plan.engine_order[order++] = static_cast<int8_t>(k);
    };

    uint8_t target = RT_NONE;
    int pick = engine_pick(in, plan.wanted, &target);
    take(pick, 0, target);
    if (in.workers == 3) {
        for (int k = 1; k <= 3; ++k)
            if (worker_rule(in, plan.wanted, k)) take(k, k, RT_CHANNEL);
    } else {
        if (worker_rule(in, plan.wanted, 1)) take(1, 1, RT_CHANNEL);
        if (worker_rule(in, plan.wanted, 3)) take(3, 1, RT_CHANNEL);
        if (engine_channel2_rule(in, plan.wanted)) take(2, 0, RT_CHANNEL);
    }

    // A channel the compose reads but no rule gave to a thread goes to its own worker (channel 0 and,
    // with the single worker, channel 2 to the engine thread), so no stale frame is mixed.
    uint8_t needed = render_plan_needed(in.fader, in.layout);
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        if (!(needed & (1u << k)) || plan.thread[k] >= 0) continue;
        if (k == 0)
            take(0, 0, RT_MIX);
        else if (in.workers == 3)
            take(k, k, RT_CHANNEL);
        else
            take(k, k == 2 ? 0 : 1, RT_CHANNEL);
    }
    return plan;
}

} // namespace tv
