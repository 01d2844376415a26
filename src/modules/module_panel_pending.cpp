/*
 * Logs a notice once per flag; the atomic exchange lets just one of several concurrent callers see
 * false.
 */
#include "modules/module_panel_pending.h"

#include "base/log.h"

namespace tv {

void module_panel_pending(std::atomic<bool>* told, const char* name) {
    if (!told->exchange(true)) log("> %s < the panel is not built yet", name);
}

} // namespace tv
