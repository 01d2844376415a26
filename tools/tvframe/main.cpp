// tvframe [-c LINE]... [-s SCRIPT] SHOWDIR TIME_MS OUT.png: plays the show in SHOWDIR headless, in
// fixed 40 ms steps and without sound, up to the given show time, and writes that frame's output
// picture as a PNG file. Each -c adds a configuration line before the built-in ones (so a module
// outside the built-in configuration loads with its "source_<name>" line); -s plays the script file
// SCRIPT in place of the show's own.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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
#include "png_write.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: tvframe [-c CONFIG_LINE]... [-s SCRIPT] SHOWDIR TIME_MS OUT.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> config_lines, args;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const bool option = std::strcmp(argv[i], "-c") == 0 || std::strcmp(argv[i], "-s") == 0;
        if (!option) {
            args.emplace_back(argv[i]);
            continue;
        }
        if (i + 1 >= argc) return usage();
        if (argv[i][1] == 'c')
            config_lines.emplace_back(argv[++i]);
        else
            script = std::filesystem::absolute(argv[++i]).string();
    }
    if (args.size() != 3) return usage();
    std::string out = std::filesystem::absolute(args[2]).string();
    int32_t until = std::atoi(args[1].c_str());
    if (!script.empty() && !std::filesystem::is_regular_file(script)) {
        std::fprintf(stderr, "tvframe: no script %s\n", script.c_str());
        return 1;
    }
    if (::chdir(args[0].c_str()) != 0) {
        std::fprintf(stderr, "tvframe: cannot enter %s\n", args[0].c_str());
        return 1;
    }
    tv::START_WINDOWED = 1;
    for (const char* line : {"log", "nosound", "noloader", "fps25", "fps_nolimit"}) tv::config_add_line(line);
    for (const std::string& line : config_lines) tv::config_add_line(line.c_str());
    tv::REPLAY_FILE = script;
    if (tv::pack_open("tarvelin.dat") != 0) return 1;
    tv::config_load();
    if (!tv::startup_frame_size() || !tv::engine_init()) return 1;
    tv::module_load_all();
    tv::module_pfx_init();
    // Every channel on this thread, in the same order each run: the mixer renders them on demand.
    tv::RENDER_THREADS = 0;
    tv::render_workers_start(0);
    while (tv::SHOW_TIME_MS.load() < until && tv::QUIT_STATE.load() != 2) tv::core_frame();
    if (!tv::png_write(out.c_str(), tv::OUTPUT_FRAME, tv::FRAME_WIDTH, tv::FRAME_HEIGHT)) {
        std::fprintf(stderr, "tvframe: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("tvframe: frame at %d ms written to %s\n", tv::SHOW_TIME_MS.load(), out.c_str());
    return 0;
}
