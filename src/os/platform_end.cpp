/*
 * Ends SDL as a whole with a single call to SDL_Quit.
 */
#include "os/platform_end.h"

#include <SDL2/SDL.h>

namespace tv {

void os_platform_end() {
    SDL_Quit();
}

} // namespace tv
