// Fuzz target: control scripts. The input is three texts cut at zero bytes: the control script, read
// into the event list as the replay reads its file; the state script "states/beat_flashes.tvs" under
// dat/, which the script may insert (by name or at random from its folder); and command lines, run as
// the command-line event runs its value. The show then plays frame by frame from one due event to the
// next (triggers, macros, inserts, clock jumps and the mixer's compose included) at a small frame size.
// A show whose inserts fan out (scripts that insert themselves or each other several times a line)
// reaches the engine's bound on posted work (its own test holds it there); the run ends sooner, once
// the list holds WORK_BUDGET work events, since each frame of such a list costs the fuzzer the time of
// a hundred other inputs.

#include <cstdint>
#include <string>
#include <vector>

#include "base/engine_settings.h"
#include "base/show_time.h"
#include "base/snap_requests.h"
#include "control/event.h"
#include "control/script_load.h"
#include "engine/engine_step.h"
#include "engine/script_insert.h"
#include "fuzz_engine.h"
#include "fuzz_target.h"

namespace {

constexpr int32_t FRAMES_MAX = 32;
constexpr int32_t STEP_MAX_MS = 2000;
constexpr int32_t WORK_BUDGET = 1000;

// The time of the first pending event after t, or t + STEP_MAX_MS when it lies further ahead; within
// the show-time range, as the clock keeps it.
int32_t next_time(int32_t t) {
    int64_t next = int64_t{t} + STEP_MAX_MS;
    for (tv::Event* e = tv::EVENT_FIRST; e != tv::EVENT_HEAD; e = e->prev)
        if (!e->done && e->time_ms > t && e->time_ms < next) next = e->time_ms;
    return tv::show_time_clamp(next);
}

void script_init() {
    tv::fuzz::fuzz_engine_start();
}

void script_one(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = tv::fuzz::fuzz_split(data, size, 3);
    tv::fuzz::fuzz_show_reset();
    tv::fuzz::fuzz_write_file("dat/states/beat_flashes.tvs", parts[1]);
    tv::script_load_text(parts[0].data(), static_cast<int32_t>(parts[0].size()));
    for (const std::string& line : tv::fuzz::fuzz_lines(parts[2], 16))
        tv::script_command(line.c_str(), tv::post_work_origin(0, 0));
    int32_t now = 0, previous = 0;
    for (int32_t frame = 0;
         frame < FRAMES_MAX && tv::QUIT_STATE.load() != 2 && tv::event_work_count() < WORK_BUDGET; ++frame) {
        tv::SHOW_TIME_MS = now;
        tv::FRAME_DELTA_MS = now - previous < 0 || now - previous > 1000 ? 20 : now - previous;
        tv::engine_step();
        previous = tv::SHOW_TIME_MS.load();
        now = next_time(previous);
    }
    tv::fuzz::fuzz_show_clear();
}

} // namespace

TV_FUZZ_TARGET_DONE(script, script_init, script_one, tv::fuzz::fuzz_engine_stop);
