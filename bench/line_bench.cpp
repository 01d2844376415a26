// The antialiased line in each form (0 the model, 1 SSE2) over a 1280 x 720 frame: the rings of short
// lines the globe draws (2560 points round a circle, joined round, every odd point joined to the ring
// one pixel inside, 64 rings from radius 200 out), and long lines across the frame; items are lines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/startup_state.h"
#include "bench_frame.h"
#include "gfx/line2d.h"
#include "gfx/pixel_forms.h"

namespace tv {
namespace {

constexpr int32_t POINTS = 2560, RINGS = 64;

struct Point {
    int32_t x, y;
};

// The rings' points, ring r at radius 200 + r, round the frame's centre.
std::vector<Point> ring_points() {
    std::vector<Point> p(size_t(POINTS) * RINGS);
    for (int32_t r = 0; r < RINGS; ++r)
        for (int32_t j = 0; j < POINTS; ++j) {
            const double a = 6.283185307179586 * j / POINTS;
            p[size_t(r) * POINTS + j] = {int32_t(bench::W / 2 + (200 + r) * std::sin(a)),
                                         int32_t(bench::H / 2 + (200 + r) * std::cos(a))};
        }
    return p;
}

void BM_LineAa(benchmark::State& state) {
    const PixelForm form = static_cast<PixelForm>(state.range(0));
    const bool rings = state.range(1) == 0;
    if (pixel_form_use(form) != form) {
        state.SkipWithError("the processor lacks this form");
        return;
    }
    FRAME_WIDTH = bench::W;
    FRAME_HEIGHT = bench::H;
    std::vector<uint32_t> frame = bench::noise_frame(8);
    const std::vector<Point> points = ring_points();
    const Rgb colour{40, 160, 90};
    int64_t lines = 0;
    for (auto _ : state) {
        if (rings) {
            for (int32_t r = 0; r < RINGS; ++r) {
                const Point* ring = points.data() + size_t(r) * POINTS;
                const uint8_t alpha = uint8_t(16 + 239 * r / 127);
                for (int32_t j = 1; j < POINTS; ++j) {
                    gfx_line_aa(frame.data(), ring[j - 1].x, ring[j - 1].y, ring[j].x, ring[j].y, &colour,
                                alpha, 0);
                    if (r > 0 && (j & 1))
                        gfx_line_aa(frame.data(), ring[j - POINTS].x, ring[j - POINTS].y, ring[j].x,
                                    ring[j].y, &colour, alpha, 0);
                }
                lines += POINTS - 1 + (r > 0 ? POINTS / 2 : 0);
            }
        } else {
            for (int32_t k = 0; k < 720; ++k)
                gfx_line_aa(frame.data(), 0, k, bench::W - 1, bench::H - 1 - k, &colour, 128, 0);
            lines += 720;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(lines);
    state.SetLabel(std::string(rings ? "rings " : "long ") + pixel_form_name(form));
    pixel_form_use(pixel_form_best());
}
BENCHMARK(BM_LineAa)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tv
