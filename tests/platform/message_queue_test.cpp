/*
 * Drives the window message handling directly and reads back the globals it sets: pointer
 * position, buttons, focus time and quit state. Some tests call window_handle_message, one fills
 * the queue and replays it, one goes through window_main_proc, and the last posts to a real window
 * and drains it with window_pump. Time is the plain variable SHOW_TIME_MS, so the focus rules are
 * checked without waiting. Because all this state is global, the fixture resets it around each
 * test.
 */
#include <gtest/gtest.h>

#include "base/config.h"
#include "base/startup_state.h"
#include "os/window.h"
#include "platform/display_settings.h"
#include "platform/input_devices.h"
#include "platform/message_queue.h"
#include "platform/windows.h"

namespace tv {
namespace {

class MessageQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        message_queue_reset();
        input_reset();
        PRIMARY_MODE = DISPLAY_OFF;
        SECONDARY_MODE = DISPLAY_OFF;
        SHOW_TIME_MS = 0;
        QUIT_STATE = 0;
    }
    void TearDown() override {
        ENGINE_RUNNING = 0;
        HOOK_INSTALLED = 0;
    }
};

TEST_F(MessageQueue, PointerMessagesDecodeSignedCoordinatesAndButtons) {
    struct Row {
        uint32_t message, wparam;
        int32_t x, y;
        int32_t left, right, middle;
    } rows[] = {
        {OSMSG_MOUSEMOVE, 0, 100, 200, 0, 0, 0},
        {OSMSG_LBUTTONDOWN, OSMK_LBUTTON, 5, 6, 1, 0, 0},
        {OSMSG_RBUTTONDOWN, OSMK_LBUTTON | OSMK_RBUTTON, 7, 8, 1, 1, 0},
        {OSMSG_MBUTTONDOWN, OSMK_MBUTTON, 9, 10, 0, 0, 1},
        {OSMSG_MOUSEMOVE, 0, -3, -40, 0, 0, 0}, // captured pointer left of and above the window
        {OSMSG_MOUSEMOVE, 0, 32767, 1023, 0, 0, 0},
    };
    for (const Row& r : rows) {
        // The expected buttons follow the flags in wparam, not the kind of message. The right
        // press in row three carries both flags, so left reads 1 too, and the middle press after
        // it reads left 0 with no button-up in between.
        window_handle_message(nullptr, r.message, r.wparam, os_mouse_lparam(r.x, r.y));
        EXPECT_EQ(WINDOW_MOUSE_X, r.x);
        EXPECT_EQ(WINDOW_MOUSE_Y, r.y);
        EXPECT_EQ(WINDOW_MOUSE_LEFT, r.left);
        EXPECT_EQ(WINDOW_MOUSE_RIGHT, r.right);
        EXPECT_EQ(WINDOW_MOUSE_MIDDLE, r.middle);
    }
}

TEST_F(MessageQueue, WheelStepsRoundTowardZero) {
    struct Row {
        int32_t delta, steps;
    } rows[] = {{-240, -2}, {120, 1}, {240, 2}, {-119, 0}, {359, 2}};
    // Each message replaces the wheel value instead of adding to it: after -240 gives -2, 120
    // gives 1. A step is 120 units, so 359 gives 2, and -119 gives 0 where rounding down would
    // give -1.
    for (const Row& r : rows) {
        // The signed delta travels in the high 16 bits: -240 becomes 0xFF10 and then 0xFF100000,
        // from which the handler has to recover the sign.
        uint32_t wparam = (static_cast<uint32_t>(static_cast<int16_t>(r.delta)) & 0xFFFFu) << 16;
        window_handle_message(nullptr, OSMSG_MOUSEWHEEL, wparam, 0);
        EXPECT_EQ(WINDOW_MOUSE_WHEEL, r.steps) << r.delta;
    }
}

TEST_F(MessageQueue, FocusLossReleasesOnlyAfterHalfASecondAndActivationRecreates) {
    FOCUS_TIME = 1000;
    SHOW_TIME_MS = 1400;
    // Only 400 ms have passed since FOCUS_TIME, so the input is kept.
    window_handle_message(nullptr, OSMSG_KILLFOCUS, 0, 0);
    EXPECT_EQ(INPUT_RELEASED.load(), 0);
    SHOW_TIME_MS = 1500;
    // Now 500 ms have passed, so the nonzero wparam alone holds the release back. The next call
    // differs only in wparam and shows that exactly 500 ms is enough.
    window_handle_message(nullptr, OSMSG_KILLFOCUS, 1, 0); // another of our windows takes the focus
    EXPECT_EQ(INPUT_RELEASED.load(), 0);
    window_handle_message(nullptr, OSMSG_KILLFOCUS, 0, 0);
    EXPECT_EQ(INPUT_RELEASED.load(), 1);
    // activation while released: focus time taken, input back
    SHOW_TIME_MS = 4000;
    window_handle_message(nullptr, OSMSG_ACTIVATE, 1, 0);
    EXPECT_EQ(FOCUS_TIME, 4000);
    EXPECT_EQ(INPUT_RELEASED.load(), 0);
    // restore while released does the same
    window_handle_message(nullptr, OSMSG_KILLFOCUS, 0, 0);
    EXPECT_EQ(INPUT_RELEASED.load(), 0); // within 500 ms of the activation
    SHOW_TIME_MS = 5000;
    window_handle_message(nullptr, OSMSG_KILLFOCUS, 0, 0);
    EXPECT_EQ(INPUT_RELEASED.load(), 1);
    window_handle_message(nullptr, OSMSG_SYSCOMMAND, OSCMD_RESTORE, 0);
    EXPECT_EQ(FOCUS_TIME, 5000);
    EXPECT_EQ(INPUT_RELEASED.load(), 0);
}

TEST_F(MessageQueue, ReplayHandsEveryMessageInOrderAndEmptiesTheQueue) {
    EXPECT_TRUE(window_queue_message(nullptr, OSMSG_LBUTTONDOWN, OSMK_LBUTTON, os_mouse_lparam(1, 2)));
    EXPECT_TRUE(window_queue_message(nullptr, OSMSG_MOUSEMOVE, OSMK_LBUTTON, os_mouse_lparam(3, 4)));
    EXPECT_TRUE(window_queue_message(nullptr, OSMSG_MOUSEMOVE, 0, os_mouse_lparam(5, 6))); // merged
    // The press and one move remain. The merged move carries the later position and no button
    // flag, which is why the replay ends at x 5 with left 0.
    EXPECT_EQ(MSG_QUEUE_COUNT, 2);
    window_replay_messages();
    EXPECT_EQ(MSG_QUEUE_COUNT, 0);
    EXPECT_EQ(WINDOW_MOUSE_X, 5);
    EXPECT_EQ(WINDOW_MOUSE_LEFT, 0);
    // Identical button messages are not merged, so this loop fills the emptied queue exactly. One
    // more message is then refused and the count stays put.
    for (int i = 0; i < MSG_QUEUE_CAPACITY; ++i) window_queue_message(nullptr, OSMSG_LBUTTONUP, 0, 0);
    EXPECT_FALSE(window_queue_message(nullptr, OSMSG_LBUTTONDOWN, 0, 0));
    EXPECT_EQ(MSG_QUEUE_COUNT, MSG_QUEUE_CAPACITY);
}

TEST_F(MessageQueue, CloseAsksOrEndsByFastquitAndNothingIsSwallowedBeforeTheEngineRuns) {
    ENGINE_RUNNING = 0;
    EXPECT_EQ(window_main_proc(nullptr, OSMSG_KEYDOWN, 'A', 0), WINDOW_DEFAULT);
    EXPECT_EQ(window_main_proc(nullptr, OSMSG_LBUTTONDOWN, 0, 0), WINDOW_DEFAULT);
    EXPECT_EQ(window_main_proc(nullptr, OSMSG_SYSCOMMAND, OSCMD_CLOSE, 0), WINDOW_DEFAULT);
    EXPECT_EQ(QUIT_STATE.load(), 0);
    ENGINE_RUNNING = 1;
    EXPECT_EQ(window_main_proc(nullptr, OSMSG_KEYDOWN, 'A', 0), 0);
    window_main_proc(nullptr, OSMSG_SYSCOMMAND, OSCMD_CLOSE, 0);
    EXPECT_EQ(QUIT_STATE.load(), 1);
    config_add_line("fastquit");
    window_main_proc(nullptr, OSMSG_SYSCOMMAND, OSCMD_CLOSE, 0);
    EXPECT_EQ(QUIT_STATE.load(), 2);
    // TearDown leaves the configuration alone, so fastquit has to be dropped here or it would
    // still be set for later tests.
    config_clear();
}

TEST_F(MessageQueue, AFloodOfPointerEventsNeverHoldsBackEsc) {
    OsWindow* w = os_window_create("flood", 0, 0, 160, 120, OSWIN_HIDDEN);
    if (!w) GTEST_SKIP() << "no SDL video driver";
    ENGINE_RUNNING = 1;
    HOOK_INSTALLED = 1;
    // A button message follows each move, so no two moves are neighbours that could be merged.
    // That makes 3000 messages ahead of Esc.
    for (int i = 0; i < 1500; ++i) {
        os_window_post(w, OSMSG_MOUSEMOVE, 0, os_mouse_lparam(i % 100, i % 50));
        os_window_post(w, (i & 1) ? OSMSG_LBUTTONUP : OSMSG_LBUTTONDOWN, 0, os_mouse_lparam(i % 100, 0));
    }
    os_window_post(w, OSMSG_KEYDOWN, 0x1B, os_key_lparam(0x01, false, false, false));
    window_pump(w);
    // This is checked before the replay, so Esc must have acted during the pump itself instead of
    // waiting its turn in the queue.
    EXPECT_EQ(QUIT_STATE.load(), 2);
    EXPECT_LE(MSG_QUEUE_COUNT, MSG_QUEUE_CAPACITY);
    window_replay_messages();
    EXPECT_EQ(MSG_QUEUE_COUNT, 0);
    os_window_destroy(w);
}

} // namespace
} // namespace tv
