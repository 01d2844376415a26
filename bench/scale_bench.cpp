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

} // namespace
} // namespace tv
