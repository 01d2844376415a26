// One lock per channel over its posteffect buffers, its scratch frames and its settings record while a
// chain runs. The channel render holds its channel's lock over the module and the chain; a chain that runs
// another channel's settings over this picture holds that channel's lock instead. A thread never holds
// two: taking another channel's lock hands the held one over and takes it back afterwards, and taking the
// held channel's lock again does nothing.
#pragma once

#include <cstdint>

namespace tv {

class PfxChannelLock {
  public:
    // A channel outside 0..3 takes no lock.
    explicit PfxChannelLock(int32_t channel);
    ~PfxChannelLock();
    PfxChannelLock(const PfxChannelLock&) = delete;
    PfxChannelLock& operator=(const PfxChannelLock&) = delete;

  private:
    int32_t taken_ = -1;    // the channel this lock took, or -1
    int32_t returned_ = -1; // the channel handed over, taken back at the end
};

// The channel whose lock the calling thread holds, or -1.
int32_t pfx_channel_lock_held();

} // namespace tv
