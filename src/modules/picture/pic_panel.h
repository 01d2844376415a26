// What the picture modules' panels share: tables of sliders and toggles over a state's fields, the
// picture steps of a text row, and the "col" button's colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/panel.h"
#include "gui/widgets.h"
#include "modules/module_panel.h"

namespace tv {

// A toggle's texts: its label, then the off or the on mark.
#define PIC_TOGGLE_OFF(label) label "~166~#05#~160~~161~"
#define PIC_TOGGLE_ON(label) label "~166~#01#~162~~163~"

template <class State> struct PicSlider {
    const char* label;
    int32_t min, max;
    int32_t State::*field;
    int32_t x, y;
    uint8_t w = 3, h = 8;
    uint8_t across = 0; // horizontal
};

template <class State> struct PicToggle {
    const char* off;
    const char* on;
    uint8_t State::*field;
    int32_t x, y;
};

// Adds a slider of each entry over its field of st, into out (N records).
template <class State, size_t N>
void pic_panel_sliders(Panel* panel, SliderWidget (&out)[N], State* st, const PicSlider<State> (&table)[N]) {
    for (size_t k = 0; k < N; ++k) {
        const PicSlider<State>& s = table[k];
        out[k] = module_slider(s.label, s.min, s.max, &(st->*s.field), s.w, s.h);
        if (s.across) out[k].flags = SLIDER_HORIZONTAL;
        panel_add_widget(panel, s.x, s.y, &out[k], WK_SLIDER);
    }
}

// Adds a toggle of each entry over its field of st, into out (N records).
template <class State, size_t N>
void pic_panel_toggles(Panel* panel, ToggleWidget (&out)[N], State* st, const PicToggle<State> (&table)[N]) {
    for (size_t k = 0; k < N; ++k) {
        const PicToggle<State>& t = table[k];
        out[k] = ToggleWidget{&(st->*t.field), -1, t.off, "^HELP^", t.on, "^HELP^"};
        panel_add_widget(panel, t.x, t.y, &out[k], WK_TOGGLE);
    }
}

// The widgets of a panel made of tables: sliders, toggles, an optional text row of steps and an
// optional "col" button.
template <size_t SLIDERS, size_t TOGGLES> struct PicTablePanel {
    Panel panel;
    CustomWidget background;
    SliderWidget sliders[SLIDERS];
    ToggleWidget toggles[TOGGLES];
    TextRowWidget steps;
    ButtonWidget colour;
};

struct PicPanelExtras {
    int32_t steps_x, steps_y;
    const ListEntry* steps; // two entries: back and forward; null for no row
    void (*step)(int32_t entry);
    void (*colour)(); // the "col" button's click, null for no button
};

// Starts the panel with its background and adds the tables' widgets and the extras; the caller adds
// what else it holds and finishes it.
template <class State, size_t NS, size_t NT>
void pic_panel_tables(PicTablePanel<NS, NT>* p, const char* title, State* st,
                      const PicSlider<State> (&sliders)[NS], const PicToggle<State> (&toggles)[NT],
                      const PicPanelExtras& extras) {
    module_panel_begin(&p->panel, title, &p->background);
    pic_panel_sliders(&p->panel, p->sliders, st, sliders);
    pic_panel_toggles(&p->panel, p->toggles, st, toggles);
    if (extras.steps) {
        p->steps = TextRowWidget{2, extras.step, extras.steps};
        panel_add_widget(&p->panel, extras.steps_x, extras.steps_y, &p->steps, WK_TEXT_ROW);
    }
    if (extras.colour) {
        p->colour = ButtonWidget{"col", extras.colour, ""};
        panel_add_widget(&p->panel, 43, 21, &p->colour, WK_BUTTON);
    }
}

// The text row's entry index as a step: the first entry goes back, the others forward.
inline int32_t pic_panel_step_of(int32_t entry) {
    return entry == 0 ? -1 : 1;
}

// The colour of the "col" button: red, green and blue of the colors tool's first palette entry.
void pic_panel_palette_colour(uint8_t* red, uint8_t* green, uint8_t* blue);

} // namespace tv
