// One compose of four 1280 x 720 channels through the three faders, with no render workers (the
// getters render on demand) and with three workers rendering in lock-step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/mixer_flags.h"
#include "base/startup_state.h"
#include "engine/engine_hooks.h"
#include "engine/engine_loop.h"
#include "engine/module_host.h"
#include "engine/module_render.h"
#include "engine/render_plan.h"
#include "engine/render_workers.h"
#include "gfx/blend.h"
#include "gfx/content_tables.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_compose.h"
#include "mixer/mixer_state.h"
#include "platform/input_context.h"

namespace tv {
namespace {

// A source that fills its frame with one colour per row.
void solid_source(uint8_t command, ModuleCall* call) {
    static uint32_t state[4];
    if (command == MODCMD_RENDER && call->frame && *call->frame) {
        // The frame size is read once: the stores could alias the size globals, so a loop bound of
        // them would be read again per pixel.
        const uint32_t colour = 0x00203040u * (call->layer + 1);
        uint32_t* p = *call->frame;
        std::fill(p, p + int64_t{FRAME_WIDTH} * FRAME_HEIGHT, colour);
    }
    call->state = state;
    call->state_size = sizeof state;
}

void quiet_pfx(uint8_t, ModuleCall* call) {
    static int32_t edit[8];
    call->state = edit;
    call->state_size = sizeof edit;
}

void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    FRAME_WIDTH = 1280;
    FRAME_HEIGHT = 720;
    // The engine's hooks: the getters render channels on demand through them, and the compose's
    // passes reach the render workers.
    engine_hooks_install();
    MODULE_PFX_DISPATCH = quiet_pfx;
    const char* names[4] = {"grass", "barok", "picblur", "noise"};
    int index[4] = {};
    for (int k = 0; k < 4; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "source_%s", names[k]);
        config_add_line(line);
        for (int i = 0; i < MODULE_COUNT; ++i)
            if (std::strcmp(MODULE_TABLE[i].name, names[k]) == 0) {
                MODULE_TABLE[i].dispatch = solid_source;
                index[k] = i;
            }
    }
    module_load_all();
    module_pfx_init();
    for (int k = 0; k < 4; ++k) {
        LAYER_SLOTS[k].module = index[k];
        module_attach(k);
        LAYER_SLOTS[k].speed = 100;
    }
    engine_alloc_frames();
    fader_init();
    mixer_init();
    mixer_reset();
    mixer_input_engine_thread();
    ColtabTable = static_cast<uint8_t*>(std::calloc(COLTAB_BYTES, 1));
    gfx_make_coltab(ColtabTable);
    gfx_coltab_mirror(ColtabTable);
    FADER_POS[0] = 100;
    FADER_POS[1] = 150;
    FADER_POS[2] = 60;
}

void frame(int workers) {
    std::memset(CHANNEL_DONE, 0, sizeof CHANNEL_DONE);
    mixer_fader_automation();
    if (workers) {
        RenderPlanInput in{};
        for (int f = 0; f < 3; ++f) in.fader[f] = static_cast<uint8_t>(FADER_POS[f]);
        in.layout = MIXER_LAYOUT;
        in.workers = workers;
        const RenderPlan plan = render_plan(in);
        render_workers_run(plan, core_render_channel);
        for (int k = 0; k < 4; ++k)
            if (plan.thread[k] >= 0) CHANNEL_DONE[k] = 1;
    }
    mixer_fader_swap_prev();
    mixer_compose(20);
}

void BM_ComposeNoWorkers(benchmark::State& state) {
    set_up();
    RENDER_THREADS = 0;
    for (auto _ : state) frame(0);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeNoWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ComposeThreeWorkers(benchmark::State& state) {
    set_up();
    if (!render_workers_start(3)) {
        state.SkipWithError("render workers could not start");
        return;
    }
    RENDER_THREADS = 4;
    for (auto _ : state) frame(3);
    render_workers_stop();
    RENDER_THREADS = 0;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeThreeWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tv
