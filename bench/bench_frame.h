// What the frame benchmarks share: 1280 x 720 frames and the frame memcpy they are measured against.
// Each benchmark reports "x_memcpy": its time per frame over the time of one memcpy of the frame,
// measured in the same run just before it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tv::bench {

constexpr int32_t W = 1280, H = 720;
constexpr int64_t PIXELS = int64_t{W} * H;

// Median seconds of one memcpy of a 1280 x 720 frame between two frames that stay allocated.
inline double frame_memcpy_seconds() {
    static std::vector<uint32_t> a(PIXELS, 0x12345678u), b(PIXELS);
    std::vector<double> runs;
    for (int r = 0; r < 31; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        std::memcpy(b.data(), a.data(), PIXELS * 4);
        benchmark::ClobberMemory();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(runs.begin(), runs.begin() + 15, runs.end());
    return runs[15];
}

// Reports the time of one iteration as a multiple of the frame memcpy (measured now); frames is the
// number of frame-sized passes an iteration counts as (1 for one operation).
inline void report_memcpy_ratio(benchmark::State& state, double memcpy_s, double frames = 1.0) {
    state.counters["x_memcpy"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * memcpy_s * frames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["memcpy_us"] = memcpy_s * 1e6;
}

// A frame of varied pixels.
inline std::vector<uint32_t> noise_frame(uint32_t seed, int64_t pixels = PIXELS) {
    std::vector<uint32_t> f(pixels + W);
    for (auto& p : f) {
        seed = seed * 1664525u + 1013904223u;
        p = seed;
    }
    return f;
}

} // namespace tv::bench
