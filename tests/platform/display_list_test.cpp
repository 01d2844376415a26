/*
 * Drives the list of display devices through the null display backend, so enumeration, mode
 * fallback, presenting, surface loss and focus changes run without opening a real display. The
 * backend's switches (fail_opens, fail_locks, lose_next) provoke the errors, and its counters
 * (opens, flips) show what the list code did about them. List, modes and output size are globals,
 * so the fixture sets them up again before each of its tests. A device has to be opened by
 * display_init_all before it can present.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/startup_state.h"
#include "gfx/scale.h"
#include "os/display.h"
#include "platform/display_list.h"
#include "platform/display_settings.h"
#include "platform/input_devices.h"
#include "platform/present.h"
#include "platform/windows.h"

namespace tv {
namespace {

// The start-up's display list: empty, with the key-character text measured; the devices it holds at
// process exit are deleted there (checked by an exit handler that runs after the list's own).
void exit_with_the_list_state() {
    // Ends the process at once with the verdict as exit code, 0 for an emptied list and 3 for
    // devices left over; calling std::exit again from inside an exit handler would be undefined.
    std::_Exit(DISPLAY_LIST.first == nullptr && DISPLAY_LIST.count == 0 ? 0 : 3);
}
TEST(DisplayListStart, TheDevicesGoAtProcessExit) {
    // Exit handlers run in reverse order of registration, so the check has to be registered before
    // display_list_static_init is called. The block runs in a child process, which keeps its exit
    // and its two devices away from the other tests. Exit code 4 means the setup was already
    // wrong, 3 that the devices were not deleted.
    EXPECT_EXIT(
        {
            std::atexit(exit_with_the_list_state);
            display_list_static_init();
            uint8_t guid[16];
            for (int32_t i = 0; i < 2; ++i) {
                display_guid_for(i, guid);
                display_list_add(&DISPLAY_LIST, guid);
            }
            if (DISPLAY_LIST.count != 2 || KEY_CHARS_LENGTH != 21) std::_Exit(4);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

int DRAWS = 0;
// Draw callback that counts its calls and marks the first pixel, so a test can tell from the front
// buffer that the drawn surface was really flipped.
void count_draw(uint32_t* pixels, int32_t pitch, int32_t w, int32_t h) {
    DRAWS++;
    pixels[0] = 0x00ABCDEF;
}

class DisplayListTest : public ::testing::Test {
  protected:
    std::vector<uint32_t> frame;
    void SetUp() override {
        // Saved before the skip below, because TearDown runs for a skipped test too and puts this
        // pointer back.
        saved_output = OUTPUT_FRAME;
        RENDER_WINDOW = os_window_create("render", 0, 0, 1, 1, OSWIN_HIDDEN);
        if (!RENDER_WINDOW) GTEST_SKIP() << "no SDL video driver";
        os_display_use_null(true);
        display_list_reset_for_tests();
        gfx_build_bilinear(BILINEAR_WEIGHTS);
        PRIMARY_MODE = DISPLAY_OUTPUT;
        SECONDARY_MODE = DISPLAY_OFF;
        GUI_WINDOWED = GUI_ONLY = 0;
        OUTPUT_WIDTH = 1280;
        OUTPUT_HEIGHT = 720;
        FRAME_WIDTH = 160;
        FRAME_HEIGHT = 120;
        OUTPUT_SCANLINE_START = 0;
        OUTPUT_SCANLINE_END = 119;
        // One row more than FRAME_HEIGHT. The grey is not zero, so a presented frame can be told
        // from a black surface.
        frame.assign(160 * 121, 0x00404040);
        OUTPUT_FRAME = frame.data();
        LAST_PRESENT_FAIL = -1;
        SHOW_TIME_MS = 0;
        DRAWS = 0;
    }
    void TearDown() override {
        display_list_reset_for_tests();
        os_display_use_null(false);
        if (RENDER_WINDOW) os_window_destroy(RENDER_WINDOW);
        RENDER_WINDOW = nullptr;
        // The frame vector dies with the fixture, so the global must stop pointing into it.
        OUTPUT_FRAME = saved_output;
    }
    FrameSlot saved_output = nullptr;
};

TEST_F(DisplayListTest, OneDisplayKeepsTheDefaultEntryAndTwoDisplaysListTheirOwn) {
    os_display_null().count = 1;
    ASSERT_EQ(display_list_enumerate(&DISPLAY_LIST), 0);
    ASSERT_EQ(DISPLAY_LIST.count, 1);
    EXPECT_EQ(display_list_get(&DISPLAY_LIST, 0)->guid_ptr, nullptr);
    display_list_reset_for_tests();
    os_display_null().count = 2;
    display_list_enumerate(&DISPLAY_LIST);
    ASSERT_EQ(DISPLAY_LIST.count, 2);
    EXPECT_EQ(display_device_index(display_list_get(&DISPLAY_LIST, 0)), 0);
    EXPECT_EQ(display_device_index(display_list_get(&DISPLAY_LIST, 1)), 1);
    // again: the real devices are not listed twice; the default entry now follows them
    display_list_enumerate(&DISPLAY_LIST);
    ASSERT_EQ(DISPLAY_LIST.count, 3);
    EXPECT_EQ(display_device_index(display_list_get(&DISPLAY_LIST, 1)), 1);
    EXPECT_EQ(display_list_get(&DISPLAY_LIST, 2)->guid_ptr, nullptr);
    uint8_t guid[16];
    display_guid_for(1, guid);
    // Device 1 is listed already, so the add reports non-zero and the count stays at 3; index 3 is
    // then one past the last entry and gives null.
    EXPECT_NE(display_list_add(&DISPLAY_LIST, guid), 0);
    EXPECT_EQ(DISPLAY_LIST.count, 3);
    EXPECT_EQ(display_list_get(&DISPLAY_LIST, 3), nullptr);
}

TEST_F(DisplayListTest, StartTriesTheAskedModeThenHeight800Then1440x900) {
    struct Case {
        int32_t fails;
        int32_t mode, w, h;
        const char* line;
    } cases[] = {
        {0, DISPLAY_OUTPUT, 1280, 720, "> primary < output: 1280 720"},
        {1, DISPLAY_OUTPUT, 1280, 800, "> primary < output: 1280 800"},
        {2, DISPLAY_OUTPUT, 1440, 900, "> primary < output: 1440 900"},
        {3, DISPLAY_OFF, 1440, 900, "> primary < can't init"},
    };
    // The number of failing opens picks the attempt that succeeds: with 1, 1280 x 720 fails and
    // 1280 x 800 opens. With 3 the mode ends at off, yet the size of the last attempt stays in
    // OUTPUT_WIDTH and OUTPUT_HEIGHT.
    for (const Case& c : cases) {
        // The case before left an open device and perhaps another mode and size, so all of them go
        // back to the start values.
        display_list_reset_for_tests();
        os_display_use_null(true);
        PRIMARY_MODE = DISPLAY_OUTPUT;
        OUTPUT_WIDTH = 1280;
        OUTPUT_HEIGHT = 720;
        os_display_null().fail_opens = c.fails;
        testing::internal::CaptureStderr();
        EXPECT_EQ(display_init_all(), 0);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.line), std::string::npos) << err;
        EXPECT_EQ(PRIMARY_MODE, c.mode);
        EXPECT_EQ(OUTPUT_WIDTH, c.w);
        EXPECT_EQ(OUTPUT_HEIGHT, c.h);
        // Holds for the last case too: with the primary switched off, init still returns 0 and
        // DISPLAYS_UP is 1.
        EXPECT_EQ(DISPLAYS_UP.load(), 1);
        if (c.mode == DISPLAY_OUTPUT) {
            EXPECT_EQ(os_display_null().last_w, c.w);
            EXPECT_EQ(os_display_null().last_h, c.h);
        }
    }
}

TEST_F(DisplayListTest, SecondaryOnOneDisplayIsSwitchedOffAndThePrimaryStillStarts) {
    os_display_null().count = 1;
    SECONDARY_MODE = DISPLAY_OUTPUT;
    testing::internal::CaptureStderr();
    EXPECT_EQ(display_init_all(), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("DISPLAY_SECONDARY: no dual-head graphics card"), std::string::npos);
    EXPECT_EQ(SECONDARY_MODE, DISPLAY_OFF);
    EXPECT_EQ(PRIMARY_MODE, DISPLAY_OUTPUT);
    EXPECT_NE(display_list_get(&DISPLAY_LIST, 0)->ddraw, nullptr);
}

TEST_F(DisplayListTest, NoVideoMeansNoDisplay) {
    os_display_null().count = 0;
    // Having no display differs from having one that cannot be opened: init returns 2 and
    // DISPLAYS_UP is 0.
    EXPECT_EQ(display_init_all(), 2);
    EXPECT_EQ(DISPLAYS_UP.load(), 0);
}

TEST_F(DisplayListTest, PresentWithoutDrawLockFailureAndLostSurfaces) {
    ASSERT_EQ(display_init_all(), 0);
    DisplayDevice* d = display_list_get(&DISPLAY_LIST, 0);
    ASSERT_NE(d, nullptr);
    // Without a draw callback there is nothing to show: present returns 0, which does not count as
    // a failure, and does not flip.
    d->draw = nullptr;
    EXPECT_EQ(display_device_present(d), 0);
    EXPECT_EQ(os_display_null().flips, 0);
    d->draw = count_draw;
    EXPECT_EQ(display_device_present(d), 0);
    EXPECT_EQ(DRAWS, 1);
    EXPECT_EQ(os_display_null().flips, 1);
    int32_t w, h, pitch;
    const uint32_t* front = os_screen_front(d->ddraw, &w, &h, &pitch);
    EXPECT_EQ(front[0], 0x00ABCDEFu);
    EXPECT_EQ(w, 1280);
    // The pitch is in bytes and may be larger than the visible row, so pixel indexes into the
    // surface use pitch / 4.
    EXPECT_GE(pitch, w * 4);
    // The lock fails for one present; the flip count staying at 1 shows that the present gave up
    // before the flip.
    os_display_null().fail_locks = 1;
    EXPECT_NE(display_device_present(d), 0);
    EXPECT_EQ(os_display_null().flips, 1);
    // lost and restored
    os_display_null().lose_next = 1;
    // A loss that can be restored is hidden from the caller: the result is 0 and the flip still
    // happens, 1 to 2.
    EXPECT_EQ(display_device_present(d), 0);
    EXPECT_EQ(os_display_null().flips, 2);
    // lost for good
    os_display_null().lose_next = 1;
    os_display_null().restore_fails = 1;
    testing::internal::CaptureStderr();
    EXPECT_NE(display_device_present(d), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("still lost"), std::string::npos);
    EXPECT_EQ(os_display_null().flips, 2);
    // a released device does not present
    display_device_release(d);
    EXPECT_NE(display_device_present(d), 0);
}

TEST_F(DisplayListTest, FailedPresentsRecreateAtMostOncePer250Ms) {
    ASSERT_EQ(display_init_all(), 0);
    int32_t opens = os_display_null().opens;
    auto fail_at = [&](int32_t t) {
        SHOW_TIME_MS = t;
        os_display_null().fail_locks = 1;
        display_present_all();
    };
    // 301 ms after the initial mark of -1 and so past the 250 ms limit: the device is opened again
    // and the mark moves to 300.
    fail_at(300);
    EXPECT_EQ(os_display_null().opens, opens + 1);
    EXPECT_EQ(LAST_PRESENT_FAIL, 300);
    fail_at(400);
    EXPECT_EQ(os_display_null().opens, opens + 1);
    // 600 is 300 ms after the last recreate but 200 ms after the failure at 400. The second
    // recreate therefore shows that a failure inside the 250 ms does not move the mark.
    fail_at(600);
    EXPECT_EQ(os_display_null().opens, opens + 2);
    // a good present after the recreate draws the frame
    SHOW_TIME_MS = 700;
    display_present_all();
    DisplayDevice* d = display_list_get(&DISPLAY_LIST, 0);
    int32_t w, h, pitch;
    const uint32_t* front = os_screen_front(d->ddraw, &w, &h, &pitch);
    // The pixel at row h / 2 and column w / 2, with the pitch turned from bytes into pixels.
    EXPECT_NE(front[static_cast<size_t>(h / 2) * (pitch / 4) + w / 2], 0u);
}

TEST_F(DisplayListTest, DisplaysNeverOpenedFailAllThreeAttemptsAndStayOff) {
    // 100 outlasts the three attempts on both displays, so no open can succeed.
    os_display_null().fail_opens = 100;
    SECONDARY_MODE = DISPLAY_OUTPUT;
    os_display_null().count = 2;
    display_init_all();
    EXPECT_EQ(PRIMARY_MODE, DISPLAY_OFF);
    EXPECT_EQ(SECONDARY_MODE, DISPLAY_OFF);
    EXPECT_EQ(OUTPUT_WIDTH, 1440);
    EXPECT_EQ(OUTPUT_HEIGHT, 900);
    display_present_all(); // nothing to present, nothing fails
    EXPECT_EQ(LAST_PRESENT_FAIL, -1);
}

TEST_F(DisplayListTest, FocusLossReleasesGuiDisplaysAndTheReturnReopensThem) {
    PRIMARY_MODE = DISPLAY_GUI;
    ASSERT_EQ(display_init_all(), 0);
    DisplayDevice* d = display_list_get(&DISPLAY_LIST, 0);
    ASSERT_NE(d->ddraw, nullptr);
    EXPECT_EQ(os_display_null().last_w, 1024); // the GUI surface's size
    display_release();
    EXPECT_EQ(d->ddraw, nullptr);
    // The flag goes up with the release and is cleared by display_recreate below.
    EXPECT_EQ(INPUT_RELEASED.load(), 1);
    display_present_all(); // a released GUI display is not presented and not counted
    EXPECT_EQ(LAST_PRESENT_FAIL, -1);
    display_recreate();
    EXPECT_NE(d->ddraw, nullptr);
    EXPECT_EQ(INPUT_RELEASED.load(), 0);
    display_present_all();
    int32_t w, h, pitch;
    const uint32_t* front = os_screen_front(d->ddraw, &w, &h, &pitch);
    EXPECT_EQ(front[0], frame[0]);                       // the frame at its own size, top left
    EXPECT_EQ(front[(h - 1) * (pitch / 4) + w - 1], 0u); // beyond it nothing
    // with the GUI windowed the displays are left as they are
    GUI_WINDOWED = 1;
    display_release();
    EXPECT_NE(d->ddraw, nullptr);
    GUI_WINDOWED = 0;
}

} // namespace
} // namespace tv
