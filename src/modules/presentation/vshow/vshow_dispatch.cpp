/*
 * Runs one command of a timed show: the switch calls the show's own function from its VShowModule
 * and adds the shared work around it, such as stamping the cycle start and updating the phase
 * timing. Commands that work on a row do nothing when the call brings none. After the switch the
 * call is given the show's template state and its size, whatever the command was.
 */
#include "modules/presentation/vshow/vshow_dispatch.h"

#include <cstring>

#include "base/fields.h"
#include "base/show_time.h"
#include "modules/module_panel.h"

namespace tv {

void vshow_dispatch(const VShowModule& m, uint8_t command, ModuleCall* call) {
    void* row = call->layer_state;
    const int32_t now = SHOW_TIME_MS.load(std::memory_order_relaxed);
    switch (command) {
    case MODCMD_INIT: m.init(); break;
    case MODCMD_RESET:
        // The template is untyped here, so the start is copied in as its first four bytes.
        std::memcpy(m.state, &now, sizeof now);
        m.reset();
        show_timing_reset(m.kind);
        break;
    case MODCMD_TICK:
        if (row) show_timing_tick(SHOW_TIMING[m.kind], static_cast<int32_t*>(row), now);
        break;
    case MODCMD_RENDER:
        if (row && call->frame && *call->frame) m.render(call, row);
        break;
    case MODCMD_SAVE:
        if (row) m.save(call, row);
        break;
    case MODCMD_PARSE:
        if (row) m.parse(call, module_line_split(call), row);
        break;
    case MODCMD_RELEASE:
        m.release();
        show_timing_defaults(m.kind);
        std::memset(m.state, 0, static_cast<size_t>(m.state_size));
        break;
    case MODCMD_BUILD_PANEL:
        module_panel_begin(&m.panel->panel, "BLACK", &m.panel->background);
        if (m.panel->widgets) m.panel->widgets(&m.panel->panel);
        module_panel_finish(&m.panel->panel, call);
        break;
    default: break;
    }
    call->state = m.state;
    call->state_size = m.state_size;
}

int32_t vshow_value(ModuleCall* call, const ModuleLine& line) {
    return module_line_clamped(call, line.value, 0, 255);
}

} // namespace tv
