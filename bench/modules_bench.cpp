// A frame of each procedural source at 1280 x 720 on the module harness, after the lines a show gives
// it and with its files from the default show's pack, beside a memcpy of the frame ("x_memcpy"): barok
// zooming with its spectrum, grass grown with its credits, the colour fill, the stars, copper's bars
// both ways (as the gallery shows them, and at the most), screw with every pattern painted on,
// shifter with every pass on and spectrum's nothing; and a small filled triangle, as grass fills
// 16,000 of them a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/frames.h"
#include "base/module_call.h"
#include "base/pack.h"
#include "base/startup_state.h"
#include "bench_frame.h"
#include "gfx/triangle.h"
#include "modules/colour_levels.h"
#include "modules/module_harness.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace {

using tv::bench::H;
using tv::bench::W;

// What a source's frame starts from: its lines, its keys (a '^' before a key holds left Ctrl), the tick
// each frame passes (screw counts 20-ms steps), and what is set in the row's state beside.
struct Source {
    const char* name;
    std::vector<const char*> lines;
    const char* keys;
    int32_t tick;
    void (*prepare)(void* row_state) = nullptr;
};

void press(tv::ModuleHarness* h, char key, bool lctrl) {
    tv::InputEvent ev{};
    ev.type = tv::INPUT_KEY_DOWN;
    ev.key = static_cast<uint8_t>(key);
    ev.lctrl = ev.ctrl = lctrl ? 1 : 0;
    harness_input(h, 0, ev);
}

// The source on row 0, rendered at successive times from 20 s on (grown, opened, running).
void run_source(benchmark::State& state, const Source& s) {
    static const bool pack = ::chdir(TV_BUILD_DIR "/show") == 0 && tv::pack_open("tarvelin.dat") == 0;
    if (!pack) {
        state.SkipWithError("no default show pack");
        return;
    }
    tv::ModuleHarness h;
    if (!tv::harness_open(&h, s.name, W, H, {std::string("source_") + s.name})) {
        state.SkipWithError("the source does not open");
        return;
    }
    tv::harness_set_time(0);
    tv::harness_attach(&h, 0);
    for (const char* line : s.lines) tv::harness_parse(&h, 0, line);
    for (const char* k = s.keys; *k; ++k) {
        const bool lctrl = *k == '^';
        if (lctrl) ++k;
        press(&h, *k, lctrl);
    }
    if (s.prepare) s.prepare(tv::harness_row_state(&h, 0));
    // A picture for the sources that work on what the frame holds.
    const std::vector<uint32_t> noise = tv::bench::noise_frame(5);
    std::memcpy(tv::harness_frame(&h, 0), noise.data(), size_t(tv::bench::PIXELS) * 4);
    int32_t t = 20000;
    const double memcpy_s = tv::bench::frame_memcpy_seconds();
    for (auto _ : state) {
        tv::harness_set_time(t += 20);
        tv::harness_tick(&h, 0, s.tick);
        tv::harness_render(&h, 0);
        benchmark::ClobberMemory();
    }
    tv::bench::report_memcpy_ratio(state, memcpy_s);
    tv::harness_close(&h);
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint32_t> a(size_t(tv::bench::PIXELS), 1u), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * tv::bench::PIXELS);
}

void BM_Barok(benchmark::State& state) {
    run_source(state, {"barok", {"zoom", "fft_scale,40", "flow"}, "", 20});
}

void BM_Grass(benchmark::State& state) {
    run_source(state, {"grass", {"credits,18"}, "", 20});
}

// The row's own colour, so every pixel is written.
void BM_Black(benchmark::State& state) {
    run_source(state, {"black", {}, "", 20, [](void* row) {
                           *static_cast<tv::ColourLevels*>(row) = {40, 80, 120};
                       }});
}

void BM_Starfield(benchmark::State& state) {
    run_source(state, {"starfield", {}, "", 20});
}

// The gallery's six bars each way, and the panel's most: 32 bars each way, shaded, over a fading picture.
void BM_Copper(benchmark::State& state) {
    run_source(state, {"copper", {"bar_cnt,6", "dir_v,1", "erase,0", "clear_bg,1", "bar_size,48"}, "", 20});
}

void BM_CopperBusy(benchmark::State& state) {
    run_source(state, {"copper", {"bar_cnt,32", "dir_v,1", "shade,1", "erase,0", "levels,200"}, "", 20});
}

// Type 5 spawning at random points every 10 ticks, with types 1 to 4 and 6 painted on and clicks replayed.
void BM_Screw(benchmark::State& state) {
    run_source(state, {"screw",
                       {"mouse,400,200,0", "mouse,560,120,300", "mouse,240,300,600", "mouse,900,500,900"},
                       "5LX^1^2^3^4^6",
                       1});
}

void BM_Shifter(benchmark::State& state) {
    run_source(state,
               {"shifter", {"step_x,3", "step_y,1.5", "fade_speed,120", "twirl", "shift", "fire"}, "", 20});
}

void BM_Spectrum(benchmark::State& state) {
    run_source(state, {"spectrum", {}, "", 20});
}

// A triangle of a few pixels, as grass fills 16,000 of them a frame.
void BM_SmallTriangle(benchmark::State& state) {
    tv::FRAME_WIDTH = W;
    tv::FRAME_HEIGHT = H;
    std::vector<uint32_t> frame(size_t(W) * (H + 1));
    tv::Vertex3D v[3] = {};
    v[0].sx = 600, v[0].sy = 400, v[1].sx = 604, v[1].sy = 396, v[2].sx = 598, v[2].sy = 399;
    tv::Face3D face{};
    face.p0 = &v[0], face.p1 = &v[1], face.p2 = &v[2];
    const tv::Rgb black{0, 0, 0};
    for (auto _ : state) {
        tv::gfx_tri_fill(frame.data(), 0, &face, &black);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Barok)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Black)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Starfield)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopperBusy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shifter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spectrum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallTriangle);
