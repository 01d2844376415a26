/*
 * Backs the splash's window calls with a window of the os layer. Once splash_window_install has
 * handed over the table, the splash opens, draws and closes through it.
 */
#include "platform/splash_window.h"

#include <atomic>

#include "os/window.h"
#include "platform/splash.h"

namespace tv {

namespace {

// Only the splash thread opens, draws and closes it.
std::atomic<OsWindow*> SPLASH_OS_WINDOW{nullptr};

bool splash_window_open(int32_t width, int32_t height) {
    OsWindow* w =
        os_window_create("", 0, 0, width, height, OSWIN_BORDERLESS | OSWIN_TOPMOST | OSWIN_CENTERED);
    SPLASH_OS_WINDOW = w;
    return w != nullptr;
}

void splash_window_present(const uint32_t* pixels, int32_t width, int32_t height) {
    // The pointer is null after a failed open, and then nothing is drawn.
    if (OsWindow* w = SPLASH_OS_WINDOW.load()) os_window_blit(w, pixels, width, height, width * 4);
}

void splash_window_close() {
    // The exchange empties the pointer first, so a repeated close does nothing.
    if (OsWindow* w = SPLASH_OS_WINDOW.exchange(nullptr)) os_window_destroy(w);
}

const SplashWindow SPLASH_OS = {splash_window_open, splash_window_present, splash_window_close};

} // namespace

void splash_window_install() {
    splash_set_window(&SPLASH_OS);
}

} // namespace tv
