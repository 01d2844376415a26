// The render workers: none, one or three threads that render their channels of a frame while the
// engine thread renders its own, in lock-step with the engine thread (each worker runs exactly once
// per frame, and the frame goes on only when every worker has finished).
#pragma once

#include <cstdint>

#include "engine/render_plan.h"

namespace tv {

// Renders one channel into the plan's target; called on the thread the plan gives the channel.
using RenderChannelFn = void (*)(int32_t channel, uint8_t target);

// Starts count workers (0, 1 or 3); false when they could not be started (then none run). Sets
// RENDER_THREADS to the setting of the workers running (4, 2 or 0), so the mixer renders on demand
// exactly when none runs.
bool render_workers_start(int32_t count);
int32_t render_workers_count();
// One render phase: the workers render their channels of the plan while the calling thread renders
// the engine thread's channels in their order; a thread done with its own channels takes parts of the
// passes the others share (work_share) until all are done; then it returns.
void render_workers_run(const RenderPlan& plan, RenderChannelFn render);
// Runs part(index, parts, context) for index 0 .. parts - 1 with parts = workers + 1: part 0 on the
// calling thread, one on each worker, at once; returns when all are done. Between render phases only.
void render_workers_split(void (*part)(int32_t index, int32_t parts, void* context), void* context);
// Ends and joins the workers.
void render_workers_stop();

// The worker count of a "render_mth" setting on a machine with the given processors: 4 (and the
// undefined 3, 5..8) three workers with four processors or more, else one with two or three, else
// none; 2 one worker with two or more processors; 1 like 4; 0 none. Given as RENDER_THREADS values
// 4, 2, 0.
uint8_t render_threads_for(uint8_t setting, int32_t processors);
int32_t render_worker_count_of(uint8_t render_threads);

} // namespace tv
