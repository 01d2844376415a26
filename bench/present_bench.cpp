// Presenting the 1280 x 720 output frame: the copy into a display's buffer of the same size (the one
// copy on the way to the screen), the scaled draw into a 1920 x 1080 buffer, and the copy into the
// windowed GUI's bitmap; beside a memcpy of the frame ("x_memcpy").
#include <benchmark/benchmark.h>

#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/startup_state.h"
#include "bench_frame.h"
#include "gfx/scale.h"
#include "platform/present.h"

namespace tv {
namespace {

void BM_PresentDraw(benchmark::State& state) {
    const int32_t ow = static_cast<int32_t>(state.range(0)), oh = static_cast<int32_t>(state.range(1));
    FRAME_WIDTH = bench::W;
    FRAME_HEIGHT = bench::H;
    gfx_build_bilinear(BILINEAR_WEIGHTS);
    std::vector<uint32_t> frame = bench::noise_frame(5);
    OUTPUT_FRAME = frame.data();
    OUTPUT_WIDTH = ow;
    OUTPUT_HEIGHT = oh;
    OUTPUT_SCANLINE_START = 0;
    OUTPUT_SCANLINE_END = bench::H - 1;
    // a display buffer with its rows padded, as display memory often has them
    const int32_t pitch = ((ow * 4 + 255) / 256) * 256;
    std::vector<uint32_t> target(static_cast<size_t>(pitch / 4) * oh);
    const double memcpy_s = bench::frame_memcpy_seconds();
    for (auto _ : state) {
        display_draw_output(target.data(), pitch, ow, oh);
        benchmark::ClobberMemory();
    }
    bench::report_memcpy_ratio(state, memcpy_s);
}
BENCHMARK(BM_PresentDraw)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_PresentGuiCopy(benchmark::State& state) {
    FRAME_WIDTH = bench::W;
    FRAME_HEIGHT = bench::H;
    std::vector<uint32_t> frame = bench::noise_frame(6), bitmap(bench::PIXELS);
    const double memcpy_s = bench::frame_memcpy_seconds();
    for (auto _ : state) {
        display_draw_gui_alt(bitmap.data(), frame.data(), bench::W * 4, bench::W, bench::H);
        benchmark::ClobberMemory();
    }
    bench::report_memcpy_ratio(state, memcpy_s);
}
BENCHMARK(BM_PresentGuiCopy)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tv
