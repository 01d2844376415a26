// Every packed pixel operation over a 1280 x 720 frame in each form the processor has (0 the model,
// 1 SSE2, 2 AVX2), beside a memcpy of the frame: "x_memcpy" is the time over the memcpy's.
#include <benchmark/benchmark.h>

#include <functional>

#include "base/startup_state.h"
#include "bench_frame.h"
#include "gfx/packed_ops.h"
#include "gfx/pixel_forms.h"
#include "gfx/ramp_store.h"

namespace tv {
namespace {

using bench::PIXELS;

// Times packed pixel calls along one path: the macro wraps a call in a lambda, and run picks the
// pixel form from the benchmark argument, times a memcpy, loops over the call and reports the
// ratio. The buffers here are built once and shared, so whatever a call leaves in them is the
// input of its next iteration and of later benchmarks. The constructor also sets the global frame
// size, which has to happen before the first operation because most calls pass no size.
struct Frames {
    std::vector<uint32_t> a = bench::noise_frame(1), b = bench::noise_frame(2), map = bench::noise_frame(3);
    std::vector<uint8_t> m8, n8, table;
    std::vector<int32_t> offsets;
    Frames() : m8(PIXELS), n8(PIXELS), table(256), offsets(PIXELS) {
        FRAME_WIDTH = bench::W;
        FRAME_HEIGHT = bench::H;
        for (int64_t i = 0; i < PIXELS; ++i) {
            // Bits 8 to 15 of each noise pixel become the 8-bit plane, so a pixel of 0x00123456
            // gives 0x34.
            m8[i] = uint8_t(a[i] >> 8);
            // a small neighbourhood, as the geometry maps have
            offsets[i] = int32_t(((i + (a[i] & 63)) % PIXELS) * 4);
        }
        // A reversed ramp: entry 0 is 255 and entry 255 is 0.
        for (int k = 0; k < 256; ++k) table[k] = uint8_t(255 - k);
    }
};

// Built on the first call, which run makes ahead of its timed loop, so filling the buffers is not
// measured.
Frames& frames() {
    static Frames f;
    return f;
}

void run(benchmark::State& state, const std::function<void(Frames&)>& op) {
    const PixelForm form = static_cast<PixelForm>(state.range(0));
    // The call returns the form now in effect; a different one means the request was not met, and
    // going on would label the times with the wrong form.
    if (pixel_form_use(form) != form) {
        state.SkipWithError("the processor lacks this form");
        return;
    }
    Frames& f = frames();
    const double memcpy_s = bench::frame_memcpy_seconds();
    for (auto _ : state) {
        op(f);
        // Makes the compiler treat the written pixels as read, so that the stores can't be
        // dropped.
        benchmark::ClobberMemory();
    }
    bench::report_memcpy_ratio(state, memcpy_s);
    state.SetLabel(pixel_form_name(form));
    // The chosen form outlasts this benchmark, so the best one is put back for whatever runs next.
    pixel_form_use(pixel_form_best());
}

void BM_Memcpy(benchmark::State& s) {
    run(s, [](Frames& f) { std::memcpy(f.a.data(), f.b.data(), PIXELS * 4); });
}

// The body sees the shared buffers as f. Its commas must stay inside parentheses, or the
// preprocessor splits it into more arguments. DenseRange registers the arguments 0, 1 and 2.
#define PACKED_BENCH(name, body)                                                                             \
    void BM_##name(benchmark::State& s) {                                                                    \
        run(s, [](Frames& f) { body; });                                                                     \
    }                                                                                                        \
    BENCHMARK(BM_##name)->DenseRange(0, 2)

// One argument is enough, since std::memcpy does not depend on the selected form.
BENCHMARK(BM_Memcpy)->Arg(0);
PACKED_BENCH(Crossfade, mmx_crossfade(f.a.data(), f.b.data(), 100, -1));
PACKED_BENCH(CrossfadePitch, mmx_crossfade_pitch(f.a.data(), f.b.data(), 100, 0));
PACKED_BENCH(CrossfadeMask, mmx_crossfade_mask(f.a.data(), f.b.data(), f.m8.data(), f.table.data()));
PACKED_BENCH(CrossfadeKeyed, mmx_crossfade_keyed(1, f.a.data(), f.b.data(), 100, -1));
PACKED_BENCH(AddFade, mmx_add_fade(f.a.data(), f.b.data(), 100, -1));
PACKED_BENCH(DifFade, mmx_dif_fade(f.a.data(), f.b.data(), 100));
PACKED_BENCH(AddsatFade, mmx_addsat_fade(f.a.data(), f.b.data(), 100, -1));
PACKED_BENCH(AddConst, mmx_add_const(f.a.data(), 0x102030u, -1));
PACKED_BENCH(Add, mmx_add(f.a.data(), f.b.data()));
PACKED_BENCH(Sub, mmx_sub(f.a.data(), f.b.data()));
PACKED_BENCH(Multiply, mmx_multiply(f.a.data(), f.b.data()));
PACKED_BENCH(Tint, mmx_tint(f.a.data(), 0xC0C0C0u));
PACKED_BENCH(MultiplyFade, mmx_multiply_fade(f.a.data(), f.b.data(), 100));
PACKED_BENCH(Brighten, mmx_brighten(f.a.data(), 100));
PACKED_BENCH(Scale8, mmx_scale(f.n8.data(), f.m8.data(), 300));
PACKED_BENCH(Gray, mmx_gray(f.a.data()));
PACKED_BENCH(LumaMap, mmx_luma_map(f.n8.data(), f.a.data()));
PACKED_BENCH(Saturation, mmx_saturation(f.a.data(), 80));
PACKED_BENCH(Threshold, mmx_threshold(f.a.data(), 100, 0x112233u, 0xAABBCCu));
PACKED_BENCH(ThresholdBand, mmx_threshold_band(f.a.data(), 100, 0x112233u, 0xAABBCCu));
PACKED_BENCH(Remap, mmx_remap(f.b.data(), f.a.data(), f.offsets.data()));
PACKED_BENCH(Displace, mmx_displace(f.a.data(), f.b.data(), f.map.data(), 100));
PACKED_BENCH(RowsInterpolate, mmx_rows_interpolate(f.b.data(), f.a.data(), bench::W, bench::H));
PACKED_BENCH(RowsDuplicate, mmx_rows_duplicate(f.b.data(), f.a.data(), bench::W, bench::H));
PACKED_BENCH(FillRamp, mmx_fill_ramp(f.a.data(), 0xFFFFFFu, -1, 1));
PACKED_BENCH(FillRows, mmx_fill_rows(f.a.data(), f.b.data(), bench::H, 2));

} // namespace
} // namespace tv
