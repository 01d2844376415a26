// The module host: loads the configured modules, starts the posteffects, sends commands to a row's
// module and to a channel's posteffects, attaches and detaches modules, copies state between a module
// and a row, and releases everything at shutdown. Rendering a channel is in engine/module_render.h.
#pragma once

#include <cstdint>
#include <string>

#include "modules/module_table.h"
#include "posteffects/pfx_settings.h"

namespace tv {

extern int32_t MAX_STATE_SIZE;     // largest state size any module reported at initialisation
extern uint8_t TOOL_COUNT;         // tools initialised successfully
extern int32_t OVERCONTROL_MODULE; // module named by "source_%s_overcontrol", 0 = none

// The posteffects' working copy, as their dispatch reports it at start-up.
extern void* MODULE_PFX_EDIT;
extern int32_t MODULE_PFX_EDIT_SIZE;

// The posteffects dispatch the host sends to (the posteffects' own; tests install theirs).
extern ModuleDispatch MODULE_PFX_DISPATCH;

// The configuration line that loads the module ("source_<name>" or "tool_<name>"); empty for neither.
std::string module_config_key(const ModuleEntry& e);
void module_load_all();
void module_pfx_init();

// Sends a command to the row's module; -1 when the row is empty, else 0. An unload answered to the
// render or after-posteffects command empties the row only at module_finish_unloads; any other
// unload detaches at once.
int32_t module_send(int32_t row, uint8_t command, ModuleCall* call);
void module_send_pfx(int32_t channel, uint8_t command, ModuleCall* call);
// Sends a command to the overcontrol module, when one is set: on no row, with the module's own state
// record as its state. -1 when none is set, else 0.
int32_t module_send_overcontrol(uint8_t command, ModuleCall* call);

void module_attach(int32_t row);
void module_detach(int32_t row);
// Detaches the rows whose module asked to be unloaded while rendering. The frame loop calls it on the
// engine thread after the channels rendered, before the next ticks.
void module_finish_unloads();
// The row holds a module that renders (not empty and not waiting to be unloaded).
bool module_row_active(int32_t row);

void module_layer_save(int32_t row);
void module_layer_restore(int32_t row);
void module_pfx_to_edit(int32_t channel);
void module_pfx_from_edit(int32_t channel);

void module_shutdown_all();

void core_nop();
void core_nop(ModuleCall* call);
void module_parse_ignore(ModuleCall* call);
void core_swap_ints(int32_t* a, int32_t* b);

// Back to the start-up state: table, rows, counters, the posteffects dispatch, the published spectrum
// band; releases the rows' state copies and the posteffect records (tests).
void module_host_reset();

} // namespace tv
