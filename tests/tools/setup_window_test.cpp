// The program started without an argument, as a new user starts it, under an X server of its own:
// the setup screen's window shows the credits, and the key '0' starts the windowed show as a new
// process with the argument "0", which takes the single-instance lock. Skipped without Xvfb.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
#include "x_client.h"

namespace tv {
namespace {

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
    test::XCalls x;
    if (!x.load()) GTEST_SKIP() << "no X client library";
    test::TempFolder folder;
    const std::string show = std::string(TV_BUILD_DIR) + "/show";
    const std::vector<uint32_t> want = expected_setup(show + "/tarvelin.dat");
    ASSERT_FALSE(want.empty()) << "the show's pack is missing";
    // The show the setup starts becomes this process's child when the setup ends.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::string display = ":" + std::to_string(server.number);
    const std::string log = folder.path() + "/setup-output.txt";
    const pid_t setup =
        test::spawn_on_display(display, folder.path(), show, test::BUILT_TARVELIN, nullptr, log);
    ASSERT_GT(setup, 0);

    Display* d = nullptr;
    for (int i = 0; i < 500 && !d; ++i, os_sleep_ms(10)) d = x.open(display.c_str());
    ASSERT_NE(d, nullptr);
    x.set_error_handler(test::ignore_x_error);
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
        window = test::find_window(x, d, "QUELB - ZU K LORA + MORVAX");
        if (!window) continue;
        shot = test::screenshot(x, d, window, 384, 72);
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
