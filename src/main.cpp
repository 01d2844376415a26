// Process entry: reads the mode token and hands over to the engine's start-up.
#include <string>

#include "core/config.h"
#include "core/fatal.h"
#include "core/fields.h"
#include "core/log.h"
#include "core/pack.h"
#include "core/startup_state.h"

int main(int argc, char** argv) {
    std::string args;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) args += ' ';
        args += argv[i];
    }
    size_t start = args.find_first_not_of(' ');
    std::string token =
        start == std::string::npos ? std::string() : tv::field_quoted(args.substr(start), 0, ' ', '"');
    bool setup = true;
    if (token == "0") {
        tv::START_WINDOWED = 1;
        setup = false;
    } else if (token == "1" || token == "2") {
        tv::START_SECONDARY = token == "2" ? 1 : 0;
        setup = false;
    }
    tv::config_add_line("log");
    // The data pack appended to the program, else "tarvelin.dat" in the current folder.
    if (tv::pack_open("/proc/self/exe") != 0) {
        tv::fatal_box(tv::FATAL_PACK_TEXT);
        return 1;
    }
    tv::config_load();
    tv::log("> core < %s mode", setup ? "setup" : "show");
    tv::log_banner();
    tv::log("> core < the engine is not built yet; nothing to show");
    return 0;
}
