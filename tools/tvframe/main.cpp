// tvframe [-c LINE]... [-s SCRIPT] SHOWDIR TIME_MS OUT.png: plays the show in SHOWDIR headless, in
// fixed steps of 1000 / fps_video ms (40 ms unless a -c line sets fps_video) and without sound, up to
// the given show time (whole milliseconds), the last step shortened to end on it, and writes the
// output picture of the frame at that time as a PNG file. Each -c adds a configuration line before the
// built-in ones (so a module outside the built-in configuration loads with its "source_<name>" line); -s
// plays the script file SCRIPT in place of the show's own. Arguments it cannot use end it with 2 and the
// usage (frame_arguments.h); a show whose time does not reach the asked time ends it with 1.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/pack.h"
#include "base/startup_state.h"
#include "engine/engine_init.h"
#include "engine/engine_loop.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/replay.h"
#include "engine/show_clock.h"
#include "engine/startup.h"
#include "frame_arguments.h"
#include "png_write.h"

int main(int argc, char** argv) {
    tv::FrameArguments args;
    int code = 0;
    if (!tv::frame_arguments(argc, argv, &args, &code)) return code;
    const std::string& script = args.script;
    if (!script.empty() && !std::filesystem::is_regular_file(script)) {
        std::fprintf(stderr, "tvframe: no script %s\n", script.c_str());
        return 1;
    }
    if (::chdir(args.show_dir.c_str()) != 0) {
        std::fprintf(stderr, "tvframe: cannot enter %s\n", args.show_dir.c_str());
        return 1;
    }
    tv::START_WINDOWED = 1;
    for (const char* line : {"log", "nosound", "noloader", "fps25", "fps_nolimit"}) tv::config_add_line(line);
    for (const std::string& line : args.config_lines) tv::config_add_line(line.c_str());
    tv::REPLAY_FILE = script;
    if (tv::pack_open("tarvelin.dat") != 0) return 1;
    tv::config_load();
    if (!tv::startup_frame_size() || !tv::engine_init()) return 1;
    tv::module_load_all();
    tv::module_pfx_init();
    // Every channel on this thread, in the same order each run: the mixer renders them on demand.
    tv::RENDER_THREADS = 0;
    tv::render_workers_start(0);
    // A script that jumps back before the asked time would play for ever. No show honestly takes more
    // than four times the frames the time needs in fixed steps, and 100 more for a short time.
    const int32_t until = args.until_ms;
    const int64_t bound = 4 * (int64_t{until} / tv::clock_fixed_step_ms() + 1) + 100;
    // The frame written is the one at the time: a step that would pass it is shortened to end on it.
    // One frame is always played: before it the output holds no picture of the show at all, and the
    // clock's first step comes before the first frame, so a time at or before the script's start gets
    // the show's first frame, a whole step after the start.
    int64_t frames = 0;
    do {
        if (frames++ == bound) {
            std::fprintf(stderr,
                         "tvframe: after %lld frames the show time is %d ms, short of %d ms: the script "
                         "goes back in time before it\n",
                         static_cast<long long>(bound), tv::SHOW_TIME_MS.load(), until);
            return 1;
        }
        tv::clock_fixed_step_end_at(until);
        tv::core_frame();
    } while (tv::SHOW_TIME_MS.load() < until && tv::QUIT_STATE.load() != 2);
    const std::string& out = args.out;
    if (!tv::png_write(out.c_str(), tv::OUTPUT_FRAME, tv::FRAME_WIDTH, tv::FRAME_HEIGHT)) {
        std::fprintf(stderr, "tvframe: cannot write %s\n", out.c_str());
        return 1;
    }
    // How much of the frame is not black, for the scripts that check a frame shows something.
    int64_t lit = 0;
    const int64_t pixels = int64_t{tv::FRAME_WIDTH} * tv::FRAME_HEIGHT;
    for (int64_t i = 0; i < pixels; ++i) lit += (tv::OUTPUT_FRAME[i] & 0xFFFFFF) != 0;
    std::printf("tvframe: frame at %d ms written to %s, %lld of %lld pixels lit\n", tv::SHOW_TIME_MS.load(),
                out.c_str(), static_cast<long long>(lit), static_cast<long long>(pixels));
    return 0;
}
