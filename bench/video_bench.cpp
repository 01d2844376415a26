// The clip player's frame at 1280 x 720: each iteration fetches (decodes) the next frame of a
// motion-JPEG clip and places it into the frame (640 x 360 doubled, 1280 x 720 copied, 320 x 240
// stretched); and the live capture's frame from a 640 x 480 ring frame. Beside a memcpy of the frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/show_time.h"
#include "bench_frame.h"
#include "modules/module_harness.h"
#include "modules/picture/capture/capture.h"
#include "os/avi_write.h"
#include "os/capture.h"

namespace tv {
namespace {

// A working folder with dat/aviplay/ holding the clip, entered for the benchmark.
struct ClipFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    std::string path;
    explicit ClipFolder(int32_t w, int32_t h) {
        char pattern[] = "/tmp/tv_bench_XXXXXX";
        path = ::mkdtemp(pattern) ? pattern : "/tmp";
        std::filesystem::current_path(path);
        std::filesystem::create_directories("dat/aviplay");
        AviWriteSpec spec;
        spec.width = w;
        spec.height = h;
        spec.frames = 50;
        spec.encoder = "mjpeg";
        spec.quality = 4;
        spec.draw = [](void* user, int32_t n, uint32_t* px) {
            const auto* size = static_cast<const int32_t*>(user);
            for (int32_t y = 0; y < size[1]; ++y)
                for (int32_t x = 0; x < size[0]; ++x)
                    px[y * size[0] + x] = uint32_t((x + n * 4) & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 |
                                          uint32_t(128 + 100 * std::sin((x ^ y) * 0.05));
        };
        int32_t size[2] = {w, h};
        spec.user = size;
        avi_write_file("dat/aviplay/bench.avi", spec);
        FILE* list = std::fopen("dat/aviplay/list.txt", "w");
        if (list) {
            std::fputs("0 q bench.avi name=bench\n", list);
            std::fclose(list);
        }
    }
    ~ClipFolder() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        if (path != "/tmp") std::filesystem::remove_all(path, ignored);
    }
};

void BM_AviplayFetchAndPlace(benchmark::State& state) {
    const int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    ClipFolder folder(w, h);
    ModuleHarness harness;
    if (!harness_open(&harness, "aviplay", bench::W, bench::H, {"source_aviplay"})) {
        state.SkipWithError("aviplay does not open");
        return;
    }
    harness_attach(&harness, 0);
    harness_parse(&harness, 0, "file,bench");
    const double memcpy_s = bench::frame_memcpy_seconds();
    int32_t t = 0;
    for (auto _ : state) {
        // 40 ms a step: every render decodes the clip's next frame (the clip loops after 2 s).
        harness_set_time(t += 40);
        harness_tick(&harness, 0, 40);
        harness_render(&harness, 0);
        benchmark::ClobberMemory();
    }
    bench::report_memcpy_ratio(state, memcpy_s);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + " clip");
    harness_close(&harness);
}
BENCHMARK(BM_AviplayFetchAndPlace)
    ->Args({640, 360})
    ->Args({1280, 720})
    ->Args({320, 240})
    ->Unit(benchmark::kMillisecond);

void BM_CaptureRender(benchmark::State& state) {
    ModuleHarness harness;
    capture_pattern_size(640, 480);
    if (!harness_open(&harness, "capture", bench::W, bench::H,
                      {"source_capture", "capture_device=pattern"})) {
        state.SkipWithError("capture does not open");
        return;
    }
    harness_attach(&harness, 0);
    capture_step(capture::source);
    const double memcpy_s = bench::frame_memcpy_seconds();
    for (auto _ : state) {
        harness_render(&harness, 0);
        benchmark::ClobberMemory();
    }
    bench::report_memcpy_ratio(state, memcpy_s);
    harness_close(&harness);
}
BENCHMARK(BM_CaptureRender)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tv
