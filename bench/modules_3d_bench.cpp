// The 3D sources at the show's size: a frame of the model viewer (the default show's two objects, a
// textured sequence with the spectrum distortion and a pulsing torus with dots and merge lines), of the
// wire grid (both types) and of the logo show, over the default show's own files, beside a memcpy of
// the frame. A show frame at 50 per second leaves 20 ms for four channels and the mix.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/frames.h"
#include "base/pack.h"
#include "base/show_time.h"
#include "gfx/dots.h"
#include "modules/module_harness.h"

namespace {

constexpr int W = 1280, H = 720;

bool open_show_pack() {
    static const bool opened =
        tv::pack_open_file((std::string(TV_BUILD_DIR) + "/show/tarvelin.dat").c_str()) == 0;
    return opened;
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint32_t> a(size_t(W) * H), b(size_t(W) * H, 7);
    for (auto _ : state) {
        std::memcpy(a.data(), b.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// Renders row 0 of the module once an iteration, 40 ms of show time apart.
void render_frames(benchmark::State& state, const char* module, const std::vector<std::string>& lines) {
    if (!open_show_pack()) {
        state.SkipWithError("no built show pack");
        return;
    }
    tv::ModuleHarness h;
    if (!tv::harness_open(&h, module, W, H, {std::string("source_") + module})) {
        state.SkipWithError("the module does not open");
        return;
    }
    tv::gfx_build_dot_bank();
    tv::harness_attach(&h, 0);
    for (const std::string& l : lines) tv::harness_parse(&h, 0, l.c_str());
    int32_t t = 10000;
    for (auto _ : state) {
        tv::harness_set_time(t += 40);
        tv::harness_render(&h, 0);
        benchmark::ClobberMemory();
    }
    tv::harness_close(&h);
}

void BM_ModelViewerShowFrame(benchmark::State& state) {
    render_frames(state, "vq-3d",
                  {"model,3dview\\cube.3d",
                   "pos_z,2200",
                   "rot_xadd,7000",
                   "rot_yadd,5000",
                   "model_tmap,1",
                   "model_txt,0",
                   "model_alfa,80",
                   "fft_distort,1",
                   "distort_level,1",
                   "distort_component,2",
                   "model2,3dview\\torus.3d",
                   "model2_on,1",
                   "model2_dots,1",
                   "model2_tmap,1",
                   "model2_txt,1",
                   "pos_z2,2200",
                   "rot_xadd2,-9000",
                   "obj2_morph_type,1",
                   "obj2_morph,1",
                   "merge_on,1",
                   "merge_skip,3",
                   "obj_morph,1",
                   "obj_morph_level,400"});
}
BENCHMARK(BM_ModelViewerShowFrame)->Unit(benchmark::kMillisecond);

void BM_ModelViewerFlatDotsAndMerge(benchmark::State& state) {
    render_frames(state, "vq-3d",
                  {"model,3dview\\torus.3d", "pos_z,2000", "rot_yadd,4000", "model_flat,1", "model_dots,1",
                   "model2,3dview\\grid.3d", "model2_on,1", "model2_dots,1", "pos_z2,2500", "merge_on,1",
                   "merge_dots,1", "merge_line,-1"});
}
BENCHMARK(BM_ModelViewerFlatDotsAndMerge)->Unit(benchmark::kMillisecond);

void BM_WireGridBreathing(benchmark::State& state) {
    render_frames(state, "gridconnect", {"type,0", "distance,-320"});
}
BENCHMARK(BM_WireGridBreathing)->Unit(benchmark::kMillisecond);

void BM_WireGridRings(benchmark::State& state) {
    render_frames(state, "gridconnect", {"type,1", "distance,-320"});
}
BENCHMARK(BM_WireGridRings)->Unit(benchmark::kMillisecond);

// The logo show's tick and render with the mixer's record, into the mixer's frame.
void BM_LogoShowFrame(benchmark::State& state) {
    if (!open_show_pack()) {
        state.SkipWithError("no built show pack");
        return;
    }
    tv::ModuleHarness h;
    if (!tv::harness_open(&h, "morvax", W, H, {})) {
        state.SkipWithError("the logo show does not open");
        return;
    }
    tv::harness_attach(&h, 3);
    for (auto _ : state) {
        tv::ModuleCall call{};
        int32_t channel = 3;
        call.time_ms = 2;
        call.arg = &channel;
        call.frame = &tv::MIX_FRAME;
        tv::harness_send(&h, 3, tv::MODCMD_TICK, &call);
        tv::harness_send(&h, 3, tv::MODCMD_RENDER, &call);
        benchmark::ClobberMemory();
    }
    tv::harness_close(&h);
}
BENCHMARK(BM_LogoShowFrame)->Unit(benchmark::kMillisecond);

} // namespace
