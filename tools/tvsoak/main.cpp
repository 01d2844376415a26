// tvsoak SECONDS [--report-ms N] [--frame-limit-ms N] [--growth-percent P]
// Plays the show of the current folder as "tarvelin 0" does, for SECONDS of show time, and reports
// every N ms (default 60000) the frame-time percentiles, the longest frame, the resident memory (with
// its anonymous and file parts and the allocator's share) and the open file count. A show that loops
// (its clock goes back) counts its loops; the resident memory at the end of each loop is held against
// the first loop's end. Ends with 1 when a frame took longer than the frame limit (default 100 ms) or
// the memory grew by more than the given percent (default 1), with the program's own code when that is
// not 0, else with 0.
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

constexpr const char* USAGE =
    "usage: tvsoak SECONDS [--report-ms N] [--frame-limit-ms N] [--growth-percent P]\n";

// A decimal number written out in full ("2", "0.5", "-100"), no exponent, infinity or blanks.
bool read_number(const char* text, double* value) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, *value, std::chars_format::fixed);
    return *text != 0 && ec == std::errc() && p == end && std::isfinite(*value);
}

// -1 when the show is to be played, else the exit code: 0 after the usage for "-h" or "--help", 2
// after a message and the usage for what cannot be used (a time that is not a number above 0, a
// frame limit below 0, an option it does not know).
int read_arguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::printf("%s", USAGE);
            return 0;
        }
    }
    auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "tvsoak: %s\n%s", why.c_str(), USAGE);
        return 2;
    };
    if (argc < 2) return refuse("wants the seconds to play");
    if (!read_number(argv[1], &LIMITS.seconds) || LIMITS.seconds <= 0)
        return refuse(std::string("the seconds to play are a number above 0: ") + argv[1]);
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name != "--report-ms" && name != "--frame-limit-ms" && name != "--growth-percent")
            return refuse("unknown option " + name);
        double v = 0;
        if (i + 1 >= argc || !read_number(argv[i + 1], &v))
            return refuse(name + " wants a number" + (i + 1 < argc ? std::string(": ") + argv[i + 1] : ""));
        if (name == "--report-ms") {
            if (v < 1 || v > INT32_MAX || v != static_cast<int32_t>(v))
                return refuse("--report-ms is whole milliseconds above 0: " + std::string(argv[i + 1]));
            LIMITS.report_ms = static_cast<int32_t>(v);
        } else if (name == "--frame-limit-ms") {
            if (v < 0) return refuse("--frame-limit-ms is 0 or more: " + std::string(argv[i + 1]));
            LIMITS.frame_limit_ms = v;
        } else {
            LIMITS.growth_percent = v; // below 0 too, so that any memory at all breaks the run
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (const int code = read_arguments(argc, argv); code >= 0) return code;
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
