// Process-wide start-up state: the run flags, the start mode and the engine frame size.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace tv {

// 1 while the show's frame loop or the setup loop runs; the log animates the title while it is 0.
extern std::atomic<uint8_t> ENGINE_RUNNING;
// 0 running, 1 asked to quit (waiting for a confirmation), 2 quitting: the loops end.
extern std::atomic<int32_t> QUIT_STATE;
extern int32_t START_WINDOWED;  // 1: show in a window ("0")
extern int32_t START_SECONDARY; // 0: primary display ("1"), 1: secondary display ("2")
// Engine frame size: fixed once at start-up, before anything is allocated.
extern int32_t FRAME_WIDTH;
extern int32_t FRAME_HEIGHT;
extern std::string CONFIG_NAME;  // shown by the banner and the setup window's title
extern uint8_t SETUP_MODE;       // 1 when the command line carries no valid show argument
extern int32_t RESOLUTION_CLASS; // 0: 640 x 480, 1: 1280 x 720, 2: 1024 x 768, 3: any other size
extern std::string PROGRAM_PATH; // the program's own file (/proc/self/exe)
// The name of the single-instance lock.
inline constexpr const char* INSTANCE_NAME = "Morvax Tarvelin";

constexpr int32_t FRAME_WIDTH_MIN = 160, FRAME_WIDTH_MAX = 4096;
constexpr int32_t FRAME_HEIGHT_MIN = 120, FRAME_HEIGHT_MAX = 2048;

// True when width and height can serve as the engine frame size: the width a multiple of 16
// from 160 to 4096, the height from 120 to 2048.
bool frame_size_valid(int64_t width, int64_t height);

} // namespace tv
