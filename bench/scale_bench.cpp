// The bilinear scaler in each form (0 the model, 1 SSE2, 2 AVX2): the 1280 x 720 frame onto a
// 1920 x 1080 display, onto 1024 x 768 and down to 640 x 360, beside a memcpy of the 1280 x 720 frame.
#include <benchmark/benchmark.h>

#include "bench_frame.h"
#include "gfx/pixel_forms.h"
#include "gfx/scale.h"

namespace tv {
namespace {

void BM_Scale(benchmark::State& state) {
    const PixelForm form = static_cast<PixelForm>(state.range(0));
    const int32_t dw = static_cast<int32_t>(state.range(1)), dh = static_cast<int32_t>(state.range(2));
    if (pixel_form_use(form) != form) {
        state.SkipWithError("the processor lacks this form");
        return;
    }
    gfx_build_bilinear(BILINEAR_WEIGHTS);
    std::vector<uint32_t> src = bench::noise_frame(7), dst(static_cast<size_t>(dw) * dh);
    const double memcpy_s = bench::frame_memcpy_seconds();
    for (auto _ : state) {
        gfx_scale(dst.data(), dw, dh, src.data(), bench::W, bench::H, bench::W, dw);
        benchmark::ClobberMemory();
    }
    bench::report_memcpy_ratio(state, memcpy_s);
    state.SetLabel(pixel_form_name(form));
    pixel_form_use(pixel_form_best());
}
BENCHMARK(BM_Scale)
    ->ArgsProduct({{0, 1, 2}, {1920}, {1080}})
    ->Args({2, 1024, 768})
    ->Args({2, 640, 360})
    ->Unit(benchmark::kMicrosecond);

// The box scaler (picblur's zoom): a 1600 x 900 picture onto 1280 x 720 and 1280 x 720 onto 1400 x 788.
void BM_ScaleBox(benchmark::State& state) {
    const PixelForm form = static_cast<PixelForm>(state.range(0));
    const int32_t sw = static_cast<int32_t>(state.range(1)), sh = static_cast<int32_t>(state.range(2));
    const int32_t dw = static_cast<int32_t>(state.range(3)), dh = static_cast<int32_t>(state.range(4));
    if (pixel_form_use(form) != form) {
        state.SkipWithError("the processor lacks this form");
        return;
    }
    std::vector<uint32_t> src(static_cast<size_t>(sw) * sh), dst(static_cast<size_t>(dw) * dh);
    uint32_t seed = 7;
    for (uint32_t& p : src) p = seed = seed * 1664525u + 1013904223u;
    const double memcpy_s = bench::frame_memcpy_seconds();
    for (auto _ : state) {
        gfx_scale_box(dst.data(), dw, dh, src.data(), sw, sh);
        benchmark::ClobberMemory();
    }
    bench::report_memcpy_ratio(state, memcpy_s);
    state.SetLabel(pixel_form_name(form));
    pixel_form_use(pixel_form_best());
}
BENCHMARK(BM_ScaleBox)
    ->ArgsProduct({{0, 1, 2}, {1600}, {900}, {1280}, {720}})
    ->ArgsProduct({{0, 1, 2}, {1280}, {720}, {1400}, {788}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tv
