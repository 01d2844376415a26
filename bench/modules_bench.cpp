// Frames of the built-in show's procedural sources at 1280 x 720 (barok zooming with its spectrum,
// grass fully grown with its credits) and a small filled triangle, beside a memcpy of the frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/frames.h"
#include "base/module_call.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/content_tables.h"
#include "gfx/dots.h"
#include "gfx/row_table.h"
#include "gfx/triangle.h"
#include "modules/generative/barok/barok.h"
#include "modules/presentation/grass/grass.h"

namespace {

constexpr int W = 1280, H = 720;

struct Show {
    std::vector<uint32_t> frame, spare;
    std::vector<uint8_t> table;
    Show() : frame(size_t(W) * (H + 1)), spare(frame.size()), table(tv::COLTAB_BYTES) {
        tv::FRAME_WIDTH = W;
        tv::FRAME_HEIGHT = H;
        tv::gfx_make_coltab(table.data());
        tv::gfx_coltab_mirror(table.data());
        tv::ColtabTable = table.data();
        tv::gfx_build_row_table();
        tv::gfx_build_factorials();
        tv::CHANNEL_SCRATCH[0] = spare.data();
    }
};

// The module on row 0 after its lines, rendered at successive times.
void run_module(benchmark::State& state, tv::ModuleDispatch dispatch, const char* name,
                std::vector<const char*> lines) {
    Show show;
    tv::ModuleCall init{};
    init.name = name;
    dispatch(tv::MODCMD_INIT, &init);
    tv::SHOW_TIME_MS = 0;
    tv::ModuleCall reset{};
    dispatch(tv::MODCMD_RESET, &reset);
    std::vector<uint8_t> row(static_cast<const uint8_t*>(reset.state),
                             static_cast<const uint8_t*>(reset.state) + reset.state_size);
    for (const char* line : lines) {
        tv::ModuleCall parse{};
        parse.line = line;
        parse.layer_state = row.data();
        dispatch(tv::MODCMD_PARSE, &parse);
    }
    tv::FrameSlot slot = show.frame.data();
    int32_t t = 20000;
    for (auto _ : state) {
        tv::SHOW_TIME_MS = t += 20;
        tv::ModuleCall render{};
        render.layer_state = row.data();
        render.frame = &slot;
        dispatch(tv::MODCMD_RENDER, &render);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}

void BM_Memcpy(benchmark::State& state) {
    Show show;
    for (auto _ : state) {
        std::memcpy(show.frame.data(), show.spare.data(), size_t(W) * H * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}

void BM_Barok(benchmark::State& state) {
    run_module(state, tv::barok_dispatch, "barok", {"zoom", "fft_scale,40", "flow"});
}

void BM_Grass(benchmark::State& state) {
    run_module(state, tv::grass_dispatch, "grass", {"credits,18"});
}

// A triangle of a few pixels, as grass fills 16,000 of them a frame.
void BM_SmallTriangle(benchmark::State& state) {
    Show show;
    tv::Vertex3D v[3] = {};
    v[0].sx = 600, v[0].sy = 400, v[1].sx = 604, v[1].sy = 396, v[2].sx = 598, v[2].sy = 399;
    tv::Face3D face{};
    face.p0 = &v[0], face.p1 = &v[1], face.p2 = &v[2];
    const tv::Rgb black{0, 0, 0};
    for (auto _ : state) {
        tv::gfx_tri_fill(show.frame.data(), 0, &face, &black);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Barok)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallTriangle);
