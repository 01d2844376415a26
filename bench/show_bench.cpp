// The whole default show, headless, with the frame limiter off: frames a second and the process's peak
// memory. One show per process, so run one benchmark at a time (--benchmark_filter):
//   BM_Show/0/W  the engine alone (no display)          BM_Show/1/W  a 1280 x 720 output display
//   BM_Show/2/W  a 1920 x 1080 output display (scaled)  BM_Show/3/W  the windowed GUI
// with W render workers (0 or 3). The displays use SDL's dummy video driver unless SDL_VIDEODRIVER is
// set. 1000 frames are 40 s of show in 40 ms steps.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/pack.h"
#include "base/startup_state.h"
#include "engine/engine_init.h"
#include "engine/engine_loop.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/startup.h"
#include "platform/display_list.h"
#include "platform/windows.h"

namespace tv {
namespace {

enum ShowMode { ENGINE_ONLY = 0, OUTPUT_SAME = 1, OUTPUT_1080 = 2, WINDOWED_GUI = 3 };

bool start_show(ShowMode mode, int32_t workers) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (::chdir(TV_BUILD_DIR "/show") != 0) return false;
    START_WINDOWED = mode == WINDOWED_GUI ? 1 : 0;
    START_SECONDARY = 0;
    for (const char* line : {"nosound", "noloader", "fps25", "fps_nolimit"}) config_add_line(line);
    if (mode == OUTPUT_1080)
        for (const char* line : {"output_mode_width=1920", "output_mode_height=1080"}) config_add_line(line);
    if (pack_open("tarvelin.dat") != 0) return false;
    config_load();
    if (!startup_frame_size() || !engine_init()) return false;
    module_load_all();
    module_pfx_init();
    if (mode == ENGINE_ONLY) {
        PRIMARY_MODE = SECONDARY_MODE = DISPLAY_OFF;
    } else if (mode == WINDOWED_GUI) {
        if (window_create_gui_windowed(0) != 0) return false;
        window_place_gui(0);
    } else {
        if (window_create_render() != 0 || display_init_all() != 0 || PRIMARY_MODE != DISPLAY_OUTPUT)
            return false;
    }
    return render_workers_start(workers);
}

void BM_Show(benchmark::State& state) {
    static bool started = false;
    if (started) {
        state.SkipWithError("one show per process: run one benchmark at a time");
        return;
    }
    started = true;
    if (!start_show(static_cast<ShowMode>(state.range(0)), static_cast<int32_t>(state.range(1)))) {
        state.SkipWithError("the show did not start (is it built?)");
        return;
    }
    for (auto _ : state) {
        if (QUIT_STATE.load() == 2) {
            state.SkipWithError("the show ended before the frames were done");
            break;
        }
        core_frame();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    render_workers_stop();
}
BENCHMARK(BM_Show)
    ->ArgsProduct({{ENGINE_ONLY, OUTPUT_SAME, OUTPUT_1080, WINDOWED_GUI}, {0, 3}})
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace tv
