/*
 * Runs the splash thread against the real window layer instead of fakes, and skips when no video
 * driver starts. The test supplies flat pictures, installs the window, waits for a few redraws and
 * stops the splash before freeing anything the thread uses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "os/time.h"
#include "os/video_thread.h"
#include "platform/splash.h"
#include "platform/splash_window.h"

namespace tv {
namespace {

int32_t SLEEPS = 0;
void count_sleep(int32_t) {
    ++SLEEPS;
    // A short real sleep keeps the redraw loop from spinning.
    os_sleep_ms(1);
}

TEST(SplashWindow, TheSplashThreadDrawsInARealWindowAndClosesIt) {
    if (!os_video_start()) GTEST_SKIP() << "no SDL video driver";
    Picture pics[2] = {};
    for (int i = 0; i < 2; ++i) {
        pics[i].kind = i == 0 ? PIC_32 : PIC_8;
        pics[i].width = SPLASH_WIDTH;
        pics[i].height = SPLASH_HEIGHT;
        size_t bytes = size_t(SPLASH_PIXELS) * (i == 0 ? 4 : 1);
        pics[i].pixels = static_cast<uint8_t*>(std::malloc(bytes));
        std::memset(pics[i].pixels, 100, bytes);
    }
    SPLASH_PIC = pics[0];
    SPLASH_MASK = pics[1];
    SPLASH_SLEEP = count_sleep;
    splash_window_install();
    ASSERT_TRUE(splash_launch());
    for (int i = 0; i < 500 && SLEEPS < 3; ++i) os_sleep_ms(2); // a few redraws
    splash_stop();
    EXPECT_EQ(SPLASH_RUNNING.load(), 0);
    EXPECT_GE(SLEEPS, 1);
    splash_set_window(nullptr);
    std::free(pics[0].pixels);
    std::free(pics[1].pixels);
    // The globals still point at the freed pixels, so they are reset for whatever test runs next.
    SPLASH_PIC = Picture{};
    SPLASH_MASK = Picture{};
    os_video_stop();
}

} // namespace
} // namespace tv
