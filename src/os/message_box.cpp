/*
 * Shows an SDL error box, but only after the environment names an X11 or Wayland display and no
 * dummy or offscreen video driver.
 */
#include "os/message_box.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

namespace tv {

bool message_box_show(const char* caption, const char* text) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen"))) return false;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0;
}

} // namespace tv
