/*
 * Holds GUI flags shared between layers; a fader snap leaves fader 3's entry alone.
 */
#include "gui/gui_flags.h"

namespace tv {

uint8_t RENDER_ALL = 0;
int32_t GUI_FADER_MAP_SHOWN[3] = {-1, -1, -1};

void gui_fader_snap_marks() {
    GUI_FADER_MAP_SHOWN[0] = GUI_FADER_MAP_SHOWN[1] = 1;
}

} // namespace tv
