// SDL events on our own windows become window messages in Windows form, in order.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "os/time.h"
#include "os/video_thread.h"
#include "os/window.h"

namespace tv {
namespace {

// Runs once for each message that os_window_pump hands over. The context is the vector given to
// that pump call, and appending keeps the order of arrival, which the tests rely on when they
// index the result.
void collect(const OsMessage& m, void* context) {
    static_cast<std::vector<OsMessage>*>(context)->push_back(m);
}

// Pushes the events on the video thread and takes what the window's queue gets (up to 2 s).
std::vector<OsMessage> deliver(OsWindow* w, uint32_t sdl_id, std::vector<SDL_Event> events, size_t want) {
    // The lambda borrows events and sdl_id by reference, so the call has to finish before deliver
    // moves on.
    os_video_call([&] {
        for (SDL_Event& e : events) {
            // The window id goes in through the union member that fits the event's type. A type
            // without a line here would keep the id it was built with, which is 0 in these tests
            // and names no SDL window.
            if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) e.key.windowID = sdl_id;
            if (e.type == SDL_MOUSEMOTION) e.motion.windowID = sdl_id;
            if (e.type == SDL_MOUSEWHEEL) e.wheel.windowID = sdl_id;
            if (e.type == SDL_WINDOWEVENT) e.window.windowID = sdl_id;
            SDL_PushEvent(&e);
        }
    });
    std::vector<OsMessage> got;
    // At most 200 rounds of 10 ms give the 2 s limit. One pump may bring several messages, so the
    // result can be longer than want, and after a timeout it is shorter. Callers therefore check
    // the size before they index.
    for (int i = 0; i < 200 && got.size() < want; ++i) {
        os_window_pump(w, collect, &got);
        if (got.size() < want) os_sleep_ms(10);
    }
    return got;
}

// Only the scan code and the modifiers are set. The key symbol stays 0, so the expected key codes
// can only come from the scan code.
SDL_Event key(uint32_t type, SDL_Scancode code, uint16_t mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

// Gives each test a hidden window and the SDL id that deliver stamps on its events. A skip in
// SetUp leaves out the test body, but TearDown still runs, hence its check of w. The window goes
// before the video thread that serves it.
class WindowEvents : public ::testing::Test {
  protected:
    OsWindow* w = nullptr;
    uint32_t id = 0;
    void SetUp() override {
        w = os_window_create("events", 0, 0, 160, 120, OSWIN_HIDDEN);
        if (!w) GTEST_SKIP() << "no SDL video driver";
        // our window is the newest SDL window
        os_video_call([&] {
            // SDL hands out rising ids, so the last hit is the newest window. An id of 64 or above
            // would not be found.
            for (uint32_t i = 1; i < 64; ++i)
                if (SDL_GetWindowFromID(i)) id = i;
        });
    }
    void TearDown() override {
        if (w) os_window_destroy(w);
        os_video_stop();
    }
};

TEST_F(WindowEvents, KeysBecomeKeyMessagesWithScanCodesAndFlags) {
    // Six events go in and five messages are expected, because the key with the unknown scan code
    // must not produce one.
    std::vector<OsMessage> got =
        deliver(w, id,
                {key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), key(SDL_KEYUP, SDL_SCANCODE_ESCAPE),
                 key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL), key(SDL_KEYDOWN, SDL_SCANCODE_LALT),
                 key(SDL_KEYDOWN, SDL_SCANCODE_TAB, KMOD_LALT), key(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN)},
                5);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, OSMSG_KEYDOWN);
    EXPECT_EQ(got[0].wparam, 0x1Bu);
    // In the Windows layout, bits 16 to 23 of lparam hold the scan code, bit 24 marks an extended
    // key, bit 29 says Alt is down and bit 31 marks a release.
    EXPECT_EQ((got[0].lparam >> 16) & 0xFF, 0x01u);
    EXPECT_EQ(got[1].message, OSMSG_KEYUP);
    EXPECT_EQ(got[1].lparam >> 31, 1u);
    EXPECT_EQ(got[2].wparam, 0xA3u);
    // The extended bit is what tells the right Ctrl key from the left one, as both share a scan
    // code.
    EXPECT_EQ((got[2].lparam >> 24) & 1, 1u);
    // Pressing Alt is itself a system key, even with no modifier in the event. Tab becomes one
    // because its event carries KMOD_LALT.
    EXPECT_EQ(got[3].message, OSMSG_SYSKEYDOWN);
    EXPECT_EQ(got[4].message, OSMSG_SYSKEYDOWN);
    EXPECT_EQ(got[4].wparam, 0x09u);
    EXPECT_EQ((got[4].lparam >> 29) & 1, 1u);
    for (const OsMessage& m : got) EXPECT_EQ(m.window, w);
}

TEST_F(WindowEvents, PointerMotionMergesAndWheelAndFocusArrive) {
    std::vector<SDL_Event> events;
    for (int i = 0; i < 50; ++i) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = i;
        e.motion.y = -i;
        e.motion.state = SDL_BUTTON_LMASK;
        events.push_back(e);
    }
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    events.push_back(wheel);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    events.push_back(focus);
    // Four is the least that can come: one merged move, one wheel message and two for the lost
    // focus.
    std::vector<OsMessage> got = deliver(w, id, events, 4);
    ASSERT_GE(got.size(), 4u);
    // the motions collapse into few messages, the last carrying the last position (signed)
    size_t moves = 0;
    OsMessage last_move{};
    for (const OsMessage& m : got)
        if (m.message == OSMSG_MOUSEMOVE) {
            ++moves;
            last_move = m;
        }
    EXPECT_GE(moves, 1u);
    EXPECT_LT(moves, 50u);
    EXPECT_EQ(static_cast<int16_t>(last_move.lparam & 0xFFFF), 49);
    // The position is packed as two 16-bit halves, so -49 travels as 0xFFCF and needs the signed
    // cast to come back.
    EXPECT_EQ(static_cast<int16_t>(last_move.lparam >> 16), -49);
    EXPECT_EQ(last_move.wparam & OSMK_LBUTTON, OSMK_LBUTTON);
    // The number of moves varies from run to run, so the later messages are counted from the end.
    const OsMessage& w_msg = got[got.size() - 3];
    EXPECT_EQ(w_msg.message, OSMSG_MOUSEWHEEL);
    // One wheel notch is 120 in Windows form, so -2 notches give -240 in the high half of wparam.
    EXPECT_EQ(static_cast<int16_t>(w_msg.wparam >> 16), -240);
    EXPECT_EQ(got[got.size() - 2].message, OSMSG_ACTIVATE);
    EXPECT_EQ(got[got.size() - 2].wparam, 0u);
    EXPECT_EQ(got.back().message, OSMSG_KILLFOCUS);
}

// Stops the video thread while a window record is still held. Every call on that record must then
// return without touching SDL's window, and creating a window afterwards must bring up a working
// video thread again.
TEST(WindowLife, WindowsOfAStoppedVideoThreadAreLeftAlone) {
    OsWindow* w = os_window_create("old", 0, 0, 32, 32, OSWIN_HIDDEN);
    if (!w) GTEST_SKIP() << "no SDL video driver";
    os_video_stop(); // SDL takes the window down with it
    uint32_t pixels[32 * 32] = {};
    EXPECT_EQ(os_window_blit(w, pixels, 32, 32, 32 * 4), -1);
    os_window_show(w, true);
    os_window_set_title(w, "nothing");
    os_window_destroy(w); // frees our record only
    OsWindow* fresh = os_window_create("new", 0, 0, 32, 32, OSWIN_HIDDEN);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(os_window_blit(fresh, pixels, 32, 32, 32 * 4), 0);
    os_window_destroy(fresh);
    os_video_stop();
}

} // namespace
} // namespace tv
