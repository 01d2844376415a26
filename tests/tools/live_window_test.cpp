// The windowed show ("0") under an X server of its own shows the live control screen: the window is
// read back through a screenshot and holds the screen's view tabs and status bar buttons around the
// output preview. Skipped without Xvfb.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "os/time.h"
#include "platform/xvfb_server.h"
#include "run_program.h"
#include "x_client.h"

namespace tv {
namespace {

// Some pixel of the rectangle has the colour.
bool holds(const std::vector<uint32_t>& shot, int width, int x0, int y0, int x1, int y1, uint32_t rgb) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (shot[size_t(y) * width + x] == rgb) return true;
    return false;
}

TEST(LiveWindow, TheWindowedShowShowsTheLiveControlScreen) {
    test::Xvfb server;
    if (!server.start("1280x1024x24")) GTEST_SKIP() << "Xvfb is not available";
    test::XCalls x;
    if (!x.load()) GTEST_SKIP() << "no X client library";
    test::TempFolder folder;
    const std::string show = std::string(TV_BUILD_DIR) + "/show";
    const std::string display = ":" + std::to_string(server.number);
    const std::string log = folder.path() + "/show-output.txt";
    const pid_t pid = test::spawn_on_display(display, folder.path(), show, test::BUILT_TARVELIN, "0", log);
    ASSERT_GT(pid, 0);

    Display* d = nullptr;
    for (int i = 0; i < 500 && !d; ++i, os_sleep_ms(10)) d = x.open(display.c_str());
    ASSERT_NE(d, nullptr);
    x.set_error_handler(test::ignore_x_error);
    // The screen once it is drawn (up to 60 s on a busy machine): the selected view tab's paper and the
    // quit button's red.
    constexpr int W = 1024, H = 768;
    bool shown = false;
    std::vector<uint32_t> shot;
    for (int i = 0; i < 3000 && !shown; ++i, os_sleep_ms(20)) {
        const Window window = test::find_window(x, d, "QUELB - ZU K LORA + MORVAX");
        if (!window) continue;
        shot = test::screenshot(x, d, window, W, H);
        shown = shot.size() == size_t(W) * H && holds(shot, W, 3, 483, 54, 491, 0xFFC040) &&
                holds(shot, W, 1000, 720, 1023, 736, 0xB01010);
    }
    if (!shown && !shot.empty()) {
        std::string ppm = "P6\n1024 768\n255\n";
        for (uint32_t p : shot) ppm += {char(p >> 16), char(p >> 8), char(p)};
        test::write_file(std::string(TV_BUILD_DIR) + "/live_window_actual.ppm", ppm);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    x.close(d);
    EXPECT_TRUE(shown) << test::read_file(log);
    EXPECT_TRUE(test::contains(test::read_file(log), "live control screen built")) << test::read_file(log);
}

} // namespace
} // namespace tv
