/*
 * Creates, places and destroys the GUI window and the hidden render window, and routes window
 * messages. window_pump hands each message to pump_one, which passes keys to the keyboard hook,
 * runs the setup or main procedure according to GUI_CLASS_TYPE and queues the messages that are
 * wanted. The procedures report through shared state: FULL_REDRAW for a repaint and QUIT_STATE for
 * a close request. In windowed mode the GUI also has a bitmap, GUI_DIB, which must be rebuilt when
 * its window is replaced.
 */
#include "platform/windows.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "base/config.h"
#include "base/log.h"
#include "base/startup_state.h"
#include "platform/dirty_rects.h"
#include "platform/display_settings.h"
#include "platform/input_devices.h"
#include "platform/message_queue.h"
#include "platform/present.h"

namespace tv {

const char* const GUI_WINDOW_TITLE = "QUELB - ZU K LORA + MORVAX";
const char* const RENDER_WINDOW_TITLE = "(QUELB)render";

OsWindow* GUI_WINDOW = nullptr;
OsWindow* GUI_CHILD = nullptr;
OsWindow* RENDER_WINDOW = nullptr;
GuiDib GUI_DIB{nullptr, nullptr, 0, 0, 0, 0};
uint8_t GUI_DIB_READY = 0;
std::atomic<uint8_t> FULL_REDRAW{0};
uint8_t GUI_CURSOR = 0;

namespace {

// Which procedure a window's messages go through: 2 the setup window, else the main procedure.
int32_t GUI_CLASS_TYPE = 0;

void log_title(const char* title) {
    if (OsWindow* w = GUI_WINDOW) os_window_set_title(w, title);
}

bool is_key_message(uint32_t m) {
    return m == OSMSG_KEYDOWN || m == OSMSG_KEYUP || m == OSMSG_SYSKEYDOWN || m == OSMSG_SYSKEYUP;
}

void pump_one(const OsMessage& m, void*) {
    if (is_key_message(m.message)) {
        // Keys reach the engine only through the hook, as from a low-level keyboard hook.
        if (HOOK_INSTALLED.load()) {
            // Moves lparam bits 24, 29 and 31 to flag bits 0, 5 and 7, where a low-level hook
            // record has them: 0x81000000 gives 0x81. The scan code comes from bits 16 to 23.
            uint32_t flags =
                ((m.lparam >> 24) & 1u) | (((m.lparam >> 29) & 1u) << 5) | (((m.lparam >> 31) & 1u) << 7);
            KeyHookRecord record{m.wparam, (m.lparam >> 16) & 0xFFu, flags};
            input_keyboard_hook(0, m.message, &record);
        }
    }
    if (m.window == GUI_WINDOW && GUI_CLASS_TYPE == 2)
        window_setup_proc(m.window, m.message, m.wparam, m.lparam);
    else
        window_main_proc(m.window, m.message, m.wparam, m.lparam);
    if (window_message_wanted(m.message)) window_queue_message(m.window, m.message, m.wparam, m.lparam);
}

} // namespace

void window_register_class(int32_t type) {
    // pump_one and window_gui_dib_create both read the type, so it is set before the bitmap is
    // made and messages are pumped.
    GUI_CLASS_TYPE = type;
}

int32_t window_create_gui() {
    window_register_class(0);
    // A borderless one-pixel focus window: it takes the keys while the show loads; the displays
    // open their own full-screen windows.
    GUI_WINDOW = os_window_create(GUI_WINDOW_TITLE, 0, 0, 1, 1, OSWIN_BORDERLESS);
    if (GUI_WINDOW) {
        os_window_set_title(GUI_WINDOW, GUI_WINDOW_TITLE);
        os_window_show(GUI_WINDOW, true);
        os_window_focus(GUI_WINDOW);
        LOG_TITLE_SINK = log_title;
    }
    return 0;
}

// Returns 0 on success. After a -1 from the bitmap step GUI_WINDOW still exists, and
// window_gui_windowed_start destroys it.
int32_t window_create_gui_windowed(uint8_t setup) {
    window_register_class(setup ? 2 : 1);
    GUI_WINDOW = os_window_create(GUI_WINDOW_TITLE, 0, -100, 1, 1, 0);
    if (!GUI_WINDOW) return -1;
    LOG_TITLE_SINK = log_title;
    if (GUI_WINDOWED) {
        GUI_CHILD = GUI_WINDOW;
        if (!window_gui_dib_create()) {
            os_message_box("Failed to start windowed GUI! Running full-screen..", GUI_WINDOW_TITLE);
            return -1;
        }
        log("> gui windowed <");
        GUI_CURSOR = 1;
    }
    os_window_set_title(GUI_WINDOW, GUI_WINDOW_TITLE);
    os_window_show(GUI_WINDOW, true);
    return 0;
}

// Returns 1 on success and 0 on failure, whereas the window_create functions use 0 for success.
// The ready flag drops first and rises last, so a failure on the way leaves it 0.
int32_t window_gui_dib_create() {
    GUI_DIB_READY = 0;
    FULL_REDRAW = 0;
    DIRTY_COUNT = 0;
    window_gui_dib_release();
    if (!GUI_CHILD) return 0;
    int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    if (GUI_CLASS_TYPE == 2) {
        // The setup screen's GUI draws on its whole surface whatever the frame size.
        w = std::max(w, gui_surface_width());
        h = std::max(h, GUI_SURFACE_HEIGHT);
    }
    size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (w <= 0 || h <= 0) return 0;
    GUI_DIB.bits = new (std::nothrow) uint32_t[count]();
    if (!GUI_DIB.bits) return 0;
    GUI_DIB.window_dc = GUI_CHILD;
    GUI_DIB.width = w;
    GUI_DIB.height = h;
    GUI_DIB_READY = 1;
    return 1;
}

// Also zeroes the shown size, which stays 0 until window_place_gui sets it again. Without a bitmap
// the delete does nothing.
void window_gui_dib_release() {
    delete[] GUI_DIB.bits;
    GUI_DIB = GuiDib{nullptr, nullptr, 0, 0, 0, 0};
    GUI_DIB_READY = 0;
}

void window_gui_windowed_start() {
    if (!GUI_WINDOWED) return;
    window_destroy_all(1);
    // The windowed start can fail with or without a window, hence the check below. The fallback
    // drops what is left, opens the full-screen focus window and turns GUI_WINDOWED off.
    if (window_create_gui_windowed(0) != 0) {
        if (GUI_WINDOW) os_window_destroy(GUI_WINDOW);
        GUI_WINDOW = GUI_CHILD = nullptr;
        window_gui_dib_release();
        window_create_gui();
        GUI_WINDOWED = 0;
    }
}

// For w = 800, extra_w = 16 and a desktop 1920 wide: cw = 784, outer_w = 1600 - 784 = 816 and x =
// (1920 - 816) / 2 = 552.
void window_place_rect(int32_t w, int32_t h, int32_t extra_w, int32_t extra_h, int32_t* x, int32_t* y,
                       int32_t* outer_w, int32_t* outer_h) {
    // The window set to the client size at first has a client area of (w - extra_w) x (h - extra_h);
    // 2 w - cw = w + extra_w makes the client area w x h.
    int32_t cw = w - extra_w, ch = h - extra_h;
    *outer_w = 2 * w - cw;
    *outer_h = 2 * h - ch;
    *x = (DESKTOP_WIDTH - *outer_w) / 2;
    *y = (DESKTOP_HEIGHT - *outer_h) / 2;
}

void window_place_gui(uint8_t setup) {
    if (!GUI_WINDOW) return;
    int32_t w = setup ? 384 : FRAME_WIDTH, h = setup ? 72 : FRAME_HEIGHT;
    if (!setup && GUI_LIVE_SURFACE.load()) {
        // The window shows the live control screen.
        w = gui_surface_width();
        h = GUI_SURFACE_HEIGHT;
    }
    os_window_set_topmost(GUI_WINDOW, !setup && config_has("gui_windowed_topmost"));
    os_window_raise(GUI_WINDOW);
    // window_place_rect centres on these two globals, so they are refreshed before the call.
    os_desktop_size(&DESKTOP_WIDTH, &DESKTOP_HEIGHT);
    int32_t extra_w = 0, extra_h = 0;
    os_window_frame_extra(GUI_WINDOW, &extra_w, &extra_h);
    int32_t x, y, ow, oh;
    window_place_rect(w, h, extra_w, extra_h, &x, &y, &ow, &oh);
    os_window_set_bounds(GUI_WINDOW, x, y, ow, oh);
    // Kept apart from the bitmap's own size: the setup window shows 384 x 72 whatever the bitmap
    // measures.
    GUI_DIB.shown_w = w;
    GUI_DIB.shown_h = h;
}

int32_t window_create_render() {
    RENDER_WINDOW =
        os_window_create(RENDER_WINDOW_TITLE, 0, 0, 1, 1, OSWIN_TOPMOST | OSWIN_BORDERLESS | OSWIN_HIDDEN);
    if (!RENDER_WINDOW) log("> windows < error CreateWindowEx");
    window_hide_render();
    return 0;
}

void window_hide_render() {
    if (!RENDER_WINDOW) return;
    os_window_set_title(RENDER_WINDOW, RENDER_WINDOW_TITLE);
    os_window_show(RENDER_WINDOW, false);
}

void window_destroy_all(uint8_t flag) {
    if (!GUI_WINDOW) return;
    // Cleared before LOG_LOCK is taken, so a log call that gets the lock afterwards finds no sink.
    LOG_TITLE_SINK = nullptr;
    {
        // The log calls its title sink under its lock: once we hold it, no call can still use the window.
        std::lock_guard<std::mutex> guard(LOG_LOCK);
    }
    // With flag 0 a ready bitmap is freed along with the window; otherwise the window is hidden
    // first and the bitmap's memory stays.
    if (!GUI_DIB_READY || flag) {
        os_window_show(GUI_WINDOW, false);
    } else {
        window_gui_dib_release();
    }
    os_window_destroy(GUI_WINDOW);
    GUI_WINDOW = nullptr;
    GUI_CHILD = nullptr;
    // A bitmap that was kept must not point at the destroyed window.
    GUI_DIB.window_dc = nullptr;
}

int32_t window_setup_proc(OsWindow*, uint32_t message, uint32_t wparam, uint32_t) {
    switch (message) {
    case OSMSG_MOVE: FULL_REDRAW = 1; return WINDOW_DEFAULT;
    case OSMSG_ERASEBKGND: FULL_REDRAW = 1; return 0;
    case OSMSG_SYSCOMMAND:
        if (wparam == OSCMD_CLOSE) {
            QUIT_STATE = 1;
            return 0;
        }
        return WINDOW_DEFAULT;
    default:
        if (message >= OSMSG_MOUSEMOVE && message <= OSMSG_MOUSEWHEEL) return 0;
        return WINDOW_DEFAULT;
    }
}

int32_t window_main_proc(OsWindow*, uint32_t message, uint32_t wparam, uint32_t) {
    // Until the engine runs, every message gets default handling, so a close request leaves
    // QUIT_STATE alone.
    if (!ENGINE_RUNNING.load()) return WINDOW_DEFAULT;
    switch (message) {
    case OSMSG_MOVE: FULL_REDRAW = 1; return WINDOW_DEFAULT;
    case OSMSG_ERASEBKGND: FULL_REDRAW = 1; return 0;
    case OSMSG_SYSCOMMAND:
        if (wparam == OSCMD_CLOSE) {
            QUIT_STATE = config_has("fastquit") ? 2 : 1;
            return 0;
        }
        return WINDOW_DEFAULT;
    // pump_one has already offered key presses and releases to the hook, so here they are only
    // answered as handled.
    case OSMSG_KEYDOWN:
    case OSMSG_KEYUP:
    case OSMSG_CHAR:
    case OSMSG_SYSKEYDOWN:
    case OSMSG_SYSKEYUP:
    case OSMSG_APPCOMMAND: return 0;
    default:
        if (message >= OSMSG_MOUSEMOVE && message <= OSMSG_MOUSEWHEEL) return 0;
        return WINDOW_DEFAULT;
    }
}

int32_t window_pump(OsWindow* window) {
    return os_window_pump(window, pump_one, nullptr);
}

} // namespace tv
