// Packed pixel operations on 1280 x 720 frames, in pixels per second, beside the plain per-byte model and
// a memcpy of the same frame as the bandwidth reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/startup_state.h"
#include "gfx/packed_ops.h"
#include "gfx/packed_scalar.h"

namespace {

// Runs each packed operation and its model through one shared loop on identically filled buffers,
// so their pixel rates compare directly. Each benchmark passes its operation as a lambda to the
// runner, which builds fresh buffers before timing starts.
constexpr int W = 1280, H = 720, PIXELS = W * H;

struct Frames {
    std::vector<uint32_t> a, b;
    std::vector<uint8_t> m8, n8;
    Frames() : a(PIXELS), b(PIXELS), m8(PIXELS), n8(PIXELS) {
        // The operations below take no size argument, so the global frame size has to match the
        // buffers before the first call.
        tv::FRAME_WIDTH = W;
        tv::FRAME_HEIGHT = H;
        for (int i = 0; i < PIXELS; ++i) {
            a[i] = uint32_t(i) * 2654435761u;
            b[i] = uint32_t(i) * 40503u;
            // Wraps modulo 256: i = 37 gives 259, stored as 3. As 7 is odd, every 256 consecutive
            // pixels hold each byte value once.
            m8[i] = uint8_t(i * 7);
        }
    }
};

// Op is a template parameter, so the compiler can inline the lambda and add no indirect call to
// the timing.
template <class Op> void run(benchmark::State& state, Op op) {
    Frames f;
    for (auto _ : state) {
        op(f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PIXELS);
}

void BM_Memcpy(benchmark::State& s) {
    run(s, [](Frames& f) { std::memcpy(f.a.data(), f.b.data(), PIXELS * 4); });
}
void BM_Crossfade(benchmark::State& s) {
    run(s, [](Frames& f) { tv::mmx_crossfade(f.a.data(), f.b.data(), 100, -1); });
}
void BM_CrossfadeModel(benchmark::State& s) {
    run(s, [](Frames& f) { tv::mmx_ref_crossfade(f.a.data(), f.b.data(), 100, -1); });
}
void BM_Add(benchmark::State& s) {
    run(s, [](Frames& f) { tv::mmx_add(f.a.data(), f.b.data()); });
}
void BM_AddModel(benchmark::State& s) {
    run(s, [](Frames& f) { tv::mmx_ref_add(f.a.data(), f.b.data()); });
}
void BM_Scale(benchmark::State& s) {
    run(s, [](Frames& f) { tv::mmx_scale(f.n8.data(), f.m8.data(), 300); });
}
void BM_ScaleModel(benchmark::State& s) {
    run(s, [](Frames& f) { tv::mmx_ref_scale(f.n8.data(), f.m8.data(), 300); });
}

} // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Crossfade);
BENCHMARK(BM_CrossfadeModel);
BENCHMARK(BM_Add);
BENCHMARK(BM_AddModel);
BENCHMARK(BM_Scale);
BENCHMARK(BM_ScaleModel);
