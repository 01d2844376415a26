// The few X client calls the window tests need, loaded at run time, and the window lookup and
// screenshot built on them.
#pragma once

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>

#include <cstdint>
#include <string>
#include <vector>

#include "run_program.h"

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

// The built program started in the show's folder on the X server's display, with the SDL drivers and
// the runtime folder set for it and its output in the log file; -1 when it could not start.
inline pid_t spawn_on_display(const std::string& display, const std::string& runtime,
                              const std::string& folder, const std::string& program, const char* argument,
                              const std::string& log) {
    // The X libraries keep memory to the end of the process: only the run itself is checked here.
    ChildEnvironment environment({{"DISPLAY", display},
                                  {"SDL_VIDEODRIVER", "x11"},
                                  {"SDL_AUDIODRIVER", "dummy"},
                                  {"XDG_RUNTIME_DIR", runtime},
                                  {"ASAN_OPTIONS", "detect_leaks=0"}});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    if (argument) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.get());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

} // namespace tv::test
