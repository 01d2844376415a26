// Windows and their messages on SDL2. Each window keeps its own queue of messages in Windows form
// ({window, message, wparam, lparam}); the thread that owns the window drains it with os_window_pump.
// Every call may come from any thread: the work runs on the video thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv {

struct OsWindow;

// Message numbers and values the engine's window procedures understand.
enum OsMessageId : uint32_t {
    OSMSG_MOVE = 0x0003,
    OSMSG_ACTIVATE = 0x0006,  // wparam 1 active, 0 inactive; lparam 0
    OSMSG_KILLFOCUS = 0x0008, // wparam 0, lparam 0 (the focus left the program)
    OSMSG_CLOSE = 0x0010,
    OSMSG_ERASEBKGND = 0x0014,
    OSMSG_KEYDOWN = 0x0100, // wparam virtual key, lparam Windows key word (os_key_lparam)
    OSMSG_KEYUP = 0x0101,
    OSMSG_CHAR = 0x0102,
    OSMSG_SYSKEYDOWN = 0x0104, // key with Alt held
    OSMSG_SYSKEYUP = 0x0105,
    OSMSG_SYSCOMMAND = 0x0112, // wparam OSCMD_*
    OSMSG_MOUSEMOVE = 0x0200,  // wparam OSMK_* bits, lparam x low 16 bits, y high 16 bits (client)
    OSMSG_LBUTTONDOWN = 0x0201,
    OSMSG_LBUTTONUP = 0x0202,
    OSMSG_RBUTTONDOWN = 0x0204,
    OSMSG_RBUTTONUP = 0x0205,
    OSMSG_MBUTTONDOWN = 0x0207,
    OSMSG_MBUTTONUP = 0x0208,
    OSMSG_MOUSEWHEEL = 0x020A, // wparam high 16 bits signed delta (120 a step), low 16 bits OSMK_*
    OSMSG_APPCOMMAND = 0x0319,
};

enum OsSysCommand : uint32_t { OSCMD_MINIMIZE = 0xF020, OSCMD_CLOSE = 0xF060, OSCMD_RESTORE = 0xF120 };
enum OsMouseKeys : uint32_t { OSMK_LBUTTON = 0x01, OSMK_RBUTTON = 0x02, OSMK_MBUTTON = 0x10 };

struct OsMessage {
    OsWindow* window;
    uint32_t message;
    uint32_t wparam;
    uint32_t lparam;
};

// Key words of key messages: scan code in bits 16-23, extended flag bit 24, Alt bit 29, key-up bit 31.
uint32_t os_key_lparam(uint32_t scan, bool extended, bool alt, bool up);
inline uint32_t os_mouse_lparam(int32_t x, int32_t y) {
    return (static_cast<uint32_t>(x) & 0xFFFFu) | (static_cast<uint32_t>(y) << 16);
}

enum OsWindowFlags : uint32_t {
    OSWIN_HIDDEN = 1,
    OSWIN_BORDERLESS = 2,
    OSWIN_TOPMOST = 4,
    OSWIN_CENTERED = 8,    // x and y are ignored
    OSWIN_FULLSCREEN = 16, // full-screen on the desktop of display `display`
};

// A new window (client size w x h), or null when SDL video or the window cannot be made.
OsWindow* os_window_create(const char* title, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags,
                           int32_t display = 0);
void os_window_destroy(OsWindow* window);
// Queued without waiting, so it may be called while holding a lock (the log does).
void os_window_set_title(OsWindow* window, const char* title);
void os_window_show(OsWindow* window, bool shown);
void os_window_raise(OsWindow* window);
void os_window_set_topmost(OsWindow* window, bool topmost);
// Outer size (with the frame) and position of the window; and the frame's extra width and height.
void os_window_set_bounds(OsWindow* window, int32_t x, int32_t y, int32_t w, int32_t h);
void os_window_client_size(OsWindow* window, int32_t* w, int32_t* h);
void os_window_frame_extra(OsWindow* window, int32_t* dw, int32_t* dh);
void os_desktop_size(int32_t* w, int32_t* h);

// Copies a 32-bit picture (w x h, pitch in bytes) to the window's client area at (0, 0) and shows it.
// With rects (x, y, w, h each, count n) only those parts are replaced. 0, or -1 without a window.
struct OsRect {
    int32_t x, y, w, h;
};
int os_window_blit(OsWindow* window, const uint32_t* pixels, int32_t w, int32_t h, int32_t pitch,
                   const OsRect* rects = nullptr, int32_t count = 0);
// Reads back what the window shows (w x h, packed 32-bit); false when it cannot.
bool os_window_read_pixels(OsWindow* window, uint32_t* out, int32_t w, int32_t h);

// Reads what the display server shows of the window's client area (an X11 screenshot), w x h packed
// 0x00RRGGBB; false without an X11 window or when the server refuses.
bool os_window_screenshot(OsWindow* window, uint32_t* out, int32_t w, int32_t h);

void os_cursor_show(bool shown);
void os_window_capture_mouse(OsWindow* window, bool captured);
// Puts the keyboard focus on the window.
void os_window_focus(OsWindow* window);
// Called on the video thread when the program is asked to end from outside (Ctrl+C in its
// terminal, a termination signal).
using OsQuitHandler = void (*)();
extern std::atomic<OsQuitHandler> OS_QUIT_HANDLER;

// True while one of the program's windows has the keyboard focus.
bool os_program_has_focus();

// Hands every queued message of the window to `handler`, in arrival order; the number handed.
using OsMessageHandler = void (*)(const OsMessage& message, void* context);
int os_window_pump(OsWindow* window, OsMessageHandler handler, void* context);
// Adds a message to a window's queue as if the system sent it (tests and synthetic events).
void os_window_post(OsWindow* window, uint32_t message, uint32_t wparam, uint32_t lparam);

// Shows a message box with an OK button when a display is there; the text also goes to stderr.
// True when the box could be shown.
bool os_message_box(const char* text, const char* caption);

} // namespace tv
