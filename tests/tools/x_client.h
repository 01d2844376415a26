// The few X client calls the window tests need, loaded at run time, and the window lookup and
// screenshot built on them.
#pragma once

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tv::test {

// The few X client calls the test needs, loaded at run time.
struct XCalls {
    Display* (*open)(const char*) = nullptr;
    int (*close)(Display*) = nullptr;
    Status (*query_tree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    Status (*fetch_name)(Display*, Window, char**) = nullptr;
    int (*xfree)(void*) = nullptr;
    XImage* (*get_image)(Display*, Window, int, int, unsigned int, unsigned int, unsigned long,
                         int) = nullptr;
    int (*set_focus)(Display*, Window, int, Time) = nullptr;
    KeyCode (*keycode)(Display*, KeySym) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*(*set_error_handler)(int (*)(Display*, XErrorEvent*)))(Display*, XErrorEvent*) = nullptr;
    int (*fake_key)(Display*, unsigned int, Bool, unsigned long) = nullptr;
    bool load() {
        void* x = dlopen("libX11.so.6", RTLD_NOW);
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x || !xtst) return false;
        open = reinterpret_cast<decltype(open)>(dlsym(x, "XOpenDisplay"));
        close = reinterpret_cast<decltype(close)>(dlsym(x, "XCloseDisplay"));
        query_tree = reinterpret_cast<decltype(query_tree)>(dlsym(x, "XQueryTree"));
        fetch_name = reinterpret_cast<decltype(fetch_name)>(dlsym(x, "XFetchName"));
        xfree = reinterpret_cast<decltype(xfree)>(dlsym(x, "XFree"));
        get_image = reinterpret_cast<decltype(get_image)>(dlsym(x, "XGetImage"));
        set_focus = reinterpret_cast<decltype(set_focus)>(dlsym(x, "XSetInputFocus"));
        keycode = reinterpret_cast<decltype(keycode)>(dlsym(x, "XKeysymToKeycode"));
        sync = reinterpret_cast<decltype(sync)>(dlsym(x, "XSync"));
        set_error_handler = reinterpret_cast<decltype(set_error_handler)>(dlsym(x, "XSetErrorHandler"));
        fake_key = reinterpret_cast<decltype(fake_key)>(dlsym(xtst, "XTestFakeKeyEvent"));
        return open && close && query_tree && fetch_name && xfree && get_image && set_focus && keycode &&
               sync && set_error_handler && fake_key;
    }
};

inline int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// The top-level window with the title, or 0.
inline Window find_window(XCalls& x, Display* d, const char* title) {
    Window root_out, parent, *children = nullptr;
    unsigned int n = 0;
    if (!x.query_tree(d, DefaultRootWindow(d), &root_out, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        char* name = nullptr;
        if (x.fetch_name(d, children[i], &name) && name) {
            if (std::string(name).rfind(title, 0) == 0) found = children[i];
            x.xfree(name);
        }
    }
    if (children) x.xfree(children);
    return found;
}

// w x h pixels of the window, 0x00RRGGBB; empty when the server cannot give them.
inline std::vector<uint32_t> screenshot(XCalls& x, Display* d, Window w, int width, int height) {
    XImage* image = x.get_image(d, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    x.sync(d, False);
    if (!image) return {};
    std::vector<uint32_t> out(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int px = 0; px < width; ++px)
            out[size_t(y) * width + px] = uint32_t(image->f.get_pixel(image, px, y)) & 0xFFFFFF;
    image->f.destroy_image(image);
    return out;
}

} // namespace tv::test
