// tvsoak SECONDS [--report-ms N] [--frame-limit-ms N] [--growth-percent P]
// Plays the show of the current folder as "tarvelin 0" does, for SECONDS of show time, and reports
// every N ms (default 60000) the frame-time percentiles, the longest frame, the resident memory (with
// its anonymous and file parts and the allocator's share) and the open file count. A show that loops
// (its clock goes back) counts its loops; the resident memory at the end of each loop is held against
// the first loop's end. Ends with 1 when a frame took longer than the frame limit (default 100 ms) or
// the memory grew by more than the given percent (default 1), with the program's own code when that is
// not 0, else with 0.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "base/show_time.h"
#include "base/startup_state.h"
#include "control/event.h"
#include "engine/core_main.h"
#include "engine/engine_loop.h"
#include "os/time.h"
#include "soak.h"

namespace {

tv::SoakLimits LIMITS;
// Written by the engine thread's frame hook only, read by the main thread once the show has ended.
tv::SoakWindow WINDOW;
uint64_t LAST_FRAME_US = 0, NEXT_REPORT_US = 0;
int32_t REPORTS = 0, LOOPS = 0, LAST_SHOW_MS = 0;
int64_t FIRST_LOOP_KB = -1;
uint32_t LONGEST_US = 0;
bool BROKEN = false;
std::atomic<uint64_t> FIRST_FRAME_US{0};

// Each report and each loop's end also counts the events in the list: a show that loops holds it flat.
void report() {
    std::printf(
        "%s, %d events\n",
        tv::soak_report_line(++REPORTS, WINDOW, tv::soak_memory(), tv::soak_open_files(), LOOPS).c_str(),
        tv::event_count());
    std::fflush(stdout);
    WINDOW.frame_us.clear();
}

// The end of a loop: the memory then, against the end of the first one.
void loop_end() {
    ++LOOPS;
    const tv::SoakMemory m = tv::soak_memory();
    const int64_t kb = m.resident_kb;
    std::printf("soak: loop %d ended, %s, %d events\n", LOOPS, tv::soak_memory_text(m).c_str(),
                tv::event_count());
    if (FIRST_LOOP_KB < 0) {
        FIRST_LOOP_KB = kb;
    } else if (kb > FIRST_LOOP_KB * (1 + LIMITS.growth_percent / 100)) {
        std::printf(
            "soak: LIMIT: loop %d ended at %lld kB, more than %.1f %% over the first loop's %lld kB\n", LOOPS,
            static_cast<long long>(kb), LIMITS.growth_percent, static_cast<long long>(FIRST_LOOP_KB));
        BROKEN = true;
    }
    std::fflush(stdout);
}

void frame_done() {
    uint64_t now = tv::os_time_us();
    int32_t show = tv::SHOW_TIME_MS.load();
    if (LAST_FRAME_US == 0) {
        FIRST_FRAME_US = now;
        NEXT_REPORT_US = now + uint64_t(LIMITS.report_ms) * 1000;
    } else {
        uint32_t us = static_cast<uint32_t>(now - LAST_FRAME_US);
        WINDOW.frame_us.push_back(us);
        if (us > LONGEST_US) LONGEST_US = us;
        if (us > LIMITS.frame_limit_ms * 1000) {
            std::printf("soak: LIMIT: a frame took %.1f ms at show time %d ms\n", us / 1000.0, show);
            BROKEN = true;
        }
        if (show < LAST_SHOW_MS) loop_end();
    }
    LAST_FRAME_US = now;
    LAST_SHOW_MS = show;
    if (now >= NEXT_REPORT_US) {
        report();
        NEXT_REPORT_US += uint64_t(LIMITS.report_ms) * 1000;
    }
}

bool read_arguments(int argc, char** argv) {
    if (argc < 2 || (argc % 2) != 0) return false;
    LIMITS.seconds = std::atof(argv[1]);
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        double v = std::atof(argv[i + 1]);
        if (name == "--report-ms")
            LIMITS.report_ms = static_cast<int32_t>(v);
        else if (name == "--frame-limit-ms")
            LIMITS.frame_limit_ms = v;
        else if (name == "--growth-percent")
            LIMITS.growth_percent = v;
        else
            return false;
    }
    return LIMITS.seconds > 0 && LIMITS.report_ms > 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!read_arguments(argc, argv)) {
        std::fprintf(stderr,
                     "usage: tvsoak SECONDS [--report-ms N] [--frame-limit-ms N] [--growth-percent P]\n");
        return 2;
    }
    tv::CORE_FRAME_DONE_HOOK = frame_done;
    // The show ends once its time is up, as if asked to.
    std::atomic<bool> ended{false};
    std::thread timer([&ended] {
        while (!ended.load()) {
            uint64_t first = FIRST_FRAME_US.load();
            if (first && tv::os_time_us() - first >= static_cast<uint64_t>(LIMITS.seconds * 1e6)) {
                tv::QUIT_STATE = 2;
                break;
            }
            tv::os_sleep_ms(20);
        }
    });
    char program[] = "tarvelin", mode[] = "0";
    char* args[] = {program, mode, nullptr};
    int code = tv::core_main(2, args);
    ended = true;
    timer.join();
    if (!WINDOW.frame_us.empty()) report();
    std::printf("soak: %d loops, longest frame %.1f ms, first loop's end at %lld kB\n", LOOPS,
                LONGEST_US / 1000.0, static_cast<long long>(FIRST_LOOP_KB));
    if (LOOPS < 2) std::printf("soak: fewer than two loops, the memory was not held against the first\n");
    std::fflush(stdout);
    if (code != 0) return code;
    return BROKEN ? 1 : 0;
}
