// The whole frame loop at 1280 x 720: clock, render phase, compose through the three faders and the
// (absent) presentation, with the limiter off, without and with three render workers.
#include <benchmark/benchmark.h>

#include "base/config.h"
#include "base/startup_state.h"
#include "engine/engine_init.h"
#include "engine/engine_loop.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "mixer/mixer_state.h"

namespace tv {
namespace {

void setup_engine() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* l : {"nosound", "noloader", "fps25", "fps_nolimit", "master_with_fx"})
        config_add_line(l);
    FRAME_WIDTH = 1280;
    FRAME_HEIGHT = 720;
    engine_init();
    module_load_all();
}

void BM_FrameLoop(benchmark::State& state) {
    setup_engine();
    render_workers_start(static_cast<int32_t>(state.range(0)));
    FADER_POS[0] = 128;
    FADER_POS[1] = 128;
    FADER_POS[2] = 128;
    for (auto _ : state) core_frame();
    render_workers_stop();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameLoop)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tv

BENCHMARK_MAIN();
