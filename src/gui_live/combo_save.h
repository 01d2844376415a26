// Combo save: the SAVE button of the control screen's combo area stores the edited channel's
// posteffect settings in the next free combo slot, with an icon grabbed from the mix frame, and writes
// the combo to a file of its own with its icon picture; the combo page chooser's two callbacks.
#pragma once

#include <cstdint>

namespace tv {

constexpr int32_t COMBO_NAME_INPUT = 13; // characters of the name field
constexpr int32_t COMBO_DESC_INPUT = 39; // characters of the description field
constexpr int32_t COMBO_NONE_SELECTED = -11;
constexpr int32_t COMBO_GRID_WIDTH = 352;
constexpr int32_t COMBO_GRID_HEIGHT = 320;

// The texts of the combo area's name and description inputs.
extern char COMBO_PENDING_NAME[COMBO_NAME_INPUT + 1];
extern char COMBO_PENDING_DESC[COMBO_DESC_INPUT + 1];
// The combo selected within the page shown (COMBO_NONE_SELECTED for none), the combo grid's redraw
// countdown and its two redraw flags, and the grid area's origin in cells.
extern int32_t COMBO_SELECTED;
extern int32_t COMBO_GRID_COUNTDOWN;
extern uint8_t COMBO_GRID_REDRAW[2];
extern int32_t COMBO_GRID_ORIGIN_X, COMBO_GRID_ORIGIN_Y;

// Stores the pending combo: 1 when saved, 0 when no name is pending or every slot is taken.
int32_t combo_save();
// Writes the combo file and the icon file of a slot: 0, or -1 when the combo file cannot be created.
int32_t combo_write(int32_t slot);
// The combo page shown for the edited channel, and showing one (0..8).
int32_t combo_page_get();
void combo_page_set(int32_t page);

} // namespace tv
