// The GUI's start, its drawing each turn and its input entries: the setup loop calls gui_init
// once and gui_draw every turn; the key processing and the pointer poll hand their events to the
// entries below, which fill the GUI pointer block and route the event (gui_input).
#pragma once

#include <cstdint>

namespace tv {

extern uint8_t GUI_SETUP_SCREEN;   // the GUI shows the setup screen
extern int32_t GUI_PREVIEW_OFFSET; // the main preview's column offset, in 160-pixel steps

// Starts the GUI on a surface of gui_surface_width() x GUI_SURFACE_HEIGHT pixels and builds the
// setup screen.
void gui_init(uint8_t setup);
// The same start without the setup screen: the surface, the cells, the patterns, the pointer and the
// clip, and no panel registered.
void gui_start();
// Draws into the surface (at least gui_surface_width() x GUI_SURFACE_HEIGHT pixels, pitch in bytes):
// the changed cells, then every registered visible panel.
void gui_draw(uint32_t* pixels, int32_t pitch);
// Marks the keyboard as taken by the GUI for this turn.
void gui_keyboard_taken();
// Releases what gui_init built.
void gui_shutdown();

// Input entries: a typed character (mode 4), a key with the modifier bytes (mode 1 on a press),
// the pointer (mode 0) and an application command (mode 3).
void gui_char(uint8_t ch);
void gui_key(uint8_t press, uint8_t key, uint8_t scan, uint8_t ctrl, uint8_t alt, uint8_t shift);
void gui_pointer(int32_t x, int32_t y, uint8_t button, uint8_t button2, uint8_t press, uint8_t press2,
                 int32_t wheel, uint8_t wheel_button);
void gui_app_command(int32_t word);
// GUI state the key processing reads.
uint8_t gui_widget_holds_input();
uint8_t gui_text_entry();
int32_t gui_preview_offset();

} // namespace tv
