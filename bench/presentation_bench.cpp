// The presentation sources at 1280 x 720 over the default show's content: each module's frame beside a
// memcpy of the frame, block move's links and packet flow's particles on their own, and the memory the
// ten take at initialisation (counters of the "Memory" run: MB per module and in all).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/mem.h"
#include "base/pack.h"
#include "base/show_time.h"
#include "bench_frame.h"
#include "modules/module_harness.h"
#include "modules/module_table.h"
#include "modules/presentation/v_bmove/v_bmove.h"
#include "modules/presentation/v_packf/v_packf.h"

namespace {

// The default show's pack, opened once: the modules read their pictures from it.
void open_show_pack() {
    static const bool opened = ::chdir(TV_BUILD_DIR "/show") == 0 && tv::pack_open("tarvelin.dat") == 0;
    if (!opened) std::abort();
}

struct Module {
    const char* name;
    std::vector<const char*> lines;
    int32_t from_ms; // the first frame's show time
};

const Module MODULES[] = {
    {"v_backgrshow", {}, 2500},
    {"v_claimshow", {}, 4600},
    {"v_prodshow", {}, 1000},
    {"v_slideshow", {}, 700},
    {"v_themeshow", {"no_shake,0"}, 1000},
    {"v_bmove", {}, 4000},
    {"v_packf", {}, 4000},
    {"v_qr", {"qr,1"}, 10000},
    {"-krond-", {"plug,1", "text,1", "pos_shift,3"}, 0},
    {"pemrin", {}, 0},
};

// The module on row 0 after its lines, ticked and rendered at successive times.
void BM_Frame(benchmark::State& state) {
    const Module& m = MODULES[state.range(0)];
    open_show_pack();
    const double memcpy_s = tv::bench::frame_memcpy_seconds();
    tv::ModuleHarness h;
    if (!tv::harness_open(&h, m.name, tv::bench::W, tv::bench::H, {std::string("source_") + m.name}))
        std::abort();
    tv::harness_set_time(0);
    tv::harness_attach(&h, 0);
    for (const char* line : m.lines) tv::harness_parse(&h, 0, line);
    int32_t t = m.from_ms;
    for (auto _ : state) {
        tv::harness_set_time(t += 20);
        tv::harness_tick(&h, 0, 20);
        tv::harness_render(&h, 0);
        benchmark::ClobberMemory();
    }
    state.SetLabel(m.name);
    tv::bench::report_memcpy_ratio(state, memcpy_s);
    tv::harness_close(&h);
}

// The links of v_bmove's blocks once they are spread across the frame.
void BM_BmoveLinks(benchmark::State& state) {
    tv::ModuleHarness h;
    if (!tv::harness_open(&h, "v_bmove", tv::bench::W, tv::bench::H, {"source_v_bmove"})) std::abort();
    tv::harness_attach(&h, 0);
    for (int32_t i = 0; i < 300; ++i) tv::harness_tick(&h, 0, 20);
    for (auto _ : state) {
        tv::bmove_draw_links(tv::harness_frame(&h, 0));
        benchmark::ClobberMemory();
    }
    tv::harness_close(&h);
}

// v_packf with every particle record in use: one frame's movement, and the whole frame.
void BM_PackfParticles(benchmark::State& state) {
    tv::ModuleHarness h;
    if (!tv::harness_open(&h, "v_packf", tv::bench::W, tv::bench::H, {"source_v_packf"})) std::abort();
    tv::harness_attach(&h, 0);
    const bool whole_frame = state.range(0) == 1;
    auto fill = [] {
        for (int32_t i = 0; i < tv::PACKF_PARTICLES; ++i)
            tv::PACKF_PARTICLE[i] = {1, 0xFF2020, float(i % 1280), float(i / 1280 % 720), 0.01f, -0.01f};
    };
    fill();
    for (auto _ : state) {
        if (whole_frame)
            tv::harness_render(&h, 0);
        else
            tv::packf_move(20);
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        benchmark::ClobberMemory();
    }
    state.SetLabel(whole_frame ? "move and render" : "move");
    tv::harness_close(&h);
}

int64_t heap_bytes() {
    const struct mallinfo2 m = mallinfo2();
    return int64_t(m.uordblks) + int64_t(m.hblkhd);
}

// What each module's initialisation takes (pictures, tables, particles), all ten kept at once.
void BM_Memory(benchmark::State& state) {
    open_show_pack();
    for (auto _ : state) {
        tv::ModuleHarness h; // the frame size, the tables and the frames the modules find
        if (!tv::harness_open(&h, "black", tv::bench::W, tv::bench::H, {})) std::abort();
        std::vector<tv::ModuleDispatch> started;
        int64_t all = 0;
        for (const Module& m : MODULES)
            for (int32_t i = 0; tv::MODULE_TABLE[i].dispatch; ++i) {
                if (std::string(tv::MODULE_TABLE[i].name) != m.name) continue;
                tv::ModuleCall call{};
                call.name = m.name;
                const int64_t before = heap_bytes();
                tv::MODULE_TABLE[i].dispatch(tv::MODCMD_INIT, &call);
                const int64_t taken = heap_bytes() - before;
                started.push_back(tv::MODULE_TABLE[i].dispatch);
                state.counters[std::string(m.name) + "_MB"] = double(taken) / (1 << 20);
                all += taken;
            }
        state.counters["all_MB"] = double(all) / (1 << 20);
        for (tv::ModuleDispatch d : started) {
            tv::ModuleCall call{};
            d(tv::MODCMD_RELEASE, &call);
        }
        tv::harness_close(&h);
    }
}

} // namespace

BENCHMARK(BM_Frame)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmoveLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackfParticles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);
