// The panel of colors: a picker for each of the five palette colours, and the editors of the 3D
// model viewer's three dot styles.
#include <bit>

#include "modules/generative/colors/colors.h"
#include "modules/generative/vq_3d/vq3d.h"
#include "modules/module_panel.h"

namespace tv {

namespace {

// The pickers write the low byte of each palette word.
static_assert(std::endian::native == std::endian::little);

// The member pointer names a field without naming a style, so one table serves the sliders of all
// the dot styles.
struct DotSlider {
    const char* label;
    int32_t min, max;
    int32_t Vq3dDotStyle::*field;
    int32_t x, dy; // cells; dy below the style's first row
};

const DotSlider DOT_SLIDERS[] = {
    {"sin", 1, 20000, &Vq3dDotStyle::sin, 18, 0},   {"amp", 0, 39, &Vq3dDotStyle::amp, 18, 1},
    {"mul", 1, 20000, &Vq3dDotStyle::mul, 18, 2},   {"ssn", 1, 20000, &Vq3dDotStyle::size_sin, 33, 0},
    {"sam", 0, 39, &Vq3dDotStyle::size_amp, 33, 1}, {"sml", 1, 20000, &Vq3dDotStyle::size_mul, 33, 2},
    {"z--", 1, 512, &Vq3dDotStyle::zsub, 33, 3},
};
// Taken from the table, so a new entry also enlarges the slider array in DotWidgets.
constexpr int32_t DOT_SLIDER_COUNT = sizeof DOT_SLIDERS / sizeof DOT_SLIDERS[0];

const char* const COLOUR_LABELS[VQ3D_DOT_STYLES] = {"#02#~169~dot1 col", "#02#~169~dot2 col",
                                                    "#02#~169~dot3 col"};
const char* const SIZE_LABELS[VQ3D_DOT_STYLES] = {"#02#~169~dot1 size", "#02#~169~dot2 size",
                                                  "#02#~169~dot3 size"};

struct DotWidgets {
    NumberWidget colour, size;
    SliderWidget sliders[DOT_SLIDER_COUNT];
    ToggleWidget size_wrap;
};

struct ColorsPanel {
    Panel panel;
    CustomWidget background;
    ColourWidget colours[TOOL_PALETTE_SIZE];
    DotWidgets dots[VQ3D_DOT_STYLES];
};
// Static because the panel is given the addresses of these widgets and is still in use after
// colors_panel has returned.
ColorsPanel PANEL{};

// The assertion above makes the first byte in memory the low one. The pointer covers that byte
// alone, so the rest of the word is left as it is.
uint8_t* low_byte(int32_t* word) {
    return reinterpret_cast<uint8_t*>(word);
}

void add_dot_style(DotWidgets* w, Vq3dDotStyle* d, int32_t s) {
    Panel* p = &PANEL.panel;
    // Each style takes a block of five rows below the pickers, starting at rows 7, 12 and 17.
    const int32_t y = 7 + 5 * s;
    w->colour = NumberWidget{COLOUR_LABELS[s], 0, 31, &d->colour, -1};
    w->size = NumberWidget{SIZE_LABELS[s], 0, 39, &d->size, -1};
    panel_add_widget(p, 1, y, &w->colour, WK_NUMBER);
    panel_add_widget(p, 1, y + 2, &w->size, WK_NUMBER);
    for (int32_t k = 0; k < DOT_SLIDER_COUNT; ++k) {
        const DotSlider& ds = DOT_SLIDERS[k];
        // Binds the table's member to this style, so the slider gets the address of the style's
        // own field.
        w->sliders[k] = module_slider(ds.label, ds.min, ds.max, &(d->*ds.field), 3, 1);
        // Must follow the assignment above, which replaces the whole widget and its flags with it.
        w->sliders[k].flags = SLIDER_HORIZONTAL;
        panel_add_widget(p, ds.x, y + ds.dy, &w->sliders[k], WK_SLIDER);
    }
    w->size_wrap = ToggleWidget{
        &d->size_wrap, -1, "size wrap~166~#05#~160~~161~", "", "size wrap~166~#01#~162~~163~", ""};
    panel_add_widget(p, 15, y + 3, &w->size_wrap, WK_TOGGLE);
}

} // namespace

void colors_panel(ModuleCall* call) {
    ColorsPanel& P = PANEL;
    module_panel_begin(&P.panel, "VQ-COLORS", &P.background);
    for (int32_t k = 0; k < TOOL_PALETTE_SIZE; ++k) {
        PaletteEntry& e = TOOL_PALETTE[k];
        // The picker takes red, green, blue while a palette entry is laid out blue first, so the
        // fields are passed by name and not by position.
        P.colours[k] = ColourWidget{low_byte(&e.red), low_byte(&e.green), low_byte(&e.blue), -1, 0, {}, 0, 0};
        // The five pickers stand in one row at x 1, 7, 13, 19 and 25.
        panel_add_widget(&P.panel, 1 + 6 * k, 0, &P.colours[k], WK_COLOUR);
    }
    // The widgets point into the viewer's own style table, so edits need no copying back.
    for (int32_t s = 0; s < VQ3D_DOT_STYLES; ++s) add_dot_style(&P.dots[s], &VQ3D_DOT_STYLE[s], s);
    module_panel_finish(&P.panel, call);
}

} // namespace tv
