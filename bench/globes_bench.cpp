// The map and network sources at 1280 x 720 on the module harness with the default show's pack, beside
// a memcpy of the frame ("x_memcpy"): the world map along its keyframes (and with the most coastline
// points it reads), the star map, the solar system, the globe's rings, the network cloud grown in every
// part, and the cracks; and the star map's reading of a catalogue of the most stars it takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/pack.h"
#include "bench_frame.h"
#include "gfx/dots.h"
#include "modules/generative/stellar/stellar.h"
#include "modules/generative/vecwrl/vecwrl.h"
#include "modules/module_harness.h"

namespace {

using tv::bench::H;
using tv::bench::W;

void run_source(benchmark::State& state, const char* name, const std::vector<const char*>& lines,
                int32_t start_ms, int32_t tick, void (*prepare)() = nullptr) {
    static const bool pack = ::chdir(TV_BUILD_DIR "/show") == 0 && tv::pack_open("tarvelin.dat") == 0;
    if (!pack) {
        state.SkipWithError("no default show pack");
        return;
    }
    tv::ModuleHarness h;
    if (!tv::harness_open(&h, name, W, H, {std::string("source_") + name})) {
        state.SkipWithError("the source does not open");
        return;
    }
    // The sprites the engine's start-up makes.
    if (!tv::DOT_BANK[0].pixels) tv::gfx_build_dot_bank();
    tv::harness_set_time(0);
    tv::harness_attach(&h, 0);
    for (const char* line : lines) tv::harness_parse(&h, 0, line);
    if (prepare) prepare();
    int32_t t = 0;
    for (; t < start_ms; t += tick) {
        tv::harness_set_time(t);
        tv::harness_tick(&h, 0, tick);
    }
    const double memcpy_s = tv::bench::frame_memcpy_seconds();
    for (auto _ : state) {
        tv::harness_set_time(t += 20);
        tv::harness_tick(&h, 0, 20);
        tv::harness_render(&h, 0);
        benchmark::ClobberMemory();
    }
    tv::bench::report_memcpy_ratio(state, memcpy_s);
    tv::harness_close(&h);
}

void BM_Vecwrl(benchmark::State& state) {
    run_source(state, "vecwrl", {}, 5000, 20);
}

// 410,000 coastline points, polylines of 500 wandering across the whole world, all of them in view.
void BM_VecwrlMostPoints(benchmark::State& state) {
    run_source(state, "vecwrl", {"v1,540", "v2,90", "v3,720"}, 100, 20, [] {
        auto& p = tv::VECWRL_DATA.points;
        p.resize(tv::VECWRL_POINTS_MAX);
        uint32_t seed = 1;
        float lon = 0, lat = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            if (i % 500 == 0)
                lon = float(seed >> 8) / float(1 << 24) * 340 - 170, lat = float(seed % 140) - 70;
            lon += float((seed >> 4) % 9) * 0.02f - 0.08f;
            lat += float((seed >> 12) % 9) * 0.02f - 0.08f;
            p[i] = {uint8_t(i % 500 == 0), 0, lon, lat};
        }
    });
}

void BM_Stellar(benchmark::State& state) {
    run_source(state, "stellar", {}, 0, 20);
}

void BM_Solar(benchmark::State& state) {
    run_source(state, "solar", {}, 0, 20);
}

void BM_Earth(benchmark::State& state) {
    run_source(state, "earth", {}, 0, 20);
}

// Grown: every triangle and every dot.
void BM_VNet(benchmark::State& state) {
    run_source(state, "v_net", {"type,0"}, 30000, 200);
}

void BM_VNetGrey(benchmark::State& state) {
    run_source(state, "v_net", {"type,2"}, 30000, 200);
}

void BM_VNetSp(benchmark::State& state) {
    run_source(state, "v_netsp", {}, 0, 20);
}

// 21,000 stars: names, labels, groups and the neighbour links.
void BM_StellarRead21000(benchmark::State& state) {
    std::string text;
    char line[160];
    uint32_t seed = 3;
    for (int32_t i = 0; i < tv::STELLAR_STARS_MAX; ++i) {
        float v[3];
        for (float& c : v) {
            seed = seed * 1664525u + 1013904223u;
            c = float(seed >> 8) / float(1 << 24) * 256 - 128;
        }
        std::snprintf(line, sizeof line, "%d,s,%s %d,%.3f,%.3f,%.3f,0,0,1.0,0,0\n", i,
                      i % 5 ? "HIP" : "Delta Cygni", i, v[0], v[1], v[2]);
        text += line;
    }
    for (auto _ : state) {
        tv::stellar_read_catalogue(text.data(), int32_t(text.size()));
        benchmark::DoNotOptimize(tv::STELLAR_COUNT);
    }
    tv::stellar_release_table();
}

} // namespace

BENCHMARK(BM_Vecwrl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VecwrlMostPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stellar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Earth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VNet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VNetGrey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VNetSp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StellarRead21000)->Unit(benchmark::kMillisecond);
