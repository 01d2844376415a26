// The program started without an argument, as a new user starts it, under an X server of its own:
// the setup screen's window shows the credits, and the key '0' starts the windowed show as a new
// process with the argument "0", which takes the single-instance lock. Skipped without Xvfb.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/pack.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/gui_main.h"
#include "os/time.h"
#include "platform/xvfb_server.h"
#include "run_program.h"

extern char** environ;

namespace tv {
namespace {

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

int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// The top-level window with the title, or 0.
Window find_window(XCalls& x, Display* d, const char* title) {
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
std::vector<uint32_t> screenshot(XCalls& x, Display* d, Window w, int width, int height) {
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

// The process ids whose parent is this process, but for one.
std::vector<pid_t> children_of_this_process(pid_t except) {
    std::vector<pid_t> out;
    DIR* proc = opendir("/proc");
    if (!proc) return out;
    while (dirent* e = readdir(proc)) {
        const pid_t pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        const std::string stat = test::read_file("/proc/" + std::string(e->d_name) + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        int ppid = 0;
        char state = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == getpid() &&
            state != 'Z' && pid != except)
            out.push_back(pid);
    }
    closedir(proc);
    return out;
}

bool lock_taken_by_another(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!taken) ::flock(fd, LOCK_UN);
    ::close(fd);
    return taken;
}

// The setup screen as the program draws it, from the show's own font.
std::vector<uint32_t> expected_setup(const std::string& pack) {
    std::vector<uint32_t> surface(1024 * 768, 0);
    if (pack_open_file(pack.c_str()) != 0) return {};
    gui_init(0);
    gui_draw(surface.data(), 4096);
    gui_shutdown();
    pack_clear();
    return surface;
}

TEST(SetupWindow, ShowsTheSetupScreenAndStartsTheWindowedShowOnZero) {
    test::Xvfb server;
    if (!server.start("640x480x24")) GTEST_SKIP() << "Xvfb is not available";
    XCalls x;
    if (!x.load()) GTEST_SKIP() << "no X client library";
    test::TempFolder folder;
    const std::string show = std::string(TV_BUILD_DIR) + "/show";
    const std::vector<uint32_t> want = expected_setup(show + "/tarvelin.dat");
    ASSERT_FALSE(want.empty()) << "the show's pack is missing";
    // The show the setup starts becomes this process's child when the setup ends.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::string display = ":" + std::to_string(server.number);
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    // The X libraries keep memory to the end of the process: only the run itself is checked here.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const std::string log = folder.path() + "/setup-output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, show.c_str());
    std::vector<char*> argv = {const_cast<char*>(test::BUILT_TARVELIN.c_str()), nullptr};
    pid_t setup = -1;
    ASSERT_EQ(posix_spawn(&setup, test::BUILT_TARVELIN.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    Display* d = nullptr;
    for (int i = 0; i < 500 && !d; ++i, os_sleep_ms(10)) d = x.open(display.c_str());
    ASSERT_NE(d, nullptr);
    x.set_error_handler(ignore_x_error);
    // The window, once it shows the credits (up to 60 s on a busy machine). The mode line's colours
    // cycle, so the rows above and below it are compared.
    Window window = 0;
    bool shown = false;
    auto same_rows = [&](const std::vector<uint32_t>& shot, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int px = 0; px < 384; ++px)
                if (shot[size_t(y) * 384 + px] != want[size_t(y) * 1024 + px]) return false;
        return true;
    };
    std::vector<uint32_t> shot;
    for (int i = 0; i < 3000 && !shown; ++i, os_sleep_ms(20)) {
        // Found anew each time: the window is made again when its renderer starts.
        window = find_window(x, d, "QUELB - ZU K LORA + MORVAX");
        if (!window) continue;
        shot = screenshot(x, d, window, 384, 72);
        shown = !shot.empty() && same_rows(shot, 0, 32) && same_rows(shot, 40, 72);
    }
    if (!shown && !shot.empty()) {
        // What the window showed, for a look.
        std::string ppm = "P6\n384 72\n255\n";
        for (uint32_t p : shot) ppm += {char(p >> 16), char(p >> 8), char(p)};
        test::write_file(std::string(TV_BUILD_DIR) + "/setup_window_actual.ppm", ppm);
    }
    ASSERT_TRUE(shown) << (window ? "the window shows something else" : "no window") << "\n"
                       << test::read_file(log);
    // The key '0', sent to the window that has the keyboard.
    x.set_focus(d, window, RevertToParent, CurrentTime);
    x.sync(d, False);
    os_sleep_ms(200);
    const KeyCode zero = x.keycode(d, 0x30); // the key sym of '0'
    x.fake_key(d, zero, True, 0);
    x.fake_key(d, zero, False, 0);
    x.sync(d, False);
    int status = -1;
    for (int i = 0; i < 3000 && waitpid(setup, &status, WNOHANG) == 0; ++i) os_sleep_ms(20);
    if (waitpid(setup, &status, WNOHANG) == 0) {
        kill(setup, SIGTERM);
        waitpid(setup, &status, 0);
        FAIL() << "the setup did not end on '0'\n" << test::read_file(log);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::read_file(log);
    const std::string out = test::read_file(log);
    EXPECT_TRUE(test::contains(out, "> setup < started the show with \"0\"")) << out;
    // The show: a process of its own with the argument "0" that holds the instance lock.
    std::vector<pid_t> shows;
    for (int i = 0; i < 3000 && shows.empty(); ++i, os_sleep_ms(10))
        shows = children_of_this_process(server.pid);
    ASSERT_EQ(shows.size(), 1u);
    const pid_t child = shows[0];
    const std::string cmdline = test::read_file("/proc/" + std::to_string(child) + "/cmdline");
    EXPECT_EQ(cmdline, std::string("tarvelin\0"
                                   "0\0",
                                   11));
    const std::string lock = folder.path() + "/Morvax_Tarvelin.lock";
    bool locked = false;
    for (int i = 0; i < 3000 && !locked; ++i, os_sleep_ms(20)) {
        locked = lock_taken_by_another(lock);
        if (waitpid(child, &status, WNOHANG) == child) break;
    }
    EXPECT_TRUE(locked) << "the show ended instead of taking the instance lock";
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
    x.close(d);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

} // namespace
} // namespace tv
