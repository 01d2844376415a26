// The GUI drawing layer: one GUI context (the surface the GUI draws into, its clip and the pointer
// block), and the pixel primitives that widgets, panels and painters use. Every primitive keeps to
// the surface and reports the rectangle it touched while dirty reporting is on. Coordinates are
// surface pixels unless cells are named; colours are three bytes red, green, blue.
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

struct WidgetNode;

struct GuiContext {
    uint32_t* target; // top-left pixel of the surface (valid during and after gui_draw)
    int32_t pitch;    // bytes per surface row
    int32_t width, height;
    int32_t clip_x0, clip_y0, clip_x1, clip_y1; // inclusive clip rectangle of the blits
    uint8_t dirty_reporting;
    int32_t cursor_x, cursor_y; // pointer position on the surface
};
extern GuiContext GUI;

// Current widget origin x, y and current panel width, height, in cells.
struct GuiOrigin {
    int32_t x, y, w, h;
};
extern GuiOrigin GUI_ORIGIN;

enum GuiInputMode : int32_t { GUI_IN_POINTER = 0, GUI_IN_KEY = 1, GUI_IN_COMMAND = 3, GUI_IN_CHAR = 4 };

// The GUI pointer block: one input event as the key processing and the pointer poll hand it over.
// x and y are surface pixels, made relative to the widget being dispatched.
struct GuiMouse {
    int32_t mode; // GuiInputMode
    int32_t x, y;
    int32_t left, right;                 // held
    int32_t left_pressed, right_pressed; // went down with this event
    int32_t wheel;                       // notches, positive up
    int32_t middle;
    uint8_t key;   // key character (mode 1) or typed character (mode 4)
    uint8_t scan;  // scan byte of the key
    uint16_t word; // application command (mode 3)
    uint8_t ctrl, alt, shift;
};
extern GuiMouse GUI_MOUSE;

// A widget holds the pointer: from then on it alone receives input. latched: the holder was recorded
// during this dispatch; node: a copy of the holder's node with its position in surface pixels.
struct GuiCaptureNode {
    int32_t kind;
    int32_t x, y;
    uint8_t visible;
    void* record;
};
struct GuiCapture {
    uint8_t held;
    uint8_t latched;
    GuiCaptureNode node;
};
extern GuiCapture GUI_CAPTURE;

// Updates during which a widget keeps redrawing after its value changed.
extern int32_t GUI_REDRAW_FRAMES;

constexpr int32_t GUI_PATTERN_COUNT = 16;

// Origin 0, 0; panel size 128 x 96 cells.
void gui_layout_default();
void gui_set_cursor(int32_t x, int32_t y);
// 1 when the pointer (relative to the current widget) lies in the inclusive rectangle.
int32_t gui_mouse_in_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Formats up to 1024 characters and prints them at the origin plus (cell x, cell y).
void gui_print(int32_t cx, int32_t cy, const char* format, ...) __attribute__((format(printf, 3, 4)));
void gui_set_text_pos(int32_t cx, int32_t cy);

void gui_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* rgb);
void gui_dotted_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t step, const uint8_t* rgb);
void gui_rect(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb);
void gui_dotted_rect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t step, const uint8_t* rgb);
// All or nothing: drawn only when the rectangle lies strictly inside the surface.
void gui_fill_rect(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb);

// Picture blits; a w or h of -1 takes the picture's width or height (not for gui_blit8_key).
void gui_blit(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx, int32_t sy);
void gui_blit_key(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx, int32_t sy,
                  uint32_t key);
void gui_blit8(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx, int32_t sy);
void gui_blit8_tint(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx, int32_t sy,
                    const uint8_t* rgb);
void gui_blit8_recolour(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx,
                        int32_t sy, uint8_t transparent, uint8_t index, const uint8_t* rgb);
void gui_blit8_key(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx, int32_t sy,
                   uint8_t transparent);
// The whole picture at the origin plus (cell x, cell y): 32-bit with gui_blit, 8-bit with gui_blit8.
void gui_draw_picture(int32_t cx, int32_t cy, const Picture* pic);
void gui_picture_free(Picture* pic);

// Fills with pattern p of the pattern bank, the tile anchored to the surface; 0 pixels are
// transparent.
void gui_fill_pattern(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pattern);
// A patterned frame 4 pixels wide.
void gui_pattern_frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pattern);
// The bank: 16 patterns of 16 x 16 pixels side by side, built at gui_init.
extern Picture GUI_PATTERNS;
void gui_patterns_build();

// Reports a changed rectangle (clipped to the surface) while dirty reporting is on.
void gui_report(int32_t x, int32_t y, int32_t w, int32_t h);

// The module panel background: 374 x 187 pixels at (x + 1, y - 4) in the panel's colour.
void panel_paint_background(int32_t x, int32_t y, const uint8_t* rgb);

} // namespace tv
