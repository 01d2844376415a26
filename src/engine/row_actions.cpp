/*
 * Exchanges fader 1's two rows or copies one over the other, keeping each row's module slot and
 * posteffect settings together. Both paths end by refreshing the posteffect panel.
 */
#include "engine/row_actions.h"

#include <cstring>

#include "base/mem.h"
#include "engine/module_host.h"
#include "mixer/mixer_hooks.h"

namespace tv {

namespace {
// Copies a row's module, its state and its posteffect settings onto the other row of fader 1.
void copy_slot(int32_t from, int32_t to) {
    // Must come before dst.module is overwritten, while the row still holds its old module.
    module_detach(to);
    LayerSlot& dst = LAYER_SLOTS[to];
    const LayerSlot& src = LAYER_SLOTS[from];
    dst.module = src.module;
    // An index outside the table is still copied to the row, but without state, as it has no table
    // entry to give a size.
    if (src.module >= 0 && src.module < MODULE_COUNT && dst.state_buf && src.state_buf) {
        int32_t size = MODULE_TABLE[src.module].state_size;
        if (size > MAX_STATE_SIZE) size = MAX_STATE_SIZE;
        if (size > 0) std::memcpy(dst.state_buf, src.state_buf, static_cast<size_t>(size));
    }
    mixer_pfx_copy_settings(from, to);
    ModuleCall call{};
    call.layer = static_cast<uint8_t>(from);
    module_send(from, MODCMD_REATTACH, &call);
    mixer_pfx_panel_refresh();
}
} // namespace

void mixer_swap_slots() {
    ModuleCall call{};
    call.layer = 0;
    // Sent before the slots are exchanged, so row 0 still holds its original module.
    module_send(0, MODCMD_SWAP_AB, &call);
    mem_swap(&LAYER_SLOTS[0], &LAYER_SLOTS[1]);
    ModuleCall pfx{};
    module_send_pfx(0, MODCMD_SWAP_AB, &pfx);
    mem_swap(&PFX_CHANNEL[0], &PFX_CHANNEL[1]);
    mixer_pfx_panel_refresh();
}

void mixer_copy_slot_1_to_0() {
    copy_slot(1, 0);
}
void mixer_copy_slot_0_to_1() {
    copy_slot(0, 1);
}

} // namespace tv
