// The picture modules' renders at the show's frame size (1280 x 720) over the default show's
// content, one frame an iteration with the show time moving on 20 ms each, beside a memcpy of the
// frame as the bandwidth reference. A frame at 50 a second with four channels leaves each channel's
// module a few milliseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/pack.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"
#include "modules/module_harness.h"
#include "posteffects/pfx_rotozoom_tiled.h"

namespace {

constexpr int W = 1280, H = 720;

// The show's folder with its data pack, once; a photo of 1600 x 900 registered as another module's
// picture, for the modules that take theirs from the registry.
bool enter_show() {
    static int state = 0;
    if (state == 0) {
        state =
            ::chdir((std::string(TV_BUILD_DIR) + "/show").c_str()) == 0 && tv::pack_open("tarvelin.dat") == 0
                ? 1
                : -1;
        static tv::Picture photo{};
        tv::gfx_pic_alloc(&photo, 1600, 900);
        for (int i = 0; i < 1600 * 900; ++i)
            photo.pixels32()[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        tv::picreg_add(&photo, "bench\\photo.tga", "bench");
    }
    return state == 1;
}

void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<uint32_t> a(size_t(W) * H, 1), b(size_t(W) * H);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

void BM_RotozoomTiled(benchmark::State& state) {
    tv::FRAME_WIDTH = W;
    tv::FRAME_HEIGHT = H;
    tv::Picture tile{};
    tv::gfx_pic_alloc(&tile, 256, 256);
    std::vector<uint32_t> frame(size_t(W) * (H + 1));
    double angle = 0.3;
    for (auto _ : state) {
        tv::pfx_rotozoom_tiled(frame.data(), &tile, 17, -9, angle, 1.7);
        angle += 0.01;
        benchmark::DoNotOptimize(frame.data());
    }
    tv::gfx_pic_free(&tile);
}
BENCHMARK(BM_RotozoomTiled)->Unit(benchmark::kMillisecond);

// One module on row 0 with its parameter lines.
void BM_Module(benchmark::State& state, const char* module, std::vector<std::string> lines) {
    if (!enter_show()) {
        state.SkipWithError("no built show");
        return;
    }
    tv::ModuleHarness h;
    if (!tv::harness_open(&h, module, W, H, {std::string("source_") + module})) {
        state.SkipWithError("the module does not open");
        return;
    }
    tv::harness_attach(&h, 0);
    for (const std::string& l : lines) tv::harness_parse(&h, 0, l.c_str());
    int32_t t = 1000;
    for (auto _ : state) {
        tv::harness_set_time(t);
        tv::harness_tick(&h, 0, 20);
        tv::harness_render(&h, 0);
        t += 20;
    }
    tv::harness_close(&h);
}
BENCHMARK_CAPTURE(BM_Module, alfapic_blend, "alfapic",
                  {"pic1,alfapic\\lattice.tga", "pic2,alfapic\\orbs.tga", "blend_mode,1", "blend,5",
                   "level,100", "clear_bg,1"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Module, alfapic_turned, "alfapic",
                  {"pic1,alfapic\\lattice.tga", "roto1,1", "roto1_angle_add,3000", "roto1_scale,150",
                   "alfa2,0"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Module, rotozoom, "rotozoom",
                  {"p1,rotozoom\\weave.tga", "p2,rotozoom\\checker.tga", "anp1,5000", "zmt1,3000", "zma1,64",
                   "alfa,128"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Module, picliner, "picliner", {"photo,picliner\\skyline.tga", "v1,64", "ver,1"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Module, picblock, "picblock", {"v9,1", "v1,300", "v3,200", "v2,200", "v4,200", "shad,1"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Module, picslicer, "picslicer", {"v1,8", "v3,8", "overlay,1", "dir_h,1"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Module, slider_fade, "slider", {"bank,1", "time,3000", "paused,1"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
