// Memory bandwidth reference: copying one 1280 x 720 frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

// Copies 921,600 four-byte pixels (3,686,400 bytes) per iteration between two buffers allocated
// outside the timed loop, and reports pixels and bytes per second.
static void BM_FrameMemcpy(benchmark::State& state) {
    const size_t pixels = 1280 * 720;
    std::vector<uint32_t> src(pixels, 0x123456), dst(pixels);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), pixels * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}
BENCHMARK(BM_FrameMemcpy);
