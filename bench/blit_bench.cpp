// The blend-table blits of a frame-sized picture over a 1280 x 720 frame in each form (0 the model,
// 2 AVX2), beside a memcpy of the frame ("x_memcpy").
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/startup_state.h"
#include "bench_frame.h"
#include "gfx/blend.h"
#include "gfx/content_tables.h"
#include "gfx/picture_ops.h"
#include "gfx/pixel_forms.h"

namespace tv {
namespace {

// Times one blend-table blit per iteration, for a pixel form and a blit kind taken from the two
// benchmark arguments. Form, frame size, blend table and picture are set up before the loop, so
// only the blit and the memory clobber are timed. The frame is not refilled between iterations, so
// each blit works on what the previous one left.
void BM_Blit(benchmark::State& state) {
    const PixelForm form = static_cast<PixelForm>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    if (pixel_form_use(form) != form) {
        state.SkipWithError("the processor lacks this form");
        return;
    }
    FRAME_WIDTH = bench::W;
    FRAME_HEIGHT = bench::H;
    // Static because the global ColtabTable still points here after the run returns; the contents
    // are rebuilt on each run.
    static std::vector<uint8_t> table(COLTAB_BYTES);
    gfx_make_coltab(table.data());
    gfx_coltab_mirror(table.data());
    ColtabTable = table.data();
    std::vector<uint32_t> frame = bench::noise_frame(8), noise = bench::noise_frame(9);
    Picture picture{};
    if (kind == 2) {
        gfx_pic_alloc8(&picture, bench::W, bench::H);
        // The cast keeps the low byte, which in this generator cycles through all 256 values, so
        // each 1280-pixel row holds every level five times.
        for (int64_t i = 0; i < bench::PIXELS; ++i) picture.pixels[i] = uint8_t(noise[i]);
    } else {
        gfx_pic_alloc(&picture, bench::W, bench::H);
        for (int64_t i = 0; i < bench::PIXELS; ++i) picture.pixels32()[i] = noise[i];
    }
    const double memcpy_s = bench::frame_memcpy_seconds();
    for (auto _ : state) {
        if (kind == 0) gfx_blit_alpha(frame.data(), 0, 0, -1, -1, &picture, 0, 0, 1, 0, 200);
        if (kind == 1) gfx_blit_alpha_acc(frame.data(), 0, 0, -1, -1, &picture, 0, 0, 1, 0, 255);
        if (kind == 2) gfx_blit_gray8(frame.data(), 0, 0, -1, -1, &picture, 0, 0, 100);
        benchmark::ClobberMemory();
    }
    bench::report_memcpy_ratio(state, memcpy_s);
    state.SetLabel(std::string(kind == 0   ? "alpha"
                               : kind == 1 ? "alpha_acc"
                                           : "gray8") +
                   " " + pixel_form_name(form));
    gfx_pic_free(&picture);
    // The form is process-wide, so benchmarks that run later would otherwise inherit this one.
    pixel_form_use(pixel_form_best());
}
BENCHMARK(BM_Blit)->ArgsProduct({{0, 2}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tv
