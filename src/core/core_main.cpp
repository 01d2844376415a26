/*
 * Runs startup in order, from the arguments through the instance lock, pack, configuration and
 * frame size to the setup or show branch, and returns the exit code. Once past the lock check,
 * each return releases the lock first. An instance already running gives 0; a failed pack or frame
 * size gives 1.
 */
#include "core/core_main.h"

#include <cstdio>

#include "core/config.h"
#include "core/fatal.h"
#include "core/log.h"
#include "core/pack.h"
#include "core/startup.h"
#include "core/startup_state.h"
#include "os/instance_lock.h"
#include "os/window.h"

namespace tv {

namespace {
constexpr const char* INSTANCE_NAME = "Morvax Tarvelin";

int core_setup_loop_placeholder() {
    log("> core < the setup screen is not built yet; start the show with the argument 0, 1 or 2");
    return 0;
}

int core_show_placeholder() {
    log("> core < the show loop is not built yet; nothing to show");
    return 0;
}
} // namespace

int core_main(int argc, char** argv) {
    PROGRAM_PATH = "/proc/self/exe";
    startup_read_mode(startup_join_args(argc, argv));
    // A second instance ends at once, before it touches the pack.
    int lock = instance_lock_take(INSTANCE_NAME);
    if (lock == INSTANCE_RUNNING) return 0;
    // A lock error does not stop the start, so the releases below also run when no lock was
    // obtained.
    if (lock == INSTANCE_ERROR)
        std::fprintf(stderr, "> core < the instance lock could not be taken; going on\n");
    config_add_line("log");
    // Set before the pack is opened, since a failure there already calls fatal_box.
    FATAL_BOX_HOOK = os_message_box;
    if (pack_open(PROGRAM_PATH.c_str()) != 0) {
        fatal_box(FATAL_PACK_TEXT);
        instance_lock_release();
        return 1;
    }
    config_load();
    if (!startup_frame_size()) {
        instance_lock_release();
        return 1;
    }
    int code = SETUP_MODE ? core_setup_loop_placeholder() : core_show_placeholder();
    instance_lock_release();
    return code;
}

} // namespace tv
