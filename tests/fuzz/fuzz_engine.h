// The engine of the harnesses that play inputs through the running show: started once per process in
// a working folder of its own, at 160 x 120 with no sound and no render workers, its four modules and
// posteffects loaded as at start-up, the blend table and one fader map in dat/.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "base/config.h"
#include "base/startup_state.h"
#include "control/event.h"
#include "control/script_defines.h"
#include "engine/engine_init.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/show_clock.h"
#include "engine/startup.h"
#include "engine/triggers.h"
#include "fuzz_target.h"
#include "mixer/mixer_state.h"

namespace tv::fuzz {

// Whether the engine of the harnesses runs (the replay test stops it after a target's inputs).
inline bool FUZZ_ENGINE_STARTED = false;

inline void fuzz_engine_start() {
    if (FUZZ_ENGINE_STARTED) return;
    FUZZ_ENGINE_STARTED = true;
    fuzz_work_dir();
    // An input may name any file as music or insert: none of them may wait for a terminal.
    int null_fd = ::open("/dev/null", O_RDONLY);
    if (null_fd >= 0) ::dup2(null_fd, 0);
    // The blend table and one fader map of the frame size.
    std::string coltab(65536, '\0');
    for (int r = 0; r < 256; ++r)
        for (int v = 0; v < 256; ++v) coltab[size_t(r) * 256 + v] = char(std::min(255, v * r / 127));
    fuzz_write_file("dat/tarvelin/coltab.dat", coltab);
    std::string tga(18, '\0');
    tga[2] = 3;
    tga[12] = char(160), tga[14] = char(120), tga[16] = 8;
    for (int i = 0; i < 160 * 120; ++i) tga += char(i % 253);
    fuzz_write_file("dat/tarvelin/fadermaps/map.tga", tga);
    fuzz_write_file("dat/tarvelin/fadermaps/list.txt", "a map.tga\nb map.tga\n");
    START_WINDOWED = 1;
    for (const char* line : {"nosound", "noloader", "res_x=160", "res_y=120", "fps_nolimit"})
        config_add_line(line);
    config_load();
    fuzz_check(startup_frame_size() && engine_init(), "the engine starts");
    module_load_all();
    module_pfx_init();
    render_workers_start(0);
}

// Releases the engine after a target's inputs, so that the next target starts it afresh (the replay
// test runs every target in one process).
inline void fuzz_engine_stop() {
    if (!FUZZ_ENGINE_STARTED) return;
    FUZZ_ENGINE_STARTED = false;
    module_shutdown_all();
    engine_release();
}

// The show back to its start before an input: no events, defines or triggers, the clock at zero, the
// mixer at its defaults, events recorded, no quit asked.
inline void fuzz_show_reset() {
    event_list_clear();
    script_defines_clear();
    trigger_list_clear();
    clock_reset();
    mixer_reset();
    EVENT_RECORDING = 1;
    QUIT_STATE = 0;
}

// What an input left in the lists, released after it.
inline void fuzz_show_clear() {
    event_list_clear();
    trigger_list_clear();
    script_defines_clear();
}

} // namespace tv::fuzz
