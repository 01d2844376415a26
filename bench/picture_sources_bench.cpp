// Frames of the picture and text sources at 1280 x 720 over the default show's files (the show must be
// built), each beside a memcpy of the frame ("x_memcpy"), and what each module's initialisation took
// from the counted allocator ("init_MB").
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "base/config.h"
#include "base/frames.h"
#include "base/mem.h"
#include "base/pack.h"
#include "base/show_time.h"
#include "bench_frame.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"
#include "gfx/text_ttf.h"
#include "modules/module_harness.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace {

struct Source {
    const char* name;
    std::vector<const char*> lines;
    std::vector<uint8_t> keys;
};

tv::Picture published{};

void run_source(benchmark::State& state, const Source& s) {
    static bool opened = false;
    if (!opened) {
        if (::chdir(TV_BUILD_DIR "/show") != 0 || tv::pack_open_file("tarvelin.dat") != 0) {
            state.SkipWithError("the show is not built");
            return;
        }
        tv::text_init();
        // A picture of another module's, for the sources that show the registry's pictures, and the
        // mixer's history frames that render copies from.
        tv::gfx_pic_alloc(&published, tv::bench::W, tv::bench::H);
        for (int64_t i = 0; i < tv::bench::PIXELS; ++i)
            published.pixels32()[i] = uint32_t(i * 2654435761u) >> 8;
        static std::vector<uint32_t> history[tv::RENDER_HISTORY_COUNT];
        for (int32_t k = 0; k < tv::RENDER_HISTORY_COUNT; ++k) {
            history[k].assign(size_t(tv::bench::PIXELS) + tv::bench::W, 0x336699u);
            tv::RENDER_HISTORY[k] = history[k].data();
        }
        opened = true;
    }
    const double memcpy_s = tv::bench::frame_memcpy_seconds();
    // The registry holds nothing of the modules opened (and released) before.
    tv::picreg_clear();
    tv::picreg_add(&published, "pictures\\bench.tga", "bench");
    tv::ModuleHarness h;
    const int64_t before = tv::MEM_TOTAL.load();
    if (!tv::harness_open(&h, s.name, tv::bench::W, tv::bench::H, {std::string("source_") + s.name})) {
        state.SkipWithError("the module did not initialise");
        return;
    }
    const double init_mb = double(tv::MEM_TOTAL.load() - before) / (1024.0 * 1024.0);
    tv::harness_set_time(20000);
    tv::harness_attach(&h, 0);
    for (const char* line : s.lines) tv::harness_parse(&h, 0, line);
    for (uint8_t key : s.keys) {
        tv::InputEvent ev{};
        ev.type = tv::INPUT_KEY_DOWN;
        ev.key = key;
        tv::harness_input(&h, 0, ev);
    }
    int32_t t = 20000;
    tv::harness_render(&h, 0); // the first render of some sources differs from the rest
    for (auto _ : state) {
        tv::harness_set_time(t += 20);
        tv::harness_tick(&h, 0, 20);
        tv::harness_render(&h, 0);
        benchmark::ClobberMemory();
    }
    tv::bench::report_memcpy_ratio(state, memcpy_s);
    state.counters["init_MB"] = init_mb;
    tv::harness_close(&h);
}

#define SOURCE(fn, ...)                                                                                      \
    void fn(benchmark::State& state) {                                                                       \
        run_source(state, Source{__VA_ARGS__});                                                              \
    }                                                                                                        \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)

SOURCE(BM_Render, "render", {"render_pos,3"}, {});
SOURCE(BM_Tembrik, "tembrik", {}, {});
SOURCE(BM_VqSchmXray, "vq-schm", {"type,1"}, {});
SOURCE(BM_VqSchmCycle, "vq-schm", {"type,2"}, {});
SOURCE(BM_VqSchmTiles, "vq-schm", {"type,6", "v1,256", "v2,4", "v3,3"}, {});
SOURCE(BM_Twister, "twister", {"fft"}, {});
SOURCE(BM_Banner, "banner", {"banner,greeting", "time_show,100000", "show"}, {});
SOURCE(BM_Mapping, "mapping", {}, {});
SOURCE(BM_Poemviz, "poemviz", {"banner,dunes", "show"}, {'2'});
SOURCE(BM_Noise, "noise", {}, {});
SOURCE(BM_Mtadist, "mtadist", {}, {});

} // namespace
