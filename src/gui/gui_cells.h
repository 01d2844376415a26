// The character-cell screen: a grid of 8 x 8-pixel cells over the GUI surface. Printing sets only
// the cells' wanted glyph and colour; once a frame the renderer repaints the cells that changed
// (each for GUI_REDRAW_FRAMES frames). Texts carry inline markup:
//   #hh#  colour byte (low nibble foreground, high nibble background), "##" a literal '#'
//   ~n~   one cell with glyph n, "~~" a literal '~'
//   ^+ ^-  force / stop forcing repaints    ^0 ^1  transparent / opaque background
//   ^O ^o  digit mode on / off (digits print glyphs 0 to 9)    ^^ a literal '^'
// The screen also draws the blinking text cursor and keeps 256 bordered glyph masks for modules.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "gfx/picture.h"

namespace tv {

constexpr int32_t GUI_TEXT_MAX = 1024; // a formatted text, its end included
constexpr int32_t GUI_FONT_BYTES = 2048;
extern const char* const GUI_FONT_NAME; // "tarvelin\gui\guidev4.fnt"

struct GuiTextCursor {
    int32_t x, y;
    int32_t prev_x, prev_y;
    int32_t state; // 0 not drawn, 1 drawn, 2 to be erased
    int32_t enabled;
};

struct CellScreen {
    uint8_t font[GUI_FONT_BYTES]; // glyph g at byte 8 g, one byte a row from the top, bit 7 leftmost
    int32_t cols, rows, count;
    uint8_t* want_char;
    uint8_t* want_colour;
    uint8_t* shown_char;
    uint8_t* shown_colour;
    uint8_t* attr; // bits 0-6 repaint count, bit 7 transparent background
    uint32_t fg[16];
    uint32_t bg[16];
    Picture masks[256]; // 10 x 10: the glyph at (1, 1) as 255, its border as 1
    GuiTextCursor cursor;
};
extern CellScreen CELLS;

// Loads the font, sizes the grid for width x height pixels, fills the planes, builds the masks.
void gui_cells_init(int32_t width, int32_t height);
// Releases the planes and the masks.
void gui_cells_release();
void gui_cells_print(int32_t cx, int32_t cy, const char* format, ...) __attribute__((format(printf, 3, 4)));
void gui_cells_vprint(int32_t cx, int32_t cy, const char* format, va_list args);
// Prints an already formatted text (markup is read, nothing is formatted).
void gui_cells_put(int32_t cx, int32_t cy, const char* text);
void gui_cells_fill(int32_t cx, int32_t cy, int32_t w, int32_t h, uint8_t ch, uint8_t colour);
void gui_cells_clear(int32_t cx, int32_t cy, int32_t w, int32_t h);
void gui_cells_mark_dirty(int32_t cx, int32_t cy, int32_t w, int32_t h);
void gui_cells_render(uint32_t* target, int32_t pitch);
void gui_cells_set_fg(int32_t index, uint32_t rgb);
void gui_cells_set_bg(int32_t index, uint32_t rgb);

int32_t gui_text_width(const char* text);
void gui_text_upper(char* text);

void gui_text_cursor_pos(int32_t cx, int32_t cy);
void gui_text_cursor_show();
int32_t gui_text_cursor_hide();

} // namespace tv
