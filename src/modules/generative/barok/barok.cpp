/*
 * Turns module commands into changes of barok's state and into frames. Script lines, ticks and
 * renders work on the calling row's state, while keys, knobs, the panel and saving work on the
 * template, whose address and size every dispatch puts into the call. Initialisation has to build
 * the branches before the spirals, because the spirals go on with the random sequence that the
 * branches seed.
 */
#include "modules/generative/barok/barok.h"

#include "base/fields.h"
#include "base/show_time.h"
#include "modules/colour_levels_panel.h"
#include "modules/module_lines.h"

namespace tv {

BarokState BAROK_TEMPLATE{};

namespace {

ColourLevelsPanel PANEL{};

// Show is the one mode set at the start, so the branches grow without any script line.
void reset() {
    BAROK_TEMPLATE = BarokState{};
    BAROK_TEMPLATE.modes.show = 1;
}

void parse(ModuleCall* call, BarokState* st) {
    const ModuleLine l = module_line_split(call);
    const int32_t now = SHOW_TIME_MS.load(std::memory_order_relaxed);
    // A mode line is finished here, including any error answer, so the words below are tried only
    // for other names.
    if (barok_parse_mode(call, &st->modes, l.name, l.value, now)) return;
    if (l.name == "only_flash") {
        module_line_alone(call);
        st->only_flash = 1;
    } else if (l.name == "flash") {
        module_line_alone(call);
        // The same time starts the wedge animation and seeds the tree it draws.
        st->flash_time = now;
        barok_tree_build(now);
    } else if (l.name == "fft_scale") {
        st->fft_scale = module_line_int(call, l.value);
    } else if (!colour_levels_saved_word(l.name)) {
        module_line_unknown(call);
    }
}

void tick(ModuleCall* call, BarokState* st) {
    // t is added on as elapsed time: a tick of 20 ms raises growth by 4.
    const int32_t t = call->time_ms;
    if (st->modes.show) st->modes.growth += 0.2f * static_cast<float>(t);
    // The branch angles and spiral turns are shared: every row that shows barok advances them.
    if (st->modes.rot)
        for (BarokBranch& b : BAROK_BRANCH) b.angle += t / 900.0;
    // The first spiral turns fastest: 20 ms adds 0.4 radians to spiral 0 but only 0.0125 to spiral
    // 31.
    for (int32_t s = 0; s < BAROK_SPIRALS; ++s)
        BAROK_SPIRAL[s].rotation += t * 0.02f / static_cast<float>(s + 1);
}

} // namespace

bool barok_parse_mode(ModuleCall* call, BarokModes* m, const std::string& name, const std::string& value,
                      int32_t now) {
    if (name == "scale_pause") {
        // With a start of 1000, a pause at 5000 and a resume at 8000, the start moves to 4000, so
        // the spread goes on from the 4000 ms it had reached.
        if (module_line_int(call, value) == 1) {
            m->scale_paused = 1;
            m->scale_pause_time = now;
        } else {
            // Resumes where the spread stopped.
            m->scale_start += now - m->scale_pause_time;
            m->scale_paused = 0;
        }
        return true;
    }
    // Stopping only halts the growth: branches already grown in stay visible, and show carries on
    // from there.
    if (name == "stop") {
        m->show = 0;
    } else if (name == "show") {
        m->show = 1;
    } else if (name == "rot") {
        m->rot = 1;
    } else if (name == "flow") {
        m->flow = 1;
        m->flow_start = now;
    } else if (name == "zoom") {
        m->zoom = 1;
        m->zoom_start = now;
    } else if (name == "zoom_pause") {
        m->zoom_paused = 1;
        m->zoom_pause_time = now;
    } else if (name == "scale") {
        m->scale = 1;
        m->scale_start = now;
    } else {
        return false;
    }
    module_line_alone(call); // the other modes take no value
    return true;
}

void barok_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<BarokState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT:
        barok_branches_init();
        barok_spirals_init();
        barok_tree_build(SHOW_TIME_MS.load(std::memory_order_relaxed));
        break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_TICK:
        if (row) tick(call, row);
        break;
    case MODCMD_INPUT: colour_levels_input(&BAROK_TEMPLATE.colour, call); break;
    case MODCMD_RENDER:
        // The curve table has one entry per row, so a layer beyond it must not reach the render.
        if (row && call->frame && *call->frame && call->layer < BAROK_ROWS)
            barok_render(*call->frame, row, call->layer, SHOW_TIME_MS.load(std::memory_order_relaxed));
        break;
    case MODCMD_SAVE: colour_levels_save(&BAROK_TEMPLATE.colour, call); break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_BUILD_PANEL: colour_levels_panel(&PANEL, &BAROK_TEMPLATE.colour, call); break;
    default: break;
    }
    call->state = &BAROK_TEMPLATE;
    call->state_size = sizeof BAROK_TEMPLATE;
}

} // namespace tv
