// The process: start-up in setup or show mode, and its end.
#pragma once

namespace tv {

// Reads the mode token, keeps to one instance, opens the data pack, fills the configuration, fixes the
// frame size and runs the show or the setup screen. Returns the process exit code.
int core_main(int argc, char** argv);

} // namespace tv
