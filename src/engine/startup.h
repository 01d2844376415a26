// Process start-up: the mode token, the frame size and its class.
#pragma once

#include <cstdint>
#include <string>

#include "base/startup_state.h"

namespace tv {

// The arguments joined with blanks, as the mode token is read from them.
std::string startup_join_args(int argc, char** argv);
// Reads the first token: "0" a windowed show, "1" the primary display, "2" the secondary display,
// anything else (or nothing) setup mode. Sets SETUP_MODE, START_WINDOWED and START_SECONDARY.
void startup_read_mode(const std::string& args);
// FRAME_WIDTH and FRAME_HEIGHT from "resolution_x"/"res_x" and "resolution_y"/"res_y", then
// RESOLUTION_CLASS. False, with a message on stderr and in the log, when the size cannot serve.
bool startup_frame_size();
int32_t resolution_class(int32_t width, int32_t height);

} // namespace tv
