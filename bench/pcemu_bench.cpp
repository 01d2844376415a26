// The PC emulator: instructions per second of the core on our boot disk, and one whole frame (run,
// memory copy and text) at the show's size. Items are instructions; the time of an iteration is the
// time of one run, which a frame at 50 per second must leave room for.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/startup_state.h"
#include "gfx/row_table.h"
#include "modules/pcemu/pcemu_core.h"
#include "modules/pcemu/pcemu_module.h"

namespace {

constexpr uint32_t PHASE = 0x50E; // the boot program's phase byte: 2 once it waits for keys

// A folder of its own with copies of the built files, as the module wants them in the working folder.
bool enter_copies() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/tvbench-pcemu-XXXXXX";
        if (!::mkdtemp(pattern)) return false;
        folder = pattern;
    }
    std::error_code ec;
    const std::string show = std::string(TV_BUILD_DIR) + "/pcemu_show/";
    for (const char* name : {"bios", "Dos6.22.img", "hd.img"})
        std::filesystem::copy_file(show + name, folder + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    return !ec && ::chdir(folder.c_str()) == 0;
}

// From power-on to the key prompt: the BIOS, the boot, the self-check's loops and the disk checks.
void BM_PcemuBootRuns(benchmark::State& state) {
    if (!enter_copies()) {
        state.SkipWithError("no built PC emulator files");
        return;
    }
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tv::pcemu_boot("bios", "Dos6.22.img", "hd.img");
        state.ResumeTiming();
        while (tv::PCEMU.mem[PHASE] != 2 && runs < 1000000) {
            tv::pcemu_run();
            ++runs;
        }
    }
    state.SetItemsProcessed(runs * tv::PCEMU_RUN_LENGTH);
    state.counters["runs"] = benchmark::Counter(double(runs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PcemuBootRuns)->Unit(benchmark::kMillisecond);

// One run while the program waits for a key (the BIOS's keyboard loop).
void BM_PcemuWaitingRun(benchmark::State& state) {
    if (!enter_copies()) {
        state.SkipWithError("no built PC emulator files");
        return;
    }
    tv::pcemu_boot("bios", "Dos6.22.img", "hd.img");
    for (int n = 0; n < 100 && tv::PCEMU.mem[PHASE] != 2; ++n) tv::pcemu_run();
    for (auto _ : state) tv::pcemu_run();
    state.SetItemsProcessed(state.iterations() * tv::PCEMU_RUN_LENGTH);
}
BENCHMARK(BM_PcemuWaitingRun)->Unit(benchmark::kMillisecond);

// The module's whole frame at 1280 x 720: the run, the memory as pixels and the text grid.
void BM_PcemuFrame(benchmark::State& state) {
    if (!enter_copies()) {
        state.SkipWithError("no built PC emulator files");
        return;
    }
    tv::FRAME_WIDTH = 1280;
    tv::FRAME_HEIGHT = 720;
    tv::gfx_build_row_table();
    std::vector<uint32_t> frame(size_t(1280) * 721);
    tv::pcemu_boot("bios", "Dos6.22.img", "hd.img");
    for (int n = 0; n < 100 && tv::PCEMU.mem[PHASE] != 2; ++n) tv::pcemu_render(frame.data(), 0);
    for (auto _ : state) tv::pcemu_render(frame.data(), 0);
    state.SetItemsProcessed(state.iterations() * tv::PCEMU_RUN_LENGTH);
}
BENCHMARK(BM_PcemuFrame)->Unit(benchmark::kMillisecond);

} // namespace
