#include "modules/module_panel.h"

#include "base/log.h"

namespace tv {

void module_panel_not_built(std::atomic<bool>* told, const char* module) {
    if (!told->exchange(true)) log("> %s < the panel is not built yet", module);
}

} // namespace tv
