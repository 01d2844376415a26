/*
 * Drives the modules and posteffects by sending commands with a ModuleCall through their dispatch
 * functions and reading the answers they leave in it. module_load_all has to come before rows are
 * attached, because it finds the largest state size and gives every row a state_buf of that size.
 * A module has one state record of its own, while each row keeps a copy that save and restore
 * exchange with it. An unload requested during rendering is only marked in UNLOAD_PENDING, which
 * makes the row count as empty until module_finish_unloads detaches it.
 */
#include "engine/module_host.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "base/config.h"
#include "base/fields.h"
#include "base/log.h"
#include "base/mem.h"
#include "gfx/row_table.h"
#include "modules/fft_band.h"
#include "platform/input_context.h"
#include "posteffects/pfx_combos.h"
#include "posteffects/pfx_dispatch.h"

namespace tv {

int32_t MAX_STATE_SIZE = 0;
uint8_t TOOL_COUNT = 0;
int32_t OVERCONTROL_MODULE = 0;
void* MODULE_PFX_EDIT = nullptr;
int32_t MODULE_PFX_EDIT_SIZE = 0;
ModuleDispatch MODULE_PFX_DISPATCH = pfx_dispatch;

namespace {
// Bytes usable in each channel's record; 0 when there is no record, which turns the copies to and
// from it into no-ops.
int32_t PFX_CHANNEL_SIZE[PFX_CHANNELS] = {};

// Rows whose module asked to be unloaded while it rendered; they count as empty until the engine
// thread detaches them.
std::atomic<uint8_t> UNLOAD_PENDING[LAYER_COUNT] = {};

bool row_valid(int32_t row) {
    return row >= 0 && row < LAYER_COUNT;
}

bool channel_valid(int32_t channel) {
    return channel >= 0 && channel < PFX_CHANNELS;
}

// The table row of the row's module, or null when the row names none.
ModuleEntry* row_entry(int32_t row) {
    if (!row_valid(row)) return nullptr;
    int32_t m = LAYER_SLOTS[row].module;
    if (m < 0 || m >= MODULE_COUNT || !MODULE_TABLE[m].dispatch) return nullptr;
    return &MODULE_TABLE[m];
}

// A zeroed heap block for a row's state copy or a channel's posteffect record (not counted in
// MEM_TOTAL, lives until the process ends).
uint8_t* host_block_alloc(int32_t size, const char* what) {
    // Rounds up to a multiple of 32, so 33 becomes 64. Zero and negative sizes still get a 32-byte
    // block, so null means only that memory ran out. Blocks are released with std::free.
    size_t rounded = (static_cast<size_t>(size > 0 ? size : 0) + 31) & ~size_t{31};
    if (rounded == 0) rounded = 32;
    void* block = nullptr;
    if (posix_memalign(&block, 32, rounded) != 0) {
        log("ERROR (module_host) >> no memory for %s [size:%d]", what, size);
        return nullptr;
    }
    std::memset(block, 0, rounded);
    return static_cast<uint8_t*>(block);
}

// Copies a state record, never more than a row's state copy holds.
void state_copy(void* dest, const void* src, int32_t size) {
    if (!dest || !src || size <= 0) return;
    // module_attach passes the size answered to MODCMD_RESET, which can differ from the one
    // reported at initialisation that sized the buffers.
    if (size > MAX_STATE_SIZE) {
        log("WARNING (module_host) >> state of %d bytes cut to %d", size, MAX_STATE_SIZE);
        size = MAX_STATE_SIZE;
    }
    if (size > 0) std::memcpy(dest, src, static_cast<size_t>(size));
}

void pfx_records_free() {
    for (int c = 0; c < PFX_CHANNELS; ++c) {
        // Pointer and size are cleared together, so a repeated call only frees null and later
        // copies find nothing to do.
        std::free(PFX_CHANNEL[c]);
        PFX_CHANNEL[c] = nullptr;
        PFX_CHANNEL_SIZE[c] = 0;
    }
}

void pfx_record_fill(int c, const ModuleCall& call) {
    if (!PFX_CHANNEL[c] || !call.state) return;
    int32_t n = call.state_size < PFX_CHANNEL_SIZE[c] ? call.state_size : PFX_CHANNEL_SIZE[c];
    if (n > 0) std::memcpy(PFX_CHANNEL[c], call.state, static_cast<size_t>(n));
}

void loading_yield() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
} // namespace

bool module_row_active(int32_t row) {
    // row_entry comes first because it rejects rows outside the table before UNLOAD_PENDING is
    // indexed.
    return row_entry(row) != nullptr && UNLOAD_PENDING[row].load() == 0;
}

std::string module_config_key(const ModuleEntry& e) {
    return (e.kind & MODKIND_SOURCE) ? std::string("source_") + e.name
           : (e.kind & MODKIND_TOOL) ? std::string("tool_") + e.name
                                     : std::string();
}

void module_load_all() {
    const bool sources_off = config_has("sources_off") != 0;
    for (int32_t i = 0; MODULE_TABLE[i].dispatch; ++i) {
        ModuleEntry& e = MODULE_TABLE[i];
        const bool source = (e.kind & MODKIND_SOURCE) != 0;
        const std::string key = module_config_key(e);
        bool configured = !key.empty() && config_has(key.c_str());
        // sources_off holds back configured tools as well as sources; entries in the ALWAYS state
        // are initialised regardless.
        if (!((!sources_off && configured) || e.load_state == MODSTATE_ALWAYS)) continue;
        const char* kind_word = source ? "SOURCE" : "TOOL";
        if (e.load_state == MODSTATE_OFF) {
            log("%s > %s < loading", kind_word, e.name);
            e.load_state = MODSTATE_LOADED;
        } else if (e.load_state == MODSTATE_ALWAYS) {
            e.load_state = MODSTATE_OFF; // initialised, but outside the loaded set
        }

        ModuleCall call{};
        call.name = e.name;
        call.init_error = 0;
        call.has_panel = 0;
        int64_t before = MEM_TOTAL.load();
        e.dispatch(MODCMD_INIT, &call);
        // Growth of MEM_TOTAL across the initialisation, rounded down to whole megabytes: 32.9
        // counts as 32 and is not logged, 33 is.
        int64_t megabytes = (MEM_TOTAL.load() - before) / 1048576;
        if (e.load_state == MODSTATE_LOADED && megabytes > 32)
            log("%s > %s < use %d MB", kind_word, e.name, static_cast<int>(megabytes));

        if (call.state_size > MAX_STATE_SIZE) MAX_STATE_SIZE = call.state_size;
        if (call.init_error == 0) {
            e.state = call.state;
            e.state_size = call.state_size;
            if (e.kind & MODKIND_TOOL) {
                if (call.has_panel) e.kind |= MODKIND_HAS_PANEL;
                ++TOOL_COUNT;
            }
            std::string overcontrol = std::string("source_") + e.name + "_overcontrol";
            // When several modules have such a line, the last one in table order wins.
            if (config_has(overcontrol.c_str())) OVERCONTROL_MODULE = i;
        } else {
            e.load_state = MODSTATE_OFF;
            logf("source > %s < skipping due to error", e.name);
        }
        loading_yield();
    }

    // A separate pass, so pictures are collected only after every module has been through its
    // initialisation.
    for (int32_t i = 0; MODULE_TABLE[i].dispatch; ++i) {
        ModuleEntry& e = MODULE_TABLE[i];
        if (e.load_state != MODSTATE_LOADED) continue;
        ModuleCall call{};
        call.name = e.name;
        e.dispatch(MODCMD_COLLECT_PICTURES, &call);
    }

    // Only now is MAX_STATE_SIZE final, so each copy can hold the state of whichever loaded module
    // the row gets. Freeing the old block first lets loading run again.
    for (LayerSlot& slot : LAYER_SLOTS) {
        std::free(slot.state_buf);
        slot.state_buf = host_block_alloc(MAX_STATE_SIZE, "a row state copy");
    }
}

void module_pfx_init() {
    log("> posteffects < init");
    ModuleCall call{};
    MODULE_PFX_DISPATCH(MODCMD_INIT, &call);
    pfx_records_free();
    for (int c = 0; c < PFX_CHANNELS; ++c) {
        call.layer = static_cast<uint8_t>(c);
        // The reset comes before the allocation because its answer supplies both the record's size
        // and the default settings copied into it.
        MODULE_PFX_DISPATCH(MODCMD_RESET, &call);
        PFX_CHANNEL[c] =
            reinterpret_cast<PfxSettings*>(host_block_alloc(call.state_size, "posteffect settings"));
        PFX_CHANNEL_SIZE[c] = PFX_CHANNEL[c] && call.state_size > 0 ? call.state_size : 0;
        pfx_record_fill(c, call);
    }
    // The call still holds the answer to the last channel's reset, and that state becomes the
    // working copy.
    MODULE_PFX_EDIT = call.state;
    MODULE_PFX_EDIT_SIZE = call.state_size;

    log(". loading combos");
    // The combo files run through channel 0's record, which must be a whole settings record.
    if (PFX_CHANNEL_SIZE[0] >= static_cast<int32_t>(sizeof(PfxSettings))) combo_load_all();

    // The combos were fed through channel 0; it starts from the defaults again.
    call.layer = 0;
    MODULE_PFX_DISPATCH(MODCMD_RESET, &call);
    pfx_record_fill(0, call);

    log("> 3dsystem < init");
    gfx_build_row_table();
}

int32_t module_send(int32_t row, uint8_t command, ModuleCall* call) {
    // Cleared even for an empty row, so a caller reusing one call for several commands never sees
    // an earlier answer.
    call->unload = 0;
    call->flag = 0;
    if (!module_row_active(row)) return -1;
    // Channel rows select the context three above their number, so row 2 uses context 5; rows
    // beyond the channels leave the current context as it is.
    if (row < PFX_CHANNELS) mixer_select_context(row + 3);
    LayerSlot& slot = LAYER_SLOTS[row];
    call->layer = static_cast<uint8_t>(row);
    call->layer_state = slot.state_buf;
    MODULE_TABLE[slot.module].dispatch(command, call);
    if (call->unload) {
        call->unload = 0;
        if (command == MODCMD_RENDER || command == MODCMD_AFTER_FX) {
            // A render runs on the thread rendering the channel: the row changes on the engine thread.
            UNLOAD_PENDING[row].store(1);
        } else if (command != MODCMD_DETACH) {
            // MODCMD_DETACH is excluded above because module_detach sends it through this
            // function, and a module answering it with an unload would recurse without end.
            module_detach(row);
        }
    }
    if (call->flag) slot.flag = 1;
    return 0;
}

void module_send_pfx(int32_t channel, uint8_t command, ModuleCall* call) {
    if (!channel_valid(channel)) return;
    call->layer = static_cast<uint8_t>(channel);
    mixer_select_context(channel + 3);
    call->layer_state = PFX_CHANNEL[channel];
    MODULE_PFX_DISPATCH(command, call);
    // The posteffects' answer is kept in the slot, where it outlives the caller's call record.
    LAYER_SLOTS[channel].pfx_status = call->pfx_status;
}

int32_t module_send_overcontrol(uint8_t command, ModuleCall* call) {
    const int32_t m = OVERCONTROL_MODULE;
    if (m <= 0 || m >= MODULE_COUNT || !MODULE_TABLE[m].dispatch) return -1;
    call->layer_state = MODULE_TABLE[m].state;
    MODULE_TABLE[m].dispatch(command, call);
    return 0;
}

void module_attach(int32_t row) {
    ModuleEntry* e = row_entry(row);
    if (!e) return;
    // A mark left by the previous module would keep the newly attached one from receiving
    // commands.
    UNLOAD_PENDING[row].store(0);
    if (row < PFX_CHANNELS) mixer_select_context(row + 3);
    LayerSlot& slot = LAYER_SLOTS[row];
    ModuleCall call{};
    call.layer = static_cast<uint8_t>(row);
    call.realtime = 0;
    e->dispatch(MODCMD_RESET, &call);
    slot.realtime = call.realtime;
    if (slot.state_buf && MAX_STATE_SIZE > 0) {
        // The whole buffer is zeroed first, so a 400-byte state following a 1000-byte one leaves
        // no old bytes behind it.
        std::memset(slot.state_buf, 0, static_cast<size_t>(MAX_STATE_SIZE));
        state_copy(slot.state_buf, call.state, call.state_size);
    }
}

void module_detach(int32_t row) {
    if (!row_valid(row)) return;
    // Must precede the send: module_send skips a marked row, and the module would never get its
    // detach command.
    UNLOAD_PENDING[row].store(0);
    ModuleCall call{};
    module_send(row, MODCMD_DETACH, &call);
    LAYER_SLOTS[row].module = -1;
    LAYER_SLOTS[row].module_text[0] = 0;
}

void module_finish_unloads() {
    for (int32_t row = 0; row < LAYER_COUNT; ++row)
        if (UNLOAD_PENDING[row].load()) module_detach(row);
}

void module_layer_save(int32_t row) {
    ModuleEntry* e = row_entry(row);
    // Copies the module's record into the row; module_layer_restore copies the same number of
    // bytes back. An empty row is left alone.
    if (e) state_copy(LAYER_SLOTS[row].state_buf, e->state, e->state_size);
}

void module_layer_restore(int32_t row) {
    ModuleEntry* e = row_entry(row);
    if (e) state_copy(e->state, LAYER_SLOTS[row].state_buf, e->state_size);
}

void module_pfx_to_edit(int32_t channel) {
    if (!channel_valid(channel)) return;
    mixer_select_context(channel + 3);
    // The smaller of the two sizes bounds the copy, so neither record is overrun when they differ.
    int32_t n =
        MODULE_PFX_EDIT_SIZE < PFX_CHANNEL_SIZE[channel] ? MODULE_PFX_EDIT_SIZE : PFX_CHANNEL_SIZE[channel];
    if (MODULE_PFX_EDIT && PFX_CHANNEL[channel] && n > 0)
        std::memcpy(MODULE_PFX_EDIT, PFX_CHANNEL[channel], static_cast<size_t>(n));
}

void module_pfx_from_edit(int32_t channel) {
    if (!channel_valid(channel)) return;
    int32_t n =
        MODULE_PFX_EDIT_SIZE < PFX_CHANNEL_SIZE[channel] ? MODULE_PFX_EDIT_SIZE : PFX_CHANNEL_SIZE[channel];
    if (MODULE_PFX_EDIT && PFX_CHANNEL[channel] && n > 0)
        std::memcpy(PFX_CHANNEL[channel], MODULE_PFX_EDIT, static_cast<size_t>(n));
}

void module_shutdown_all() {
    for (int32_t i = 0; MODULE_TABLE[i].dispatch; ++i) {
        ModuleEntry& e = MODULE_TABLE[i];
        if (e.load_state != MODSTATE_LOADED) continue;
        e.load_state = MODSTATE_OFF;
        ModuleCall call{};
        e.dispatch(MODCMD_RELEASE, &call);
        // With a null state and size 0, a later save or restore for a row still naming this module
        // copies nothing.
        e.state = nullptr;
        e.state_size = 0;
    }
    ModuleCall call{};
    MODULE_PFX_DISPATCH(MODCMD_RELEASE, &call);
    gfx_free_row_table();
}

void core_nop() {}

void core_nop(ModuleCall*) {}

void module_parse_ignore(ModuleCall* call) {
    if (!call->line) return;
    std::string name = field_first(call->line);
    std::string value = field_second(call->line);
    (void)name;
    (void)value;
}

void core_swap_ints(int32_t* a, int32_t* b) {
    int32_t t = *a;
    *a = *b;
    *b = t;
}

void module_host_reset() {
    for (LayerSlot& slot : LAYER_SLOTS) std::free(slot.state_buf);
    pfx_records_free();
    module_table_reset();
    // A leftover mark would hide its row and make the next module_finish_unloads empty it.
    for (auto& pending : UNLOAD_PENDING) pending.store(0);
    MAX_STATE_SIZE = 0;
    TOOL_COUNT = 0;
    OVERCONTROL_MODULE = 0;
    MODULE_PFX_EDIT = nullptr;
    MODULE_PFX_EDIT_SIZE = 0;
    MODULE_PFX_DISPATCH = pfx_dispatch;
    fft_band_clear();
}

} // namespace tv
