#include "base/work_share.h"

#include <algorithm>
#include <thread>

#include "base/spin_wait.h"

namespace tv {

namespace {

constexpr int32_t PARTS = 8;
constexpr int32_t SLOTS = 2; // passes shared at once

// A pass being shared. Its fields are written before its ticket is published and stay as they are
// until every part has finished, so a thread that has claimed a part may read them.
struct SharedPass {
    WorkPartFn part = nullptr;
    void* context = nullptr;
    int64_t items = 0;
    int64_t grain = 1;
    std::atomic<int32_t> finished{0};
    std::atomic<bool> taken{false};
    // The ticket: a generation (high 32 bits), the part count (bits 16..31) and the next part to claim
    // (low 16 bits). A claim moves the next part on; a new pass takes a new generation, so a stale
    // ticket never claims a part of a later pass.
    std::atomic<uint64_t> ticket{0};
};

SharedPass PASSES[SLOTS];
// Rung when a pass is published or the busy count reaches 0, for the helpers that sleep.
std::atomic<uint32_t> BELL{0};

void ring() {
    BELL.fetch_add(1, std::memory_order_release);
    BELL.notify_all();
}

// Claims the next part of the slot's open pass; false when none is left.
bool claim(SharedPass& pass, int32_t* index) {
    uint64_t t = pass.ticket.load(std::memory_order_acquire);
    for (;;) {
        const int32_t next = static_cast<int32_t>(t & 0xFFFF),
                      parts = static_cast<int32_t>((t >> 16) & 0xFFFF);
        if (next >= parts) return false;
        if (pass.ticket.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel,
                                              std::memory_order_acquire)) {
            *index = next;
            return true;
        }
    }
}

void run_claimed(SharedPass& pass, int32_t index) {
    const int64_t units = (pass.items + pass.grain - 1) / pass.grain;
    const int64_t first = std::min(pass.items, units * index / PARTS * pass.grain);
    const int64_t end = std::min(pass.items, units * (index + 1) / PARTS * pass.grain);
    if (end > first) pass.part(first, end - first, pass.context);
    pass.finished.fetch_add(1, std::memory_order_acq_rel);
}

// Runs one part of any open pass; false when there is none.
bool help_once() {
    for (SharedPass& pass : PASSES) {
        int32_t index = 0;
        if (claim(pass, &index)) {
            run_claimed(pass, index);
            return true;
        }
    }
    return false;
}

} // namespace

void work_share(int64_t items, int64_t grain, WorkPartFn part, void* context) {
    if (grain < 1) grain = 1;
    SharedPass* pass = nullptr;
    if (items > grain)
        for (SharedPass& p : PASSES)
            if (!p.taken.exchange(true, std::memory_order_acquire)) {
                pass = &p;
                break;
            }
    if (!pass) {
        // Too small to share, or every slot busy: the pass runs here alone.
        if (items > 0) part(0, items, context);
        return;
    }
    pass->part = part;
    pass->context = context;
    pass->items = items;
    pass->grain = grain;
    pass->finished.store(0, std::memory_order_relaxed);
    const uint64_t generation = (pass->ticket.load(std::memory_order_relaxed) >> 32) + 1;
    pass->ticket.store(generation << 32 | uint64_t{PARTS} << 16, std::memory_order_release);
    ring();
    int32_t index = 0;
    while (claim(*pass, &index)) run_claimed(*pass, index);
    // The parts others took; meanwhile this thread helps with the other slot's pass.
    for (int32_t spins = 0; pass->finished.load(std::memory_order_acquire) != PARTS;) {
        if (help_once()) continue;
        if (++spins < 2048)
            __builtin_ia32_pause();
        else
            std::this_thread::yield();
    }
    pass->taken.store(false, std::memory_order_release);
}

void work_share_help(const std::atomic<int32_t>& busy) {
    for (;;) {
        const uint32_t bell = BELL.load(std::memory_order_acquire);
        if (help_once()) continue;
        if (busy.load(std::memory_order_acquire) <= 0) return;
        spin_wait_change(BELL, bell);
    }
}

void work_share_done(std::atomic<int32_t>& busy) {
    if (busy.fetch_sub(1, std::memory_order_acq_rel) == 1) ring();
}

} // namespace tv
