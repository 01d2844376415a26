#include "base/work_share.h"

#include <algorithm>
#include <thread>

namespace tv {

namespace {

constexpr int32_t PARTS = 8;

// The pass being shared. Its fields are written before its ticket is published and stay as they are
// until every part has finished, so a thread that has claimed a part may read them.
struct SharedPass {
    WorkPartFn part = nullptr;
    void* context = nullptr;
    int64_t items = 0;
    int64_t grain = 1;
    std::atomic<int32_t> finished{0};
};

SharedPass PASS;
std::atomic<bool> PASS_TAKEN{false};
// The pass's ticket: a generation (high 32 bits), the part count (bits 16..31) and the next part to
// claim (low 16 bits). A claim moves the next part on; a new pass takes a new generation, so a stale
// ticket never claims a part of a later pass.
std::atomic<uint64_t> TICKET{0};
// Rung when a pass is published or the busy count reaches 0, for the helpers that sleep.
std::atomic<uint32_t> BELL{0};

void ring() {
    BELL.fetch_add(1, std::memory_order_release);
    BELL.notify_all();
}

// Claims the next part of the open pass; false when none is left.
bool claim(int32_t* index) {
    uint64_t t = TICKET.load(std::memory_order_acquire);
    for (;;) {
        const int32_t next = static_cast<int32_t>(t & 0xFFFF),
                      parts = static_cast<int32_t>((t >> 16) & 0xFFFF);
        if (next >= parts) return false;
        if (TICKET.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
            *index = next;
            return true;
        }
    }
}

void run_claimed(int32_t index) {
    const int64_t units = (PASS.items + PASS.grain - 1) / PASS.grain;
    const int64_t first = std::min(PASS.items, units * index / PARTS * PASS.grain);
    const int64_t end = std::min(PASS.items, units * (index + 1) / PARTS * PASS.grain);
    if (end > first) PASS.part(first, end - first, PASS.context);
    PASS.finished.fetch_add(1, std::memory_order_acq_rel);
}

void pause_or_yield(int32_t* spins) {
    if (++*spins < 2048)
        __builtin_ia32_pause();
    else
        std::this_thread::yield();
}

} // namespace

void work_share(int64_t items, int64_t grain, WorkPartFn part, void* context) {
    if (grain < 1) grain = 1;
    if (items <= grain || PASS_TAKEN.exchange(true, std::memory_order_acquire)) {
        if (items > 0) part(0, items, context);
        return;
    }
    PASS.part = part;
    PASS.context = context;
    PASS.items = items;
    PASS.grain = grain;
    PASS.finished.store(0, std::memory_order_relaxed);
    const uint64_t generation = (TICKET.load(std::memory_order_relaxed) >> 32) + 1;
    TICKET.store(generation << 32 | uint64_t{PARTS} << 16, std::memory_order_release);
    ring();
    int32_t index = 0;
    while (claim(&index)) run_claimed(index);
    for (int32_t spins = 0; PASS.finished.load(std::memory_order_acquire) != PARTS;) pause_or_yield(&spins);
    PASS_TAKEN.store(false, std::memory_order_release);
}

void work_share_help(const std::atomic<int32_t>& busy) {
    for (;;) {
        const uint32_t bell = BELL.load(std::memory_order_acquire);
        int32_t index = 0;
        if (claim(&index)) {
            run_claimed(index);
            continue;
        }
        if (busy.load(std::memory_order_acquire) <= 0) return;
        // Watch for a short while (a pass is usually shared within a millisecond), then sleep.
        int32_t spins = 0;
        while (BELL.load(std::memory_order_acquire) == bell && spins < 4096) {
            __builtin_ia32_pause();
            ++spins;
        }
        BELL.wait(bell, std::memory_order_acquire);
    }
}

void work_share_done(std::atomic<int32_t>& busy) {
    if (busy.fetch_sub(1, std::memory_order_acq_rel) == 1) ring();
}

} // namespace tv
