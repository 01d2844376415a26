/*
 * Each thread notes its held channel in HELD, which lets a nested guard recognise or hand over
 * that lock; guards must therefore end in reverse order of their creation.
 */
#include "posteffects/pfx_channel_lock.h"

#include <mutex>

#include "posteffects/pfx_settings.h"

namespace tv {

namespace {
std::mutex CHANNEL_LOCKS[PFX_CHANNELS];
thread_local int32_t HELD = -1;
} // namespace

PfxChannelLock::PfxChannelLock(int32_t channel) {
    if (channel < 0 || channel >= PFX_CHANNELS || channel == HELD) return;
    if (HELD >= 0) {
        returned_ = HELD;
        // Released before the next lock is taken, so threads crossing between two channels cannot
        // deadlock.
        CHANNEL_LOCKS[HELD].unlock();
    }
    CHANNEL_LOCKS[channel].lock();
    HELD = taken_ = channel;
}

PfxChannelLock::~PfxChannelLock() {
    if (taken_ < 0) return;
    CHANNEL_LOCKS[taken_].unlock();
    HELD = -1;
    if (returned_ >= 0) {
        CHANNEL_LOCKS[returned_].lock();
        HELD = returned_;
    }
}

int32_t pfx_channel_lock_held() {
    return HELD;
}

} // namespace tv
