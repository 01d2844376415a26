// The panel of vq-3d: each object's animation sliders, model and texture numbers and drawing
// switches, the link between the objects, the background switches and the palette copy.
#include <algorithm>

#include "modules/generative/colors/colors.h"
#include "modules/generative/vq_3d/vq3d_parts.h"
#include "modules/module_panel.h"

namespace tv {

namespace {

// Sliders: per object 3 x 3 position, 3 x 4 rotation, two clip distances, three scale values and
// the alpha; six horizontal ones; the background level; the link's four.
constexpr int32_t ANIM_SLIDERS = 9 + 12 + 2 + 3 + 1;

struct ObjectWidgets {
    // Filled in order by add_anim_row, which must make exactly ANIM_SLIDERS sliders: 9 for
    // position, 12 for rotation and 6 more, 27 in all.
    SliderWidget anim[ANIM_SLIDERS];
    NumberWidget model, texture;
    ToggleWidget on, tmap, flat, dots;
    SliderWidget line, dots_alfa, flat_level;
};

// The panel is handed the addresses of these widgets, so they are kept together in the one static
// PANEL, not in local variables.
struct Vq3dPanel {
    Panel panel;
    CustomWidget background;
    ObjectWidgets obj[2];
    ToggleWidget merge_on, merge_dir, merge_dots, keep_bg, clear_bg;
    SliderWidget merge_alfa, merge_skip, merge_dots_alfa, merge_line, levels;
    ButtonWidget reset_spin[2], colours;
};

Vq3dPanel PANEL{};
// The state given to the latest vq3d_panel call. The button actions take no arguments and find
// their object through it, so it is null until the panel has been built once.
Vq3dState* EDITED = nullptr;

// The toggle texts: a letter, then the off or the on mark.
struct ToggleText {
    const char* off;
    const char* on;
};
constexpr ToggleText T_O{"o~166~#05#~160~~161~", "o~166~#01#~162~~163~"};
constexpr ToggleText T_T{"t~166~#05#~160~~161~", "t~166~#01#~162~~163~"};
constexpr ToggleText T_F{"f~166~#05#~160~~161~", "f~166~#01#~162~~163~"};
constexpr ToggleText T_M{"m~166~#05#~160~~161~", "m~166~#01#~162~~163~"};
constexpr ToggleText T_D{"d~166~#05#~160~~161~", "d~166~#01#~162~~163~"};
constexpr ToggleText T_STAR{"*~166~#05#~160~~161~", "*~166~#01#~162~~163~"};
constexpr ToggleText T_KB{"kb~166~#05#~160~~161~", "kb~166~#01#~162~~163~"};
constexpr ToggleText T_CB{"cb~166~#05#~160~~161~", "cb~166~#01#~162~~163~"};

// The widget gets the address of the state's own flag, so it shows and changes the same fields
// that vq3d_input toggles.
void add_toggle(ToggleWidget* t, uint8_t* value, const ToggleText& text, int32_t x, int32_t y) {
    *t = ToggleWidget{value, -1, text.off, "", text.on, ""};
    panel_add_widget(&PANEL.panel, x, y, t, WK_TOGGLE);
}

void add_slider(SliderWidget* s, const char* label, int32_t min, int32_t max, int32_t* value, int32_t x,
                int32_t y, uint8_t w) {
    *s = module_slider(label, min, max, value, w, 8);
    panel_add_widget(&PANEL.panel, x, y, s, WK_SLIDER);
}

void add_across(SliderWidget* s, const char* label, int32_t min, int32_t max, int32_t* value, int32_t x,
                int32_t y) {
    *s = module_slider(label, min, max, value, 3, 1);
    // Set after the assignment above, which replaces the whole widget and would wipe the flag.
    s->flags = SLIDER_HORIZONTAL;
    panel_add_widget(&PANEL.panel, x, y, s, WK_SLIDER);
}

// One object's animation row at y: the value slider of each group two cells wide and labelled, the
// wave and spin sliders one cell wide beside it.
void add_anim_row(ObjectWidgets* w, Vq3dObject* o, int32_t y) {
    // Moves on by one with each slider added. A further slider needs a larger ANIM_SLIDERS, or the
    // pointer runs past the array.
    SliderWidget* s = w->anim;
    static const char* const pos_labels[3] = {"posx", "posy", "posz"};
    static const char* const rot_labels[3] = {"rotxa", "rotya", "rotza"};
    for (int32_t a = 0; a < 3; ++a) {
        Vq3dPosAxis& p = o->anim.pos[a];
        // A position group fills four cells and leaves one free, so the groups start at 1, 6 and
        // 11.
        const int32_t x = 1 + 5 * a;
        add_slider(s++, pos_labels[a], -10000, 10000, &p.pos, x, y, 2);
        add_slider(s++, "", 1, 20000, &p.period, x + 2, y, 1);
        add_slider(s++, "", 0, 500, &p.amp, x + 3, y, 1);
    }
    for (int32_t a = 0; a < 3; ++a) {
        Vq3dRotAxis& r = o->anim.rot[a];
        // A rotation group has a fourth slider and so takes six cells with its gap: 16, 22 and 28,
        // which leaves 34 for the next slider.
        const int32_t x = 16 + 6 * a;
        add_slider(s++, rot_labels[a], 0, 1024, &r.angle, x, y, 2);
        add_slider(s++, "", 1, 20000, &r.period, x + 2, y, 1);
        add_slider(s++, "", 0, 500, &r.amp, x + 3, y, 1);
        // The range runs both ways from 0, the value that the reset button writes.
        add_slider(s++, "", -40000, 40000, &r.spin, x + 4, y, 1);
    }
    add_slider(s++, "hs", 0, 2000, &o->anim.hor_s, 34, y, 2);
    add_slider(s++, "he", 0, 2000, &o->anim.hor_e, 37, y, 2);
    add_slider(s++, "sc", 1, 4096, &o->anim.scale, 40, y, 2);
    add_slider(s++, "t", 1, 20000, &o->anim.scale_time, 42, y, 1);
    add_slider(s++, "a", 1, 4096, &o->anim.scale_amp, 43, y, 1);
    add_slider(s++, "a", 0, 255, &o->model_alfa, 45, y, 2);
}

// One object's switches: the first row at y, the second below it.
void add_switches(ObjectWidgets* w, Vq3dObject* o, int32_t y) {
    // The upper limit of 0 is a placeholder that vq3d_panel replaces once the widgets are in
    // place.
    w->model = NumberWidget{"", 0, 0, &o->model, -1};
    panel_add_widget(&PANEL.panel, 6, y, &w->model, WK_NUMBER);
    // Reaches down to -4, below the pictures, where the texture keys never go from a picture:
    // stepping down from 0 gives the last one. The 99 is also replaced at the end of vq3d_panel.
    w->texture = NumberWidget{"", -4, 99, &o->model_txt, -1};
    panel_add_widget(&PANEL.panel, 16, y, &w->texture, WK_NUMBER);
    add_toggle(&w->on, &o->model_on, T_O, 1, y);
    add_toggle(&w->tmap, &o->model_tmap, T_T, 11, y);
    add_toggle(&w->flat, &o->model_flat, T_F, 17, y);
    add_toggle(&w->dots, &o->model_dots, T_STAR, 6, y + 1);
    add_across(&w->line, "l", 1, 128, &o->model_line, 2, y + 1);
    add_across(&w->dots_alfa, "a", 0, 255, &o->model_dots_alfa, 12, y + 1);
    add_across(&w->flat_level, "l", 0, 255, &o->model_flat_level, 22, y + 1);
}

// Clears only the spin, so the angle, period and amplitude set on the sliders stay.
void stop_spin(Vq3dObject* o) {
    for (Vq3dRotAxis& r : o->anim.rot) r.spin = 0;
}

// Copies the palette at the moment of the press; later changes to TOOL_PALETTE reach the state
// only with another press. Entry k takes three bytes from 3 * k, so entry 5 fills bytes 15 to 17.
void copy_palette() {
    for (int32_t k = 0; k < TOOL_PALETTE_SIZE; ++k) {
        uint8_t* c = &EDITED->colours[3 * k];
        // The clamp comes before the narrowing, so a component of 300 is stored as 255, not 44.
        c[0] = static_cast<uint8_t>(std::clamp(TOOL_PALETTE[k].red, 0, 255));
        c[1] = static_cast<uint8_t>(std::clamp(TOOL_PALETTE[k].green, 0, 255));
        c[2] = static_cast<uint8_t>(std::clamp(TOOL_PALETTE[k].blue, 0, 255));
    }
}

} // namespace

// Builds the whole panel anew on each call: the widgets are filled and added between
// module_panel_begin and module_panel_finish, and the number limits are set last.
void vq3d_panel(Vq3dState* st, ModuleCall* call) {
    EDITED = st;
    module_panel_begin(&PANEL.panel, "BLACK", &PANEL.background);
    // The animation rows start at 0 and 11, which leaves rows 9 and 10 to the first object's
    // switches and 20 and 21 to the second's.
    for (int32_t k = 0; k < 2; ++k) add_anim_row(&PANEL.obj[k], &st->obj[k], 11 * k);
    add_switches(&PANEL.obj[0], &st->obj[0], 9);
    add_switches(&PANEL.obj[1], &st->obj[1], 20);
    // The link's widgets share rows 9 and 10 with the first object's switches, to the right of
    // them.
    add_toggle(&PANEL.merge_on, &st->merge_on, T_M, 21, 9);
    add_toggle(&PANEL.merge_dir, &st->merge_dir, T_D, 26, 9);
    add_toggle(&PANEL.merge_dots, &st->merge_dots, T_STAR, 30, 9);
    add_across(&PANEL.merge_alfa, "a", 0, 255, &st->merge_alfa, 36, 9);
    add_across(&PANEL.merge_skip, "s", 0, 96, &st->merge_skip, 42, 9);
    add_across(&PANEL.merge_dots_alfa, "a", 0, 255, &st->merge_dots_alfa, 36, 10);
    add_across(&PANEL.merge_line, "l", 1, 128, &st->merge_line, 42, 10);
    // The background widgets share row 21 with the second line of the second object's switches.
    add_toggle(&PANEL.keep_bg, &st->keep_bg, T_KB, 21, 21);
    add_toggle(&PANEL.clear_bg, &st->clear_bg, T_CB, 27, 21);
    add_across(&PANEL.levels, "l", 0, 255, &st->levels, 34, 21);
    // The action reads EDITED when the button is pressed, so it acts on the state of the latest
    // panel.
    PANEL.reset_spin[0] = ButtonWidget{"#09#~175~r~134~", [] { stop_spin(&EDITED->obj[0]); }, ""};
    PANEL.reset_spin[1] = ButtonWidget{"#09#~175~r~134~", [] { stop_spin(&EDITED->obj[1]); }, ""};
    PANEL.colours = ButtonWidget{"col", copy_palette, ""};
    panel_add_widget(&PANEL.panel, 28, 10, &PANEL.reset_spin[0], WK_BUTTON);
    panel_add_widget(&PANEL.panel, 28, 20, &PANEL.reset_spin[1], WK_BUTTON);
    panel_add_widget(&PANEL.panel, 43, 21, &PANEL.colours, WK_BUTTON);
    module_panel_finish(&PANEL.panel, call);
    // The numbers reach the last model and picture; with none loaded they stay at their lowest.
    for (ObjectWidgets& w : PANEL.obj) {
        // Five models give a limit of 4; with none, the count gives -1 and the minimum of 0 wins.
        w.model.max = std::max(w.model.min, VQ3D_MODEL_COUNT - 1);
        // With no pictures the limit is -1, so the numbers from -4 to -1 can still be chosen.
        w.texture.max = std::max(w.texture.min, VQ3D_PICTURE_COUNT - 1);
    }
}

} // namespace tv
