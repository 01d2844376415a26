/*
 * Fills a row's frame with that row's levels, while parameter lines, keys, knobs and the panel
 * change the shared template, which is also what gets saved. Every dispatch ends by putting the
 * template's address and size into the call.
 */
#include "modules/generative/black/black.h"

#include "base/fields.h"
#include "modules/colour_levels_panel.h"
#include "modules/module_lines.h"

namespace tv {

ColourLevels BLACK_TEMPLATE{};

namespace {

ColourLevelsPanel PANEL{};

void parse(ModuleCall* call) {
    const ModuleLine l = module_line_split(call);
    // The value is read only once a name has matched, so an unknown line is answered for its name
    // alone.
    const auto v = [&] { return module_line_clamped(call, l.value, 0, 255); };
    // The long names are the ones colour_levels_save writes, so saved lines can be read back.
    if (l.name == "red_level" || l.name == "red")
        BLACK_TEMPLATE.red_level = v();
    else if (l.name == "green_level" || l.name == "green")
        BLACK_TEMPLATE.green_level = v();
    else if (l.name == "blue_level" || l.name == "blue")
        BLACK_TEMPLATE.blue_level = v();
    else
        module_line_unknown(call);
}

// The row's levels are brought into 0..255 (and kept so) before they fill the frame.
void render(ModuleCall* call) {
    auto* row = static_cast<ColourLevels*>(call->layer_state);
    if (!row || !call->frame) return;
    // Knob steps are added without a limit, so a level of 264 or -8 can arrive here, and packing
    // it would disturb the other channels.
    row->red_level = util_clamp(row->red_level, 0, 255);
    row->green_level = util_clamp(row->green_level, 0, 255);
    row->blue_level = util_clamp(row->blue_level, 0, 255);
    colour_levels_fill(*call->frame, row);
}

} // namespace

void black_dispatch(uint8_t command, ModuleCall* call) {
    switch (command) {
    case MODCMD_RESET: BLACK_TEMPLATE = ColourLevels{}; break;
    case MODCMD_INPUT: colour_levels_input(&BLACK_TEMPLATE, call); break;
    case MODCMD_RENDER: render(call); break;
    case MODCMD_SAVE: colour_levels_save(&BLACK_TEMPLATE, call); break;
    case MODCMD_PARSE: parse(call); break;
    case MODCMD_BUILD_PANEL: colour_levels_panel(&PANEL, &BLACK_TEMPLATE, call); break;
    default: break;
    }
    call->state = &BLACK_TEMPLATE;
    call->state_size = sizeof BLACK_TEMPLATE;
}

} // namespace tv
