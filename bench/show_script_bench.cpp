// The default show's frames at 1280 x 720 with three render workers, once with its own script and once
// with a million more events after it (from 1:32 on, one every 36 ms for ten hours): the two frame
// rates should stay within a few per cent, since firing costs the due events, not the events to come.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/config.h"
#include "base/pack.h"
#include "base/startup_state.h"
#include "control/event.h"
#include "control/script_load.h"
#include "engine/engine_init.h"
#include "engine/engine_loop.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/show_clock.h"

namespace tv {
namespace {

constexpr int32_t EXTRA_EVENTS = 1000000;

// The show as the program starts it, from its folder in the build tree, with the million extra events
// appended to its script when asked. The clock runs in fixed steps and the limiter is off. Every run
// starts the show afresh, so every run plays the same frames.
void start_show(bool million) {
    static bool entered = false;
    if (!entered) {
        entered = true;
        if (::chdir(TV_BUILD_DIR "/show") != 0 || pack_open("tarvelin.dat") != 0) std::abort();
    }
    config_clear();
    for (const char* l :
         {"nosound", "noloader", "fps25", "fps_nolimit", "master_with_fx", "replay=dalmor.ctl",
          "source_grass", "source_barok", "source_vq-3d", "source_picblur", "render_mth=4"})
        config_add_line(l);
    FRAME_WIDTH = 1280;
    FRAME_HEIGHT = 720;
    QUIT_STATE = 0;
    clock_reset();
    if (!engine_init()) std::abort();
    if (million) {
        std::string text = "00:01:32.000,nop\n";
        text.reserve(size_t(EXTRA_EVENTS) * 8 + text.size());
        for (int32_t i = 1; i < EXTRA_EVENTS; ++i) text += "+36,nop\n";
        script_load_text(text.data(), int32_t(text.size()), "million.ctl");
    }
    module_load_all();
    module_pfx_init();
    render_workers_start(3);
}

void BM_ShowScript(benchmark::State& state) {
    start_show(state.range(0) != 0);
    for (auto _ : state) core_frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["events"] = double(event_count());
    render_workers_stop();
    module_shutdown_all();
    engine_release();
}
// Both play the same stretch of the show: its first 60 s, 1500 frames in fixed steps of 40 ms.
BENCHMARK(BM_ShowScript)
    ->ArgName("million")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace tv

BENCHMARK_MAIN();
