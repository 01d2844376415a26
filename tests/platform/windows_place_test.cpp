/*
 * Checks the arithmetic that turns a wanted client size and the frame's extra size into a centred
 * outer rectangle.
 */
#include <gtest/gtest.h>

#include "platform/display_settings.h"
#include "platform/windows.h"

namespace tv {
namespace {

TEST(WindowPlace, ClientAreaGetsTheAskedSizeAndTheWindowIsCentred) {
    DESKTOP_WIDTH = 1920;
    DESKTOP_HEIGHT = 1080;
    struct Case {
        int32_t w, h, extra_w, extra_h, x, y, ow, oh;
    } cases[] = {
        {1280, 720, 16, 39, (1920 - 1296) / 2, (1080 - 759) / 2, 1296, 759},
        {384, 72, 16, 39, (1920 - 400) / 2, (1080 - 111) / 2, 400, 111},
        {1280, 720, 0, 0, 320, 180, 1280, 720},
        {2000, 1200, 8, 8, -44, -64, 2008, 1208}, // larger than the desktop: negative halves
    };
    // In the first case 1280 + 16 = 1296 leaves 624 of 1920, so x is 312; the odd 321 left
    // vertically halves to 160.
    for (const Case& c : cases) {
        int32_t x, y, ow, oh;
        window_place_rect(c.w, c.h, c.extra_w, c.extra_h, &x, &y, &ow, &oh);
        EXPECT_EQ(ow, c.ow);
        EXPECT_EQ(oh, c.oh);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

} // namespace
} // namespace tv
