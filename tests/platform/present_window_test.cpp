// Frames presented through the real SDL back end: headless under the dummy driver, and in a window
// under Xvfb (read back through a screenshot of the X server). The Xvfb case is skipped without Xvfb.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/slot_guard.h"
#include "base/startup_state.h"
#include "gfx/scale.h"
#include "os/display.h"
#include "os/time.h"
#include "os/video_thread.h"
#include "os/window.h"
#include "platform/display_list.h"
#include "platform/present.h"
#include "platform/windows.h"
#include "platform/xvfb_server.h"

extern char** environ;

namespace tv {
namespace {

std::vector<uint32_t> test_frame(int32_t w, int32_t h) {
    std::vector<uint32_t> f(static_cast<size_t>(w) * (h + 1));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            f[static_cast<size_t>(y) * w + x] = (static_cast<uint32_t>(x * 255 / (w - 1)) << 16) |
                                                (static_cast<uint32_t>(y * 255 / (h - 1)) << 8) | 0x40u;
    return f;
}

TEST(PresentHeadless, DisplaysOpenAndPresentUnderTheDummyDriver) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    gfx_build_bilinear(BILINEAR_WEIGHTS);
    std::vector<uint32_t> frame = test_frame(160, 120);
    test::SlotGuard<FrameSlot> output(OUTPUT_FRAME, frame.data());
    ASSERT_EQ(window_create_render(), 0);
    ASSERT_NE(RENDER_WINDOW, nullptr);
    display_list_reset_for_tests();
    PRIMARY_MODE = DISPLAY_OUTPUT;
    SECONDARY_MODE = DISPLAY_OFF;
    GUI_WINDOWED = 0;
    OUTPUT_WIDTH = 160;
    OUTPUT_HEIGHT = 120;
    OUTPUT_SCANLINE_START = 0;
    OUTPUT_SCANLINE_END = 119;
    ASSERT_EQ(display_init_all(), 0);
    ASSERT_EQ(PRIMARY_MODE, DISPLAY_OUTPUT);
    for (int i = 0; i < 5; ++i) display_present_all();
    EXPECT_EQ(LAST_PRESENT_FAIL, -1);
    DisplayDevice* d = display_list_get(&DISPLAY_LIST, 0);
    int32_t w, h, pitch;
    const uint32_t* front = os_screen_front(d->ddraw, &w, &h, &pitch);
    ASSERT_EQ(w, 160);
    for (int32_t y = 0; y < 120; y += 17)
        for (int32_t x = 0; x < 160; x += 13) ASSERT_EQ(front[y * (pitch / 4) + x], frame[y * 160 + x]);
    window_pump(RENDER_WINDOW); // the screen's messages arrive at the render window
    display_list_reset_for_tests();
    os_window_destroy(RENDER_WINDOW);
    RENDER_WINDOW = nullptr;
    os_video_stop();
}

TEST(PresentHeadless, WindowedGuiCopiesTheFrameUnderTheDummyDriver) {
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    std::vector<uint32_t> frame = test_frame(160, 120);
    test::SlotGuard<FrameSlot> output(OUTPUT_FRAME, frame.data());
    GUI_WINDOWED = 1;
    if (window_create_gui_windowed(0) != 0) GTEST_SKIP() << "no SDL video driver";
    ASSERT_EQ(GUI_DIB_READY, 1);
    window_place_gui(0); // the client area takes the frame size
    PRIMARY_MODE = DISPLAY_GUI;
    SECONDARY_MODE = DISPLAY_OFF;
    display_present_all(); // the windowed GUI gets the frame through its bitmap
    for (size_t i = 0; i < 160 * 120; ++i) ASSERT_EQ(GUI_DIB.bits[i], frame[i]);
    std::vector<uint32_t> back(160 * 120, 0);
    ASSERT_TRUE(os_window_read_pixels(GUI_WINDOW, back.data(), 160, 120));
    for (size_t i = 0; i < back.size(); i += 7) ASSERT_EQ(back[i] & 0xFFFFFFu, frame[i]);
    window_destroy_all(0);
    EXPECT_EQ(GUI_DIB_READY, 0);
    GUI_WINDOWED = 0;
    os_video_stop();
}

// The windowed GUI under the X server: 0 when the screenshot shows the frame, 77 when SDL cannot
// use the server, other values for the failing step.
int xvfb_present_child(int number) {
    setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!os_video_start()) return 77;
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    std::vector<uint32_t> frame = test_frame(160, 120);
    std::vector<uint32_t> want(frame.begin(), frame.begin() + 160 * 120);
    test::SlotGuard<FrameSlot> output(OUTPUT_FRAME, frame.data());
    GUI_WINDOWED = 1;
    if (window_create_gui_windowed(0) != 0 || !GUI_DIB_READY) return 2;
    window_place_gui(0);
    std::vector<uint32_t> shot(160 * 120, 0);
    bool same = false;
    for (int attempt = 0; attempt < 300 && !same; ++attempt) { // until the server has mapped the window
        window_gui_blit();
        os_sleep_ms(10);
        same = os_window_screenshot(GUI_WINDOW, shot.data(), 160, 120) && shot == want;
        window_pump(GUI_WINDOW);
    }
    if (!same) return 3;
    std::vector<uint32_t> back(160 * 120, 0);
    if (!os_window_read_pixels(GUI_WINDOW, back.data(), 160, 120)) return 4;
    for (size_t i = 0; i < back.size(); ++i)
        if ((back[i] & 0xFFFFFFu) != want[i]) return 5;
    window_destroy_all(0);
    // The output full-screen on the X server's screen, through a vsync renderer.
    GUI_WINDOWED = 0;
    gfx_build_bilinear(BILINEAR_WEIGHTS);
    if (window_create_render() != 0 || !RENDER_WINDOW) return 6;
    display_list_reset_for_tests();
    PRIMARY_MODE = DISPLAY_OUTPUT;
    SECONDARY_MODE = DISPLAY_OFF;
    OUTPUT_WIDTH = 320;
    OUTPUT_HEIGHT = 240;
    OUTPUT_SCANLINE_START = 0;
    OUTPUT_SCANLINE_END = 119;
    if (display_init_all() != 0 || PRIMARY_MODE != DISPLAY_OUTPUT) return 7;
    for (int i = 0; i < 3; ++i) display_present_all();
    if (LAST_PRESENT_FAIL != -1) return 8;
    // The frame went straight into the screen's texture, scaled.
    std::vector<uint32_t> scaled(320 * 240, 0);
    gfx_scale(scaled.data(), 320, 240, frame.data(), 160, 120, 160, 320);
    int32_t w = 0, h = 0, pitch = 0;
    const uint32_t* front = os_screen_front(display_list_get(&DISPLAY_LIST, 0)->ddraw, &w, &h, &pitch);
    if (!front || w != 320 || h != 240) return 9;
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x)
            if ((front[y * (pitch / 4) + x] & 0xFFFFFFu) != (scaled[y * 320 + x] & 0xFFFFFFu)) return 10;
    display_list_reset_for_tests();
    window_pump(RENDER_WINDOW);
    os_window_destroy(RENDER_WINDOW);
    RENDER_WINDOW = nullptr;
    os_video_stop();
    return 0;
}

TEST(PresentWindow, WindowedGuiShowsTheFrameUnderXvfb) {
    test::Xvfb server;
    if (!server.start()) GTEST_SKIP() << "Xvfb is not available";
    os_video_stop();
    // The X11 and GL client libraries keep memory to the end of the process; the window work runs
    // in a child that ends without the leak check, so only its result counts here.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(xvfb_present_child(server.number));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "SDL cannot open the X11 display";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failing step " << WEXITSTATUS(status);
}

} // namespace
} // namespace tv
