// Waiting for a word that another thread changes soon: the waiter watches it for a short while (the
// phases of a frame follow each other within a millisecond or so) and only then sleeps, which spares
// it most wake-ups. The changing thread notifies after its store.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv {

// Returns once word differs from seen.
inline void spin_wait_change(const std::atomic<uint32_t>& word, uint32_t seen) {
    for (int32_t spin = 0; spin < 4096 && word.load(std::memory_order_acquire) == seen; ++spin)
        __builtin_ia32_pause();
    while (word.load(std::memory_order_acquire) == seen) word.wait(seen, std::memory_order_acquire);
}

} // namespace tv
