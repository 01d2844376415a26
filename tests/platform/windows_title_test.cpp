/*
 * Checks that log calls from several threads can retitle the GUI window while the main thread
 * destroys it, and that destruction clears the log's title sink.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/log.h"
#include "base/startup_state.h"
#include "os/video_thread.h"
#include "platform/windows.h"

namespace tv {
namespace {

TEST(WindowTitle, TheLogRetitlesTheGuiWindowFromAnyThreadWhileItGoes) {
    ENGINE_RUNNING = 0;
    ASSERT_EQ(window_create_gui(), 0);
    if (!GUI_WINDOW) GTEST_SKIP() << "no SDL video driver";
    ASSERT_NE(LOG_TITLE_SINK.load(), nullptr);
    std::atomic<bool> go{true};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back([&] {
            // The flag lets the loggers finish early once the window is gone.
            for (int i = 0; i < 300 && go; ++i) log("loading step");
        });
    for (int i = 0; i < 20; ++i) log("main step %d", i);
    window_destroy_all(1); // while the others still log
    EXPECT_EQ(LOG_TITLE_SINK.load(), nullptr);
    EXPECT_EQ(GUI_WINDOW, nullptr);
    go = false;
    for (std::thread& t : loggers) t.join();
    // The video layer stops only after every logger has been joined.
    os_video_stop();
}

} // namespace
} // namespace tv
