// The 3D sources at the show's size: a frame of the model viewer (the default show's two objects, a
// textured sequence with the spectrum distortion and a pulsing torus with dots and merge lines), of the
// wire grid (both types) and of the logo show, over the default show's own files, beside a memcpy of
// the frame; and the model viewer's frame by the size of its model (a torus of the default show's
// proportions with more and more faces, as wireframe alone and as the show draws its first object),
// with what the model's twelve copies take when it loads, and by the size of its faces (a few faces that
// each fill the frame); each case says how much of the frame it covered. A show frame at 50 per second
// leaves 20 ms for four channels and the mix.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/file_write.h"
#include "base/frames.h"
#include "base/pack.h"
#include "base/show_time.h"
#include "gfx/dots.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"
#include "gfx/scene3d.h"
#include "gfx/scene3d_writer.h"
#include "modules/module_harness.h"

namespace {

constexpr int W = 1280, H = 720;

bool open_show_pack() {
    return tv::pack_open_file((std::string(TV_BUILD_DIR) + "/show/tarvelin.dat").c_str()) == 0;
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint32_t> a(size_t(W) * H), b(size_t(W) * H, 7);
    for (auto _ : state) {
        std::memcpy(a.data(), b.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// Renders row 0 of the module once an iteration, 40 ms of show time apart, over the show's pack or
// without it (over the files under dat/ alone).
void render_frames(benchmark::State& state, const char* module, const std::vector<std::string>& lines,
                   bool show_pack = true) {
    if (!show_pack) {
        tv::pack_clear();
    } else if (!open_show_pack()) {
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
    // How much of the frame the last one drew.
    const uint32_t* frame = tv::harness_frame(&h, 0);
    int64_t lit = 0;
    for (int64_t i = 0; frame && i < int64_t{W} * H; ++i) lit += (frame[i] & 0xFFFFFFu) != 0;
    state.counters["covered_pct"] = 100.0 * double(lit) / (double(W) * H);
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

// A folder of its own for the model files, entered while the run lasts.
struct ModelFolder {
    std::string path;
    std::filesystem::path previous = std::filesystem::current_path();
    ModelFolder() {
        char name[] = "/tmp/tvbench-XXXXXX";
        path = ::mkdtemp(name) ? name : "/tmp";
        std::filesystem::current_path(path);
        std::filesystem::create_directories("dat/3dview");
    }
    ~ModelFolder() {
        std::filesystem::current_path(previous);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The mesh as the only model (3dview\\model.3d), with a 32-bit picture to texture it.
void render_model(benchmark::State& state, const tv::Mesh3D& mesh, const std::vector<std::string>& lines) {
    ModelFolder folder;
    const std::vector<uint8_t> bytes = tv::sys3d_scene_encode({mesh});
    state.counters["faces"] = double(mesh.faces.size());
    state.counters["vertices"] = double(mesh.vertices.size());
    state.counters["file_KB"] = double(bytes.size()) / 1024;
    state.counters["copies_MB"] = double(tv::sys3d_scene_bytes(bytes.data(), bytes.size())) * 12 / (1 << 20);
    if (!tv::file_write_atomic("dat/3dview/model.3d", bytes.data(), bytes.size(), 0644) ||
        !tv::file_write_atomic("dat/3dview/list.txt", std::string("model.3d\n"), 0644)) {
        state.SkipWithError("the model cannot be written");
        return;
    }
    tv::Picture texture{};
    auto* px = reinterpret_cast<uint32_t*>(tv::gfx_pic_alloc(&texture, 256, 256));
    for (int i = 0; px && i < 256 * 256; ++i) px[i] = uint32_t(i * 2654435761u) | 0xFF000000u;
    tv::picreg_add(&texture, "texture", "bench");
    std::vector<std::string> all{"model,3dview\\model.3d", "pos_z,2200"};
    all.insert(all.end(), lines.begin(), lines.end());
    render_frames(state, "vq-3d", all, false);
    tv::picreg_clear();
    tv::gfx_pic_free(&texture);
}

// The torus of sides x 2 sides quads.
void render_torus(benchmark::State& state, const std::vector<std::string>& lines) {
    const int32_t sides = static_cast<int32_t>(state.range(0));
    render_model(state, tv::sys3d_mesh_torus(80, 30, 2 * sides, sides), lines);
}

void BM_ModelViewerWireBySize(benchmark::State& state) {
    render_torus(state, {"rot_xadd,7000", "rot_yadd,5000"});
}

void BM_ModelViewerShowObjectBySize(benchmark::State& state) {
    render_torus(state, {"rot_xadd,7000", "rot_yadd,5000", "model_tmap,1", "model_txt,0", "model_alfa,80"});
}

// A few large faces: layers of rectangles a tenth of a unit apart, each (seen face on) as large as the
// frame, textured as the show draws its first object. A face costs the pixels it covers, so a small model
// of faces that fill the frame draws far slower than a large one of small faces.
void BM_ModelViewerLargeFaces(benchmark::State& state) {
    const int32_t layers = static_cast<int32_t>(state.range(0));
    tv::Mesh3D stack;
    constexpr float HALF = 300.0f, WIDE = HALF * 16 / 9, STEP = 0.1f;
    for (int32_t k = 0; k < layers; ++k) {
        const float y = STEP * float(k - layers / 2);
        const auto first = static_cast<uint16_t>(stack.vertices.size());
        stack.vertices.push_back({-WIDE, y, -HALF, 0, 0});
        stack.vertices.push_back({WIDE, y, -HALF, 1, 0});
        stack.vertices.push_back({WIDE, y, HALF, 1, 1});
        stack.vertices.push_back({-WIDE, y, HALF, 0, 1});
        stack.faces.push_back({first, uint16_t(first + 1), uint16_t(first + 2)});
        stack.faces.push_back({first, uint16_t(first + 2), uint16_t(first + 3)});
    }
    render_model(state, stack, {"rot_x,256", "model_tmap,1", "model_txt,0", "model_alfa,80"});
}
// Layers of 2, 50 and 250 rectangles: 4, 100 and 500 faces.
BENCHMARK(BM_ModelViewerLargeFaces)->Arg(2)->Arg(50)->Arg(250)->Unit(benchmark::kMillisecond);

// sides 16 .. 180: 512 .. 64,800 quads, twice as many faces (1,024 .. 129,600).
void model_sizes(benchmark::internal::Benchmark* b) {
    for (int64_t sides : {16, 32, 48, 64, 90, 128, 180}) b->Arg(sides);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ModelViewerWireBySize)->Apply(model_sizes);
BENCHMARK(BM_ModelViewerShowObjectBySize)->Apply(model_sizes);

} // namespace
