/*
 * Turns the command line and the configuration into start-up globals. The arguments are joined
 * into one string whose first token picks the mode; the frame size is read, checked and stored
 * together with its class. A refused size leaves the size globals as they were.
 */
#include "engine/startup.h"

#include "base/config.h"
#include "base/fields.h"
#include "base/log.h"
#include "base/startup_state.h"

namespace tv {

std::string startup_join_args(int argc, char** argv) {
    std::string args;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) args += ' ';
        args += argv[i];
    }
    return args;
}

void startup_read_mode(const std::string& args) {
    SETUP_MODE = 0;
    // Leading blanks are skipped so that they do not make an empty first field; a line of nothing
    // but blanks gives an empty token and so setup mode.
    size_t start = args.find_first_not_of(' ');
    std::string token =
        start == std::string::npos ? std::string() : field_quoted(args.substr(start), 0, ' ', '"');
    if (token == "0")
        START_WINDOWED = 1;
    else if (token == "1")
        START_SECONDARY = 0;
    else if (token == "2")
        START_SECONDARY = 1;
    else
        SETUP_MODE = 1;
}

int32_t resolution_class(int32_t width, int32_t height) {
    if (width == 640 && height == 480) return 0;
    if (width == 1280 && height == 720) return 1;
    if (width == 1024 && height == 768) return 2;
    return 3;
}

bool startup_frame_size() {
    // Kept in 64 bits until the check has passed: narrowed earlier, 4294968576 would look like
    // 1280.
    int64_t width = FRAME_WIDTH, height = FRAME_HEIGHT;
    // The longer name wins; with neither set, the present value stands.
    if (config_has("resolution_x"))
        width = config_int("resolution_x");
    else if (config_has("res_x"))
        width = config_int("res_x");
    if (config_has("resolution_y"))
        height = config_int("resolution_y");
    else if (config_has("res_y"))
        height = config_int("res_y");
    if (!frame_size_valid(width, height)) {
        log("> core < frame size %lldx%lld refused: the width must be a multiple of 16 from %d to %d, the "
            "height from %d to %d",
            static_cast<long long>(width), static_cast<long long>(height), FRAME_WIDTH_MIN, FRAME_WIDTH_MAX,
            FRAME_HEIGHT_MIN, FRAME_HEIGHT_MAX);
        return false;
    }
    FRAME_WIDTH = static_cast<int32_t>(width);
    FRAME_HEIGHT = static_cast<int32_t>(height);
    RESOLUTION_CLASS = resolution_class(FRAME_WIDTH, FRAME_HEIGHT);
    return true;
}

} // namespace tv
