// The command handling the five timed shows share: each show names its timing, its state template and
// the parts that are its own, and its dispatch hands every command to vshow_dispatch.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gui/panel.h"
#include "gui/widgets.h"
#include "modules/module_lines.h"
#include "modules/presentation/vshow/vshow_timing.h"

namespace tv {

// A show's panel, "BLACK": the module-panel background and the show's own widgets, if any.
struct VShowPanel {
    Panel panel;
    CustomWidget background;
    void (*widgets)(Panel* panel); // adds the show's widgets over its template; null: none
};

struct VShowModule {
    const char* name;
    ShowKind kind;
    void* state; // the template; every show's state begins with its cycle start (i32)
    int32_t state_size;
    void (*init)();                                    // command 0: pictures and tables
    void (*release)();                                 // command 9: what init took
    void (*reset)();                                   // command 1: the show's own defaults
    void (*render)(ModuleCall* call, const void* row); // command 4, with a frame
    void (*save)(ModuleCall* call, const void* row);   // command 5
    void (*parse)(ModuleCall* call, const ModuleLine& line, void* row); // command 6
    VShowPanel* panel;
};

// Reset: start := SHOW_TIME_MS, the show's defaults, the defines, the cycle. Tick: whole cycles.
// Release: also the timing's defaults and an empty template. Panel: the show's panel.
void vshow_dispatch(const VShowModule& m, uint8_t command, ModuleCall* call);

// Reads the parser's values 0..255 (a value that is no number answered in the call).
int32_t vshow_value(ModuleCall* call, const ModuleLine& line);

} // namespace tv
