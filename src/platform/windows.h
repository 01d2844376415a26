// The show's windows: the GUI window (a full-screen focus window, or a captioned window showing the
// windowed GUI's bitmap), the hidden render window that the display devices use, their window
// procedures, and the pump that takes each window's messages from the os layer.
#pragma once

#include <atomic>
#include <cstdint>

#include "os/window.h"

namespace tv {

extern const char* const GUI_WINDOW_TITLE;    // "QUELB - ZU K LORA + MORVAX"
extern const char* const RENDER_WINDOW_TITLE; // "(QUELB)render"

extern OsWindow* GUI_WINDOW;
extern OsWindow* GUI_CHILD; // the client area that shows the bitmap (the GUI window itself here)
extern OsWindow* RENDER_WINDOW;

// The windowed GUI's 32-bit top-down bitmap and the window it is shown in: FRAME_WIDTH x FRAME_HEIGHT,
// and for the setup screen at least the GUI surface's size (rows width pixels apart).
struct GuiDib {
    uint32_t* bits;
    OsWindow* window_dc;
    int32_t width, height;
    int32_t shown_w, shown_h; // the part its window shows (the client size once placed; 0 until then)
};
extern GuiDib GUI_DIB;
extern uint8_t GUI_DIB_READY;
extern std::atomic<uint8_t> FULL_REDRAW;
extern uint8_t GUI_CURSOR; // the arrow cursor is used in the windowed GUI

// What a window procedure answers: a result, or "default handling".
constexpr int32_t WINDOW_DEFAULT = -1;

void window_register_class(int32_t type);
int32_t window_create_gui();
int32_t window_create_gui_windowed(uint8_t setup);
int32_t window_gui_dib_create();
void window_gui_windowed_start();
void window_place_gui(uint8_t setup);
// Placement arithmetic: outer size from the client size and the frame's extra size, centred on the desktop.
void window_place_rect(int32_t w, int32_t h, int32_t extra_w, int32_t extra_h, int32_t* x, int32_t* y,
                       int32_t* outer_w, int32_t* outer_h);
int32_t window_create_render();
void window_hide_render();
void window_destroy_all(uint8_t flag);
int32_t window_main_proc(OsWindow* window, uint32_t message, uint32_t wparam, uint32_t lparam);
int32_t window_setup_proc(OsWindow* window, uint32_t message, uint32_t wparam, uint32_t lparam);

// Takes the window's pending messages from the os layer: keys go to the keyboard hook at once,
// every message goes through the window's procedure, and focus, pointer and wheel messages are
// queued for window_replay_messages. Returns the number of messages taken.
int32_t window_pump(OsWindow* window);

// Releases the windowed GUI's bitmap.
void window_gui_dib_release();

} // namespace tv
