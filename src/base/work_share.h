// Sharing a heavy whole-frame pass with threads that would otherwise wait: the pass is cut into parts,
// the calling thread takes them one after another, and every thread waiting in work_share_help takes
// them too. Each part writes only its own items, so the result does not depend on who ran which part.
// Two passes can be shared at once; a third thread that shares meanwhile runs its pass alone.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv {

// One part: items first .. first + count - 1.
using WorkPartFn = void (*)(int64_t first, int64_t count, void* context);

// Runs part over items 0 .. items - 1 in parts that start at multiples of grain; returns when every
// part has run. Parts may run on other threads at the same time.
void work_share(int64_t items, int64_t grain, WorkPartFn part, void* context);

template <class F> void work_share(int64_t items, int64_t grain, const F& part) {
    work_share(
        items, grain,
        [](int64_t first, int64_t count, void* context) { (*static_cast<const F*>(context))(first, count); },
        const_cast<F*>(&part));
}

// Takes parts of shared passes until busy (the threads still at their own work) reaches 0.
void work_share_help(const std::atomic<int32_t>& busy);
// Counts busy down by one; the last one wakes the helpers so that they return.
void work_share_done(std::atomic<int32_t>& busy);

} // namespace tv
