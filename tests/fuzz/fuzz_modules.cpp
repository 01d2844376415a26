// Fuzz target: every module's parameter lines. Each built module is opened once on the module harness
// at 160 x 120 with the default show's files. The first byte of an input chooses the module by its
// number (a module left out takes no input); the rest is its parameter lines, parsed into a row that
// has just taken the module's defaults. The row then ticks and renders three frames and writes its
// lines, and those lines are parsed into a fresh row that renders once more.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_show_data.h"
#include "fuzz_target.h"
#include "modules/module_harness.h"
#include "modules/module_table.h"

namespace {

constexpr size_t LINES_MAX = 64;
// The emulated PC boots a disk at every start and keeps no parameter lines worth the time.
const char* const LEFT_OUT[] = {"ms-dos"};

// By module number, open for the whole process (and reachable to its end, so that nothing they hold
// counts as a leak); null for a module that is left out or does not open.
tv::ModuleHarness* OPEN[tv::MODULE_COUNT] = {};

bool left_out(const char* name) {
    for (const char* n : LEFT_OUT)
        if (std::strcmp(n, name) == 0) return true;
    return false;
}

void modules_init() {
    tv::fuzz::fuzz_work_dir();
    tv::fuzz::fuzz_show_data();
    bool opened = false;
    for (int32_t i = 0; tv::MODULE_TABLE[i].dispatch; ++i) {
        const char* name = tv::MODULE_TABLE[i].name;
        if (left_out(name)) continue;
        auto* h = new tv::ModuleHarness;
        OPEN[i] = h;
        // The camera source shows its test pattern: no device is opened.
        if (tv::harness_open(h, name, 160, 120, {std::string("source_") + name, "capture_device=pattern"}))
            opened = true;
        else
            delete h, OPEN[i] = nullptr;
    }
    tv::fuzz::fuzz_check(opened, "the modules open");
}

// The harnesses closed again (the replay test's end; libFuzzer ends the process instead).
void modules_done() {
    for (tv::ModuleHarness*& h : OPEN) {
        if (h) tv::harness_close(h);
        delete h;
        h = nullptr;
    }
}

void modules_one(const uint8_t* data, size_t size) {
    if (size < 1) return;
    tv::ModuleHarness* h = OPEN[data[0] % tv::MODULE_COUNT];
    if (!h) return;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    tv::harness_attach(h, 0);
    for (const std::string& line : tv::fuzz::fuzz_lines(text, LINES_MAX))
        tv::harness_parse(h, 0, line.c_str());
    for (int32_t frame = 0; frame < 3; ++frame) {
        tv::harness_set_time(frame * 40);
        tv::harness_tick(h, 0, 40);
        tv::harness_render(h, 0);
    }
    const std::vector<std::string> saved = tv::harness_save(h, 0);
    tv::harness_detach(h, 0);
    tv::harness_attach(h, 1);
    for (const std::string& line : saved) tv::harness_parse(h, 1, line.c_str());
    tv::harness_tick(h, 1, 20);
    tv::harness_render(h, 1);
    tv::harness_detach(h, 1);
}

} // namespace

TV_FUZZ_TARGET_DONE(modules, modules_init, modules_one, modules_done);
