// tvframe's command line: [-c CONFIG_LINE]... [-s SCRIPT] SHOWDIR TIME_MS OUT.png
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct FrameArguments {
    std::vector<std::string> config_lines; // the -c lines, in their order
    std::string script;                    // the -s script as an absolute path, empty for the show's own
    std::string show_dir;
    int32_t until_ms = 0;
    std::string out; // the picture's absolute path
};

// True when the arguments ask for a frame. Otherwise the program ends with *exit_code: 0 after the
// usage on stdout for "-h" or "--help", 2 after a message and the usage on stderr for arguments it
// cannot use (an unknown option, a time that is not whole milliseconds in 0 to 2^31 - 1, a picture name
// not ending in ".png", a "source_" or "tool_" line naming no module of that kind).
bool frame_arguments(int argc, char** argv, FrameArguments* args, int* exit_code);

} // namespace tv
