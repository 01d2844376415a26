/*
 * Routes each command to the shifter's handlers and keeps the template state that a reset refills
 * and the panel edits. The tick, input, render, save and parse commands work on the row's own
 * state from the call record and do nothing when it is null. Whatever the command was, the call
 * ends by reporting the template's address and size. Saving and parsing go through the same key
 * tables, so a field added to a table is written and read back under one name; clear_count is
 * handled by hand on both sides.
 */
#include "modules/generative/shifter/shifter.h"

#include "base/fields.h"
#include "modules/module_lines.h"

namespace tv {

ShifterState SHIFTER_TEMPLATE{};

namespace {

void reset() {
    // The pad damping is the panel's: a reset keeps it.
    const int32_t damp = SHIFTER_TEMPLATE.pad_damp;
    SHIFTER_TEMPLATE = ShifterState{};
    SHIFTER_TEMPLATE.pad_damp = damp;
    // With fade_satur at 0 the sum is 127, the one value at which shifter_render skips the fade,
    // so a fresh state keeps its picture undimmed.
    SHIFTER_TEMPLATE.fade_speed = 127;
    SHIFTER_TEMPLATE.wrap = 1;
}

struct FloatKey {
    const char* key;
    // A pointer to member names the field without a state, so one constant table serves whichever
    // row is being parsed or saved.
    float ShifterState::*field;
};
struct IntKey {
    const char* key;
    int32_t ShifterState::*field;
};
struct FlagKey {
    const char* key;
    uint8_t ShifterState::*field;
};
constexpr FloatKey FLOATS[] = {{"pos_x", &ShifterState::pos_x},
                               {"pos_y", &ShifterState::pos_y},
                               {"step_x", &ShifterState::step_x},
                               {"step_y", &ShifterState::step_y}};
constexpr IntKey INTS[] = {{"pulse_x", &ShifterState::pulse_x},
                           {"pulse_y", &ShifterState::pulse_y},
                           {"fade_speed", &ShifterState::fade_speed},
                           {"fade_satur", &ShifterState::fade_satur}};
constexpr FlagKey FLAGS[] = {{"wrap", &ShifterState::wrap},   {"hold", &ShifterState::hold},
                             {"twirl", &ShifterState::twirl}, {"twirl_hold", &ShifterState::twirl_hold},
                             {"shift", &ShifterState::shift}, {"fire", &ShifterState::fire}};

// The first matching key ends the search, and a name that no table holds is reported as unknown. A
// flag can only be turned on here: a line that is absent leaves its field as it was.
void parse(ModuleCall* call, ShifterState* st) {
    const ModuleLine l = module_line_split(call);
    for (const FloatKey& k : FLOATS)
        if (l.name == k.key) {
            st->*k.field = module_line_float(call, l.value);
            return;
        }
    for (const IntKey& k : INTS)
        if (l.name == k.key) {
            st->*k.field = module_line_int(call, l.value);
            return;
        }
    if (l.name == "clear_count") {
        // The value is narrowed to a byte, so 260 becomes 4. clear_left is not set: while it is 0,
        // the next render clears the frame and loads it from this count.
        st->clear_count = static_cast<uint8_t>(module_line_int(call, l.value));
        return;
    }
    for (const FlagKey& k : FLAGS)
        if (l.name == k.key) {
            module_line_alone(call); // a flag's word turns it on, and takes no value
            st->*k.field = 1;
            return;
        }
    module_line_unknown(call);
}

void save(ModuleCall* call, const ShifterState* st) {
    for (const FloatKey& k : FLOATS) module_writef(call, "%s,%f", k.key, static_cast<double>(st->*k.field));
    for (const IntKey& k : INTS) module_writef(call, "%s,%d", k.key, st->*k.field);
    if (st->wrap) module_writef(call, "wrap");
    if (st->hold) module_writef(call, "hold");
    if (st->clear_count) module_writef(call, "clear_count,%d", st->clear_count);
    // wrap and hold already went out above, ahead of clear_count, so the loop passes over them to
    // avoid writing them twice.
    for (const FlagKey& k : FLAGS)
        if (k.field != &ShifterState::wrap && k.field != &ShifterState::hold && st->*k.field)
            module_writef(call, "%s", k.key);
}

} // namespace

void shifter_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<ShifterState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: shifter_init(); break;
    case MODCMD_RELEASE:
        shifter_release();
        shifter_panel_release();
        break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_TICK:
        if (row) shifter_tick(row);
        break;
    case MODCMD_INPUT:
        if (row) shifter_input(call, row);
        break;
    case MODCMD_RENDER:
        // The layer becomes the index into CHANNEL_SCRATCH, so a layer of 4 or more is not
        // rendered.
        if (row && call->frame && *call->frame && call->layer < 4)
            shifter_render(call->frame, call->layer, row);
        break;
    case MODCMD_SAVE:
        if (row) save(call, row);
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_BUILD_PANEL: shifter_panel(&SHIFTER_TEMPLATE, call); break;
    default: break;
    }
    call->state = &SHIFTER_TEMPLATE;
    call->state_size = sizeof SHIFTER_TEMPLATE;
}

} // namespace tv
