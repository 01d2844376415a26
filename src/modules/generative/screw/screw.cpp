/*
 * Answers the host's commands by routing them to the tick, input, render, panel and text code. The
 * row's own state comes in with the call and is what moves, draws, saves and parses; the shared
 * template is what reset fills and the panel edits. Commands that need a row are skipped when none
 * is given. Saving writes the state as name,value lines and parsing takes one such line per call,
 * so a row is restored by feeding the lines back in turn.
 */
#include "modules/generative/screw/screw.h"

#include "base/fields.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "modules/module_lines.h"

namespace tv {

ScrewState SCREW_TEMPLATE{};

namespace {

constexpr float PI = 3.14159265f;

void reset() {
    ScrewState& s = SCREW_TEMPLATE;
    // Clears the whole state first, so whatever is not set below, such as spawn_interval,
    // type_paint and record_count, starts at 0.
    s = ScrewState{};
    s.type = 6;
    s.rot = 1;
    s.angle1 = 1.0f;
    s.angle2 = 1.5f;
    s.angle3 = 2.0f;
    for (ScrewCloudPoint& p : s.cloud) {
        // A non-negative draw leaves 0..399 after the modulo, so a coordinate lies in -199..200.
        p.x = static_cast<float>(200 - rand_next() % 400);
        p.y = static_cast<float>(200 - rand_next() % 400);
        p.z = static_cast<float>(200 - rand_next() % 400);
        p.angle = static_cast<float>((rand_next() & 255) / 128);
    }
    // The cleared value 0 would count as live, since the tick and the render test the sign of the
    // radius; -1 marks the slot free.
    for (ScrewEmitter& e : s.emitters) e.radius = -1.0f;
    s.arm_length = 50;
    s.arm_turn = PI / 5;
    s.arms = 4;
    s.grow = 1.0f;
    for (ScrewParticle& p : s.particles) p.radius = -1.0f;
    s.size = 1.0f;
    s.speed = 1.0f;
    s.x = FRAME_WIDTH / 2;
    s.y = FRAME_HEIGHT / 2;
    s._dsa = 200;
    s._ar = 16384;
    s._sa = 333;
    s._c = 96;
    s._cr = 32;
    s._fd = 500;
    s.record_start = -1;
}

// Ties a text key to its state field, so that parse and save walk one table and a new parameter
// needs one entry.
struct ScrewParam {
    const char* key;
    int32_t ScrewState::*field;
};
constexpr ScrewParam PARAMS[] = {{"_dsa", &ScrewState::_dsa}, {"_a", &ScrewState::_a},
                                 {"_as", &ScrewState::_as},   {"_ar", &ScrewState::_ar},
                                 {"_sa", &ScrewState::_sa},   {"_c", &ScrewState::_c},
                                 {"_cr", &ScrewState::_cr},   {"_fd", &ScrewState::_fd}};

// Takes one line per call. Names with their own handling come first, the rest are looked up in
// PARAMS, and a name found in neither is reported as unknown.
void parse(ModuleCall* call, ScrewState* s) {
    const ModuleLine l = module_line_split(call);
    if (l.name == "type") {
        s->type = static_cast<uint8_t>(module_line_int(call, l.value));
    } else if (l.name == "type_paint") {
        s->type_paint = static_cast<uint8_t>(module_line_int(call, l.value));
    } else if (l.name == "rot") {
        s->rot = static_cast<uint8_t>(module_line_int(call, l.value));
    } else if (l.name == "size") {
        s->size = module_line_float(call, l.value);
    } else if (l.name == "speed") {
        s->speed = module_line_float(call, l.value);
    } else if (l.name == "x" || l.name == "y") {
        // Saved, but not read back: the centre is the pointer's.
    } else if (l.name == "mouse") {
        // A mouse line carries three values, so they are taken from the whole line by position and
        // not from l.value.
        const std::string line = call->line;
        // The first record read sets the time base to the present, so the saved offsets replay
        // from the moment of loading.
        if (s->record_count == 0) s->record_start = SHOW_TIME_MS.load(std::memory_order_relaxed);
        // The state holds 128 records; further lines are not kept.
        if (s->record_count < 0 || s->record_count >= SCREW_RECORDS) return;
        ScrewRecord& r = s->record[s->record_count++];
        r.x = module_line_int(call, field_second(line), 1);
        r.y = module_line_int(call, field_third(line), 2);
        r.time = module_line_int(call, field_fourth(line), 3);
        // Left unfired so that screw_replay spawns it when due; a live click is stored as already
        // fired.
        r.fired = 0;
    } else {
        for (const ScrewParam& p : PARAMS)
            if (l.name == p.key) {
                s->*p.field = module_line_clamped(call, l.value, 0, 10000);
                return;
            }
        module_line_unknown(call);
    }
}

void save(ModuleCall* call, const ScrewState* s) {
    module_writef(call, "type,%d", s->type);
    module_writef(call, "type_paint,%d", s->type_paint);
    module_writef(call, "rot,%d", s->rot);
    module_writef(call, "size,%f", static_cast<double>(s->size));
    module_writef(call, "speed,%f", static_cast<double>(s->speed));
    module_writef(call, "x,%d", s->x);
    module_writef(call, "y,%d", s->y);
    for (const ScrewParam& p : PARAMS) module_writef(call, "%s,%d", p.key, s->*p.field);
    // Bounds the count to 0..SCREW_RECORDS before it is used as an index limit for the record
    // array.
    const int32_t n = s->record_count < 0               ? 0
                      : s->record_count > SCREW_RECORDS ? SCREW_RECORDS
                                                        : s->record_count;
    // Times are written as offsets from record_start, which is itself not saved; parse gives them
    // a new base.
    for (int32_t i = 0; i < n; ++i)
        module_writef(call, "mouse,%d,%d,%d", s->record[i].x, s->record[i].y, s->record[i].time);
}

} // namespace

void screw_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<ScrewState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: screw_sprites_init(); break;
    case MODCMD_RELEASE: screw_sprites_release(); break;
    case MODCMD_RESET:
        reset();
        // Reset works on the template, so it needs no row.
        call->realtime = 1;
        break;
    case MODCMD_TICK:
        // The value is passed on as a count of steps: the tick loops that many times. With rot at
        // 0 no pattern advances, yet the row is still drawn.
        if (row && row->rot) screw_tick(row, call->time_ms);
        break;
    case MODCMD_INPUT:
        if (row) screw_input(call, row);
        break;
    case MODCMD_RENDER:
        // Both the frame slot and the frame it points to must be present.
        if (row && call->frame && *call->frame)
            screw_render(*call->frame, row, SHOW_TIME_MS.load(std::memory_order_relaxed));
        break;
    case MODCMD_SAVE:
        if (row) save(call, row);
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_BUILD_PANEL: screw_panel(&SCREW_TEMPLATE, call); break;
    default: break;
    }
    // Reached after every command, unknown ones included, so the caller always gets the template's
    // address and size.
    call->state = &SCREW_TEMPLATE;
    call->state_size = sizeof SCREW_TEMPLATE;
}

} // namespace tv
