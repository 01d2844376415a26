/*
 * Checks that a fatal message reaches standard error, followed by a line end, when no message box
 * can be shown. SDL drivers without a screen and then an environment without a display bring that
 * about, and the box calls answer false.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/fatal.h"
#include "os/message_box.h"

namespace tv {
namespace {

TEST(Fatal, TextGoesToStandardErrorAndNoBoxWithoutADisplay) {
    EXPECT_STREQ(FATAL_PACK_TEXT, "FATAL: DONT MESS WITH MORVAX DATAPACK - LEET THE RITES");
    EXPECT_EQ(fatal_caption(), "Morvax Tarvelin 0.77.0.0 beta");
    for (const char* driver : {"dummy", "offscreen"}) {
        ::setenv("SDL_VIDEODRIVER", driver, 1);
        EXPECT_FALSE(message_box_show("caption", "text")) << driver;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(fatal_box(FATAL_PACK_TEXT));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(FATAL_PACK_TEXT) + "\n");
    }
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(message_box_show("caption", "text"));
}

} // namespace
} // namespace tv
