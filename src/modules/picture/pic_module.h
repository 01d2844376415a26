// What the picture modules share for their commands: a record of handlers per module, and the one
// dispatch over it. A command without a handler does nothing; the row handlers run only when the
// call carries the row's state; every command answers with the module's state template.
#pragma once

#include <cstdint>
#include <string>

#include "base/fields.h"
#include "base/log.h"
#include "base/module_call.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/pic_table.h"

namespace tv {

template <class State> struct PicModule {
    const char* name; // the module's name, as its row of the module table has it
    State* state;     // the state template
    PicTable* table =
        nullptr; // the module's pictures: collected after every module is loaded, freed at release
    void (*init)() = nullptr;
    void (*reset)(int32_t row) = nullptr; // writes the defaults into the template
    void (*release)() = nullptr;
    void (*swap_rows)() = nullptr;
    void (*tick)(ModuleCall* call, State* st) = nullptr;
    void (*input)(ModuleCall* call, State* st) = nullptr;
    void (*render)(ModuleCall* call, State* st) = nullptr;
    void (*after_fx)(ModuleCall* call, State* st) = nullptr;
    void (*save)(ModuleCall* call, const State* st) = nullptr;
    void (*parse)(ModuleCall* call, State* st) = nullptr;
    void (*detach)(State* st) = nullptr;
    void (*reattach)(State* st) = nullptr;
    void (*panel)(ModuleCall* call, State* st) = nullptr; // builds the panel over the template
};

template <class State>
void pic_module_dispatch(const PicModule<State>& m, uint8_t command, ModuleCall* call) {
    State* st = static_cast<State*>(call->layer_state);
    auto row = [&](auto handler, auto... args) {
        if (handler && st) handler(args..., st);
    };
    switch (command) {
    case MODCMD_INIT:
        if (m.init) m.init();
        break;
    case MODCMD_RESET:
        if (m.reset) m.reset(call->layer);
        break;
    case MODCMD_TICK: row(m.tick, call); break;
    case MODCMD_INPUT: row(m.input, call); break;
    case MODCMD_RENDER: row(m.render, call); break;
    case MODCMD_SAVE:
        if (m.save && st && call->write_line) m.save(call, st);
        break;
    case MODCMD_PARSE:
        if (call->line) row(m.parse, call);
        break;
    case MODCMD_DETACH: row(m.detach); break;
    case MODCMD_REATTACH: row(m.reattach); break;
    case MODCMD_RELEASE:
        if (m.release) m.release();
        if (m.table) pic_table_free(m.table);
        break;
    case MODCMD_SWAP_AB:
        if (m.swap_rows) m.swap_rows();
        break;
    case MODCMD_BUILD_PANEL:
        if (m.panel) m.panel(call, m.state);
        break;
    case MODCMD_AFTER_FX:
        if (call->frame && *call->frame) row(m.after_fx, call);
        break;
    case MODCMD_COLLECT_PICTURES:
        if (m.table) pic_table_collect(m.table);
        break;
    default: break;
    }
    call->state = m.state;
    call->state_size = sizeof(State);
}

// Parameter keys of one field each, read back clamped into their range.
template <class State, class Field> struct PicKey {
    const char* key;
    Field State::*field;
    int32_t low, high;
};

// Saves each key of the table as "<key>,<value>", in the table's order.
template <class State, class Field, size_t N>
void pic_save_keys(ModuleCall* call, const State* st, const PicKey<State, Field> (&keys)[N]) {
    for (const PicKey<State, Field>& k : keys)
        module_writef(call, "%s,%d", k.key, static_cast<int32_t>(st->*k.field));
}

// Reads the value into the field of the key (a value that is no number answered in the call); false
// when the key is none of the table's.
template <class State, class Field, size_t N>
bool pic_parse_keys(ModuleCall* call, State* st, const std::string& key, const std::string& value,
                    const PicKey<State, Field> (&keys)[N]) {
    for (const PicKey<State, Field>& k : keys)
        if (key == k.key) {
            st->*k.field = static_cast<Field>(module_line_clamped(call, value, k.low, k.high));
            return true;
        }
    return false;
}

} // namespace tv
