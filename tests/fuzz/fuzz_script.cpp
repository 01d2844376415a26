// Fuzz target: control scripts. The input is three texts cut at zero bytes: the control script, read
// into the event list as the replay reads its file; the state script "states/beat_flashes.tvs" under
// dat/, which the script may insert (by name or at random from its folder); and command lines, run as
// the command-line event runs its value. The show then plays frame by frame from one due event to the
// next (triggers, macros, inserts, clock jumps and the mixer's compose included) at a small frame size.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/show_time.h"
#include "base/snap_requests.h"
#include "base/startup_state.h"
#include "control/event.h"
#include "control/script_defines.h"
#include "control/script_load.h"
#include "engine/engine_init.h"
#include "engine/engine_step.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/script_insert.h"
#include "engine/show_clock.h"
#include "engine/startup.h"
#include "engine/triggers.h"
#include "fuzz_target.h"
#include "mixer/mixer_state.h"

namespace {

constexpr int32_t FRAMES_MAX = 32;
constexpr int32_t STEP_MAX_MS = 2000;

// The time of the first pending event after t, or t + STEP_MAX_MS when it lies further ahead.
int32_t next_time(int32_t t) {
    int64_t next = int64_t{t} + STEP_MAX_MS;
    for (tv::Event* e = tv::EVENT_FIRST; e != tv::EVENT_HEAD; e = e->prev)
        if (!e->done && e->time_ms > t && e->time_ms < next) next = e->time_ms;
    return next > INT32_MAX ? INT32_MAX : static_cast<int32_t>(next);
}

void script_init() {
    tv::fuzz::fuzz_work_dir();
    // A script may name any file as music or insert: none of them may wait for a terminal.
    int null_fd = ::open("/dev/null", O_RDONLY);
    if (null_fd >= 0) ::dup2(null_fd, 0);
    // The blend table and one fader map of the frame size.
    std::string coltab(65536, '\0');
    for (int r = 0; r < 256; ++r)
        for (int v = 0; v < 256; ++v) coltab[size_t(r) * 256 + v] = char(std::min(255, v * r / 127));
    tv::fuzz::fuzz_write_file("dat/tarvelin/coltab.dat", coltab);
    std::string tga(18, '\0');
    tga[2] = 3;
    tga[12] = char(160), tga[14] = char(120), tga[16] = 8;
    for (int i = 0; i < 160 * 120; ++i) tga += char(i % 253);
    tv::fuzz::fuzz_write_file("dat/tarvelin/fadermaps/map.tga", tga);
    tv::fuzz::fuzz_write_file("dat/tarvelin/fadermaps/list.txt", "a map.tga\nb map.tga\n");
    tv::START_WINDOWED = 1;
    for (const char* line : {"nosound", "noloader", "res_x=160", "res_y=120", "fps_nolimit"})
        tv::config_add_line(line);
    tv::config_load();
    tv::fuzz::fuzz_check(tv::startup_frame_size() && tv::engine_init(), "the engine starts");
    tv::module_load_all();
    tv::module_pfx_init();
    tv::render_workers_start(0);
}

void script_one(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = tv::fuzz::fuzz_split(data, size, 3);
    tv::event_list_clear();
    tv::script_defines_clear();
    tv::trigger_list_clear();
    tv::clock_reset();
    tv::mixer_reset();
    tv::EVENT_RECORDING = 1;
    tv::EVENT_POST_DEPTH = 0;
    tv::QUIT_STATE = 0;
    tv::fuzz::fuzz_write_file("dat/states/beat_flashes.tvs", parts[1]);
    tv::script_load_text(parts[0].data(), static_cast<int32_t>(parts[0].size()));
    size_t start = 0;
    for (int n = 0; n < 16 && start < parts[2].size(); ++n) {
        size_t end = parts[2].find('\n', start);
        if (end == std::string::npos) end = parts[2].size();
        tv::script_command(parts[2].substr(start, end - start).c_str(), 0);
        start = end + 1;
    }
    int32_t now = 0, previous = 0;
    for (int32_t frame = 0; frame < FRAMES_MAX && tv::QUIT_STATE.load() != 2; ++frame) {
        tv::SHOW_TIME_MS = now;
        tv::FRAME_DELTA_MS = now - previous < 0 || now - previous > 1000 ? 20 : now - previous;
        tv::engine_step();
        tv::fuzz::fuzz_check(tv::EVENT_POST_DEPTH == 0, "the post depth comes back after every event");
        previous = tv::SHOW_TIME_MS.load();
        now = next_time(previous);
    }
    tv::event_list_clear();
    tv::trigger_list_clear();
    tv::script_defines_clear();
}

} // namespace

TV_FUZZ_TARGET(script, script_init, script_one);
