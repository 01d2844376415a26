// Frames of exact size for the kernel tests: the channel frame and the channel's two scratch frames,
// W x H pixels each with no spare row, so that any read or write past a frame trips AddressSanitizer.
#pragma once

#include <cstdint>
#include <vector>

#include "base/frames.h"
#include "base/startup_state.h"

namespace tv::test {

// A fixed pseudo-random sequence of pixels, independent of the engine's generator.
struct PixelNoise {
    uint32_t state;
    explicit PixelNoise(uint32_t seed) : state(seed * 2654435761u + 1) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

inline int32_t byte_of(uint32_t p, int i) {
    return static_cast<int32_t>((p >> (8 * i)) & 0xFF);
}
inline uint32_t with_byte(uint32_t p, int i, int32_t v) {
    return (p & ~(0xFFu << (8 * i))) | (static_cast<uint32_t>(v & 0xFF) << (8 * i));
}

class KernelFrames {
  public:
    static constexpr int32_t CHANNEL = 2;
    int32_t w, h;
    FrameSlot frame;

    KernelFrames(int32_t width, int32_t height)
        : w(width), h(height), a_(size_t(width) * height), b_(a_), c_(a_) {
        FRAME_WIDTH = width;
        FRAME_HEIGHT = height;
        frame = a_.data();
        CHANNEL_SCRATCH[CHANNEL] = b_.data();
        CHANNEL_SCRATCH2[CHANNEL] = c_.data();
    }
    ~KernelFrames() { CHANNEL_SCRATCH[CHANNEL] = CHANNEL_SCRATCH2[CHANNEL] = nullptr; }
    KernelFrames(const KernelFrames&) = delete;
    KernelFrames& operator=(const KernelFrames&) = delete;

    int64_t pixels() const { return int64_t{w} * h; }
    uint32_t& at(int32_t x, int32_t y) { return frame[int64_t{y} * w + x]; }
    std::vector<uint32_t> copy() const { return std::vector<uint32_t>(frame, frame + pixels()); }
    int64_t count_of(uint32_t v) const {
        int64_t n = 0;
        for (int64_t i = 0; i < pixels(); ++i) n += frame[i] == v;
        return n;
    }
    FrameSlot scratch() const { return CHANNEL_SCRATCH[CHANNEL]; }
    FrameSlot scratch2() const { return CHANNEL_SCRATCH2[CHANNEL]; }
    // True when the frame slot and the scratch still name the two frames of the fixture.
    bool slots_intact() const {
        const uint32_t *f = frame, *s = CHANNEL_SCRATCH[CHANNEL];
        return (f == a_.data() && s == b_.data()) || (f == b_.data() && s == a_.data());
    }

    template <class F> void fill(F f) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) at(x, y) = f(x, y);
    }
    void fill_flat(uint32_t v) {
        fill([v](int32_t, int32_t) { return v; });
    }
    void fill_noise(uint32_t seed) {
        PixelNoise n(seed);
        fill([&n](int32_t, int32_t) { return n.next(); });
    }
    // Noise in both scratch frames too, so that a pixel a kernel forgets shows.
    void dirty_scratch(uint32_t seed) {
        PixelNoise n(seed);
        for (int64_t i = 0; i < pixels(); ++i) scratch()[i] = n.next(), scratch2()[i] = n.next();
    }

  private:
    std::vector<uint32_t> a_, b_, c_;
};

} // namespace tv::test
