// The X11 screenshot of a window: libX11 is loaded at run time, so the program needs it only when a
// screenshot is asked for.
#include <SDL.h>
#include <SDL_syswm.h>

#include "os/video_thread.h"
#include "os/window.h"
#include "os/window_registry.h"

namespace tv {

namespace {

struct X11Calls {
    // Set once loading has been tried, even if it failed, so a missing library is not searched for
    // again.
    bool loaded = false;
    XImage* (*get_image)(Display*, Window, int, int, unsigned int, unsigned int, unsigned long,
                         int) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*(*set_error_handler)(int (*)(Display*, XErrorEvent*)))(Display*, XErrorEvent*) = nullptr;
};

// Xlib passes no user data to an error handler, so the result goes through this global.
bool X_ERROR = false;
int note_x_error(Display*, XErrorEvent*) {
    X_ERROR = true;
    return 0;
}

// The library is never unloaded, which keeps the function pointers valid for later screenshots.
X11Calls& x11() {
    static X11Calls calls;
    if (calls.loaded) return calls;
    calls.loaded = true;
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return calls;
    calls.get_image = reinterpret_cast<decltype(calls.get_image)>(SDL_LoadFunction(lib, "XGetImage"));
    calls.sync = reinterpret_cast<decltype(calls.sync)>(SDL_LoadFunction(lib, "XSync"));
    calls.set_error_handler =
        reinterpret_cast<decltype(calls.set_error_handler)>(SDL_LoadFunction(lib, "XSetErrorHandler"));
    return calls;
}

} // namespace

bool os_window_screenshot(OsWindow* window, uint32_t* out, int32_t w, int32_t h) {
    if (!os_window_live(window) || !out || w <= 0 || h <= 0) return false;
    bool ok = false;
    os_video_call([&] {
        SDL_SysWMinfo info;
        // SDL needs the caller's version filled in before it will fill the structure.
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11) return;
        X11Calls& x = x11();
        if (!x.get_image || !x.sync || !x.set_error_handler) return;
        Display* display = info.info.x11.display;
        // Flushes out errors of earlier requests while the previous handler is still installed, so
        // they are not counted against the screenshot.
        x.sync(display, False);
        X_ERROR = false;
        // Xlib's default handler ends the process on an error, and XGetImage raises one when, for
        // example, the rectangle reaches outside the window.
        auto previous = x.set_error_handler(note_x_error);
        XImage* image = x.get_image(display, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                                    static_cast<unsigned>(h), AllPlanes, ZPixmap);
        x.sync(display, False);
        x.set_error_handler(previous);
        if (!image || X_ERROR) {
            if (image) image->f.destroy_image(image);
            return;
        }
        // Reading through the image's own get_pixel copes with its depth and byte order; the mask
        // then turns 0xFF102030 into 0x00102030.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t px = 0; px < w; ++px)
                out[static_cast<size_t>(y) * w + px] =
                    static_cast<uint32_t>(image->f.get_pixel(image, px, y)) & 0x00FFFFFFu;
        image->f.destroy_image(image);
        ok = true;
    });
    return ok;
}

} // namespace tv
