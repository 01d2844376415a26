// tvframe SHOWDIR TIME_MS OUT.png: plays the show in SHOWDIR headless, in fixed 40 ms steps and
// without sound, up to the given show time, and writes that frame's output picture as a PNG file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/config.h"
#include "base/frames.h"
#include "base/pack.h"
#include "base/startup_state.h"
#include "engine/engine_init.h"
#include "engine/engine_loop.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/show_clock.h"
#include "engine/startup.h"
#include "png_write.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tvframe SHOWDIR TIME_MS OUT.png\n");
        return 2;
    }
    std::string out = std::filesystem::absolute(argv[3]).string();
    int32_t until = std::atoi(argv[2]);
    if (::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "tvframe: cannot enter %s\n", argv[1]);
        return 1;
    }
    tv::START_WINDOWED = 1;
    for (const char* line : {"log", "nosound", "noloader", "fps25", "fps_nolimit"}) tv::config_add_line(line);
    if (tv::pack_open("tarvelin.dat") != 0) return 1;
    tv::config_load();
    if (!tv::startup_frame_size() || !tv::engine_init()) return 1;
    tv::module_load_all();
    tv::module_pfx_init();
    tv::render_workers_start(0);
    while (tv::SHOW_TIME_MS.load() < until && tv::QUIT_STATE.load() != 2) tv::core_frame();
    if (!tv::png_write(out.c_str(), tv::OUTPUT_FRAME, tv::FRAME_WIDTH, tv::FRAME_HEIGHT)) {
        std::fprintf(stderr, "tvframe: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("tvframe: frame at %d ms written to %s\n", tv::SHOW_TIME_MS.load(), out.c_str());
    return 0;
}
