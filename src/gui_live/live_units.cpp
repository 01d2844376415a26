/*
 * Joins the status, information and page 1 releases in one call.
 */
#include "gui_live/live_page1.h"
#include "gui_live/live_screen.h"

namespace tv {

void live_units_release() {
    live_status_release();
    live_info_release();
    live_page1_release();
}

} // namespace tv
