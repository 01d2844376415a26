/*
 * Sets the start values: a desktop of 1024 x 768 and the foreground not lost.
 */
#include "platform/display_settings.h"

namespace tv {

int32_t DESKTOP_WIDTH = 1024;
int32_t DESKTOP_HEIGHT = 768;

std::atomic<uint8_t> FOREGROUND_LOST{0};

} // namespace tv
