// Stand-ins for the GUI until it is built: nothing is drawn and no input is taken; each logs once
// that it is not built yet.
#pragma once

#include <cstdint>

namespace tv {

extern uint8_t GUI_SETUP_SCREEN; // the GUI shows the setup screen

void gui_init(uint8_t mode);
// Draws the GUI into a frame-sized bitmap with the given pitch in bytes.
void gui_draw(uint32_t* pixels, int32_t pitch);
// Marks the keyboard as taken by the GUI for this turn.
void gui_keyboard_taken();

} // namespace tv
