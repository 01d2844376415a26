// Process entry: installs the live control screen and hands the arguments to the engine's start-up.
#include "engine/core_main.h"
#include "gui_live/live_screen.h"

int main(int argc, char** argv) {
    tv::live_screen_install();
    return tv::core_main(argc, argv);
}
