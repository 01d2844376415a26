/*
 * Holds the start-up defaults and the bounds check for a frame size.
 */
#include "base/startup_state.h"

namespace tv {

std::atomic<uint8_t> ENGINE_RUNNING{0};
std::atomic<int32_t> QUIT_STATE{0};
int32_t START_WINDOWED = 0;
int32_t START_SECONDARY = 1;
int32_t FRAME_WIDTH = 640;
int32_t FRAME_HEIGHT = 480;
std::string CONFIG_NAME;
uint8_t SETUP_MODE = 0;
int32_t RESOLUTION_CLASS = 0;
std::string PROGRAM_PATH;

// Takes 64-bit sides, so a huge number is compared unwrapped. 1366 x 768 fails: 1366 % 16 is 6.
bool frame_size_valid(int64_t width, int64_t height) {
    return width >= FRAME_WIDTH_MIN && width <= FRAME_WIDTH_MAX && width % 16 == 0 &&
           height >= FRAME_HEIGHT_MIN && height <= FRAME_HEIGHT_MAX;
}

} // namespace tv
