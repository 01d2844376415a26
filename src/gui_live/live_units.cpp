#include "gui_live/live_screen.h"

namespace tv {

void live_info_build() {
    // The information panel has no place on the 1024 x 768 surface beside the mixer area and the editor;
    // its record stays an empty panel.
    panel_init(&LIVE_INFO, "LIVE INFO", LIVE_INFO_X, LIVE_INFO_Y, 19, 6);
}

void live_units_release() {
    live_status_release();
}

} // namespace tv
