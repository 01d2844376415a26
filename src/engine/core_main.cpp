#include "engine/core_main.h"

#include <cstdio>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/fatal.h"
#include "base/log.h"
#include "base/pack.h"
#include "base/startup_state.h"
#include "engine/engine_hooks.h"
#include "engine/engine_loop.h"
#include "engine/setup_loop.h"
#include "engine/startup.h"
#include "gfx/jpeg.h"
#include "os/instance_lock.h"
#include "os/platform_end.h"
#include "os/process_start.h"
#include "os/video_thread.h"
#include "os/window.h"
#include "platform/display_list.h"
#include "platform/windows.h"

namespace tv {

namespace {

// Setup mode: the setup screen's window until the quit state is 2.
int core_setup() {
    if (!os_video_start()) log("> core < no video device; the setup screen cannot be shown");
    core_setup_loop();
    os_video_stop();
    os_platform_end();
    return 0;
}

// Show mode: the focus window, then the show's threads until the show ends.
int core_show() {
    if (config_has("gui_windowed")) GUI_WINDOWED = 1;
    if (!os_video_start()) log("> core < no video device; windows cannot be shown");
    if (window_create_gui() < 0) {
        log("ERROR CREATE FOCUS WINDOW!");
        return 1;
    }
    core_show_loop();
    window_destroy_all(GUI_DIB_READY ? 1 : 0);
    os_video_stop();
    os_platform_end();
    return ENGINE_EXIT_CODE.load();
}
} // namespace

int core_main(int argc, char** argv) {
    // First of all: the empty display list, deleted again at process exit (with the key-character
    // measure that goes with it), and the display-list defaults.
    display_list_static_init();
    display_list_defaults();
    // Before any file is opened: the standard descriptors, the pipe and the termination signals.
    OS_QUIT_HANDLER = [] { QUIT_STATE = 2; };
    os_process_start();
    PROGRAM_PATH = "/proc/self/exe";
    startup_read_mode(startup_join_args(argc, argv));
    // A second instance ends at once, before it touches the pack.
    int lock = instance_lock_take(INSTANCE_NAME);
    if (lock == INSTANCE_RUNNING) {
        std::fprintf(stderr, "> core < a show is already running; this one ends\n");
        return 0;
    }
    if (lock == INSTANCE_ERROR)
        std::fprintf(stderr, "> core < the instance lock could not be taken; going on\n");
    config_add_line("log");
    engine_hooks_install();
    FATAL_BOX_HOOK = os_message_box;
    JPEG_BOX_SINK = [](const char* title, const char* text) { os_message_box(text, title); };
    if (pack_open(PROGRAM_PATH.c_str()) != 0) {
        fatal_box(FATAL_PACK_TEXT);
        instance_lock_release();
        return 1;
    }
    config_load();
    if (!startup_frame_size()) {
        pack_clear();
        instance_lock_release();
        return 1;
    }
    int code = SETUP_MODE ? core_setup() : core_show();
    pack_clear();
    instance_lock_release();
    return code;
}

} // namespace tv
