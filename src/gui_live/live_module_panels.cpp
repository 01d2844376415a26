#include "gui_live/live_module_panels.h"

#include "base/module_call.h"
#include "gui/panel.h"
#include "modules/module_table.h"

namespace tv {

void live_module_panels_build() {
    for (int32_t m = 0; m < MODULE_COUNT; ++m) {
        ModuleEntry& e = MODULE_TABLE[m];
        if (!e.dispatch || e.load_state != MODSTATE_LOADED) continue;
        ModuleCall call{};
        call.name = e.name;
        e.dispatch(MODCMD_BUILD_PANEL, &call);
        // A module without a panel answers with none; the menu then shows its "no panel" place.
        e.panel = call.panel;
    }
}

void live_module_panels_release() {
    for (int32_t m = 0; m < MODULE_COUNT; ++m) {
        ModuleEntry& e = MODULE_TABLE[m];
        if (!e.panel) continue;
        panel_release(e.panel);
        e.panel = nullptr;
    }
}

} // namespace tv
