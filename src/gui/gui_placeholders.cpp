/*
 * Provides an empty GUI whose init and draw share one flag, so only the first call to either of
 * them logs.
 */
#include "gui/gui_placeholders.h"

#include <atomic>

#include "base/log.h"

namespace tv {

uint8_t GUI_SETUP_SCREEN = 0;

namespace {
std::atomic<bool> TOLD{false};
void not_built() {
    if (!TOLD.exchange(true)) log("> gui < the GUI is not built yet: the setup screen stays empty");
}
} // namespace

void gui_init(uint8_t) {
    not_built();
}
void gui_draw(uint32_t*, int32_t) {
    not_built();
}
void gui_keyboard_taken() {}

} // namespace tv
