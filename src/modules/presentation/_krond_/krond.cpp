/*
 * Routes a row's module commands to the effect selected on it. Commands sent on go through
 * to_plug(), which drops them when the number has no plug or the plug does not take that command;
 * release calls the plugs directly. Initialisation reaches both plugs whatever is selected, while
 * tick, render and save reach only the row's plug. Plug state is shared, so selecting a plug on
 * one row also resets it for another row that shows it.
 */
#include "modules/presentation/_krond_/krond.h"

#include "base/fields.h"
#include "base/log.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

KrondState TEMPLATE{-1};

// The plugs by number; the numbers without one do nothing.
ModuleDispatch plug_of(int32_t n) {
    switch (n) {
    case KROND_PLUG_LAVA: return krond_lava_dispatch;
    case KROND_PLUG_CHINA: return krond_china_dispatch;
    default: return nullptr;
    }
}

// The commands each plug takes.
bool plug_takes(int32_t n, uint8_t command) {
    // The limits compare command numbers, so they depend on the order of the MODCMD values.
    if (n == KROND_PLUG_LAVA) return command <= MODCMD_PARSE;
    if (n == KROND_PLUG_CHINA) return command <= MODCMD_RENDER;
    return false;
}

void to_plug(int32_t n, uint8_t command, ModuleCall* call) {
    if (ModuleDispatch plug = plug_of(n); plug && plug_takes(n, command)) plug(command, call);
}

// Left Ctrl and these keys select plugs 0..22.
constexpr char PLUG_KEYS[KROND_PLUGS + 1] = "BLZPNFRHIKCWSODUGTA7890";

// The position in PLUG_KEYS is the plug number: 'L' gives 1 (lava), 'H' gives 7 (china). -1 means
// the key selects nothing.
int32_t plug_key(uint8_t key) {
    for (int32_t i = 0; i < KROND_PLUGS; ++i)
        if (PLUG_KEYS[i] == key) return i;
    return -1;
}

void input(ModuleCall* call, KrondState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev || ev->type != INPUT_KEY_DOWN) return;
    if (ev->lctrl) {
        const int32_t n = plug_key(ev->key);
        if (n < 0) return;
        log("init: %d", n);
        // Choosing the current plug again keeps its running state. The selecting key itself is not
        // forwarded to the plug.
        if (n != st->plug) to_plug(n, MODCMD_RESET, call);
        st->plug = n;
    } else if (!ev->ctrl) {
        to_plug(st->plug, MODCMD_INPUT, call);
    }
}

void parse(ModuleCall* call, KrondState* st) {
    const ModuleLine l = module_line_split(call);
    // Saving writes the plug line first, so the plug is selected and reset before its own lines
    // arrive; in the other order the reset would wipe them.
    if (l.name == "plug") {
        st->plug = module_line_clamped(call, l.value, 0, 255);
        to_plug(st->plug, MODCMD_RESET, call);
    } else if (plug_takes(st->plug, MODCMD_PARSE)) {
        to_plug(st->plug, MODCMD_PARSE, call);
    } else {
        module_line_unknown(call); // the plug reads no lines
    }
}

} // namespace

void krond_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<KrondState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT:
        for (int32_t n = 0; n < KROND_PLUGS; ++n) to_plug(n, MODCMD_INIT, call);
        break;
    case MODCMD_RESET:
        // Only the selection is cleared here; a plug's own state is reset when it is selected.
        TEMPLATE.plug = -1;
        call->realtime = 1;
        break;
    case MODCMD_TICK:
        if (row) to_plug(row->plug, MODCMD_TICK, call);
        break;
    case MODCMD_INPUT:
        if (row) input(call, row);
        break;
    case MODCMD_RENDER:
        if (!row || !call->frame || !*call->frame) break;
        // No plug: the row's own frame is blanked.
        if (row->plug < 0)
            gfx_clear(*call->frame);
        else
            to_plug(row->plug, MODCMD_RENDER, call);
        break;
    case MODCMD_SAVE:
        if (row) {
            module_writef(call, "plug,%d", row->plug);
            to_plug(row->plug, MODCMD_SAVE, call);
        }
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_RELEASE:
        // What the plugs' initialisation took.
        krond_lava_dispatch(MODCMD_RELEASE, call);
        krond_china_dispatch(MODCMD_RELEASE, call);
        TEMPLATE.plug = -1;
        break;
    default: break; // the container builds no panel
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
