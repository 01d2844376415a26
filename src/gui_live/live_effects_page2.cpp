// The posteffects editor's second effects page. Its groups edit the working copy of the edited channel's
// settings: knob groups (a knob, its switch, a generator link to generator 3 or 4 and a number) for the
// colour, blur and 3D effects, the gapper, lens and twirl, copper, merge, modulo, gamma with its value
// and curve, the 3D plane and the kaleidoscope. The page's painter draws the black page in the channel's
// hatch frame with dotted rules between the groups.
#include "gui_live/live_effects_page2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/widgets.h"
#include "posteffects/pfx_settings.h"

namespace tv {

namespace {

// The edited channel's frame colour and hatch pattern.
struct PageLook {
    // The dotted rules and dividers of page_draw are drawn in this colour.
    uint8_t rgb[3];
    // A pattern number handed to gui_fill_pattern for the four strips of the frame.
    int32_t hatch;
};
const PageLook PAGE_LOOKS[4] = {{{192, 0, 0}, 3}, {{0, 128, 0}, 4}, {{0, 0, 192}, 5}, {{192, 192, 192}, 9}};
// Picks the look from the channel being edited. The index is clamped, so a channel of -1 gets the
// first look and a channel of 7 the fourth, and no read leaves the table.
const PageLook& page_look() {
    return PAGE_LOOKS[std::clamp(GUI_EDIT_CHANNEL, 0, 3)];
}

// A toggle over a settings byte: its caption, the link glyph and the switch.
#define PAGE_TOGGLE(byte, caption)                                                                           \
    ToggleWidget {                                                                                           \
        &PFX_EDIT.byte, -1, caption "~166~#05#~160~~161~", nullptr, caption "~166~#01#~162~~163~", nullptr   \
    }
// A direction toggle: the caption and an arrow, down while on.
#define PAGE_DIR(byte)                                                                                       \
    ToggleWidget {                                                                                           \
        &PFX_EDIT.byte, -1, "#03#dir~166~#00#~24~", nullptr, "#03#dir~166~#00#~25~", nullptr                 \
    }
// The slider stands 3 cells wide and 4 high, so its number belongs four rows below its top, as
// with the copper slider at row 21 and its number at row 25. The record holds a pointer to the
// value, not the value itself.
#define PAGE_SLIDER(value, lo, hi)                                                                           \
    SliderWidget {                                                                                           \
        SLIDER_VERTICAL, nullptr, 3, 4, lo, hi, value, -1, nullptr, 0, nullptr, {}                           \
    }

// A generator link to the page's generators 3 and 4.
TpadCbWidget page_link(uint8_t* byte) {
    // The byte given is where the choice of generator is stored. It has to stay at its address as
    // long as the widget is in use.
    return TpadCbWidget{{3, 4}, byte, 0, 0, 0, -1, -1};
}

// A knob group: knob at (x, y), its switch at (x + 3, y), the link at (x + 8, y), the number with the
// group's caption at (x, y + 3).
struct KnobGroup {
    KnobWidget knob;
    ToggleWidget on;
    TpadCbWidget link;
    NumberWidget number;
};
// Knob and number point at the same level, so an edit through one is seen by the other. A negative
// number_hi means the number ends where the knob does; a caller passes a value of its own when
// typing should reach further than turning.
KnobGroup knob_group(const char* caption, int32_t lo, int32_t hi, int32_t* level, uint8_t* on, uint8_t* gen,
                     int32_t number_hi = -1) {
    return KnobGroup{KnobWidget{nullptr, lo, hi, level, -1, nullptr, 0, {}},
                     ToggleWidget{on, -1, "#0e#~159~~166~#05#~160~~161~", nullptr,
                                  "#0e#~159~~166~#01#~162~~163~", nullptr},
                     page_link(gen), NumberWidget{caption, lo, number_hi < 0 ? hi : number_hi, level, -1}};
}
// Appends the group's four entries and moves the caller's cursor past them. The entries keep
// pointers into the group, so the group must outlive the list; the groups passed here are globals
// of this file. A group takes four rows, y to y + 3.
void add_group(WidgetLayoutEntry*& e, KnobGroup& g, int32_t x, int32_t y) {
    *e++ = {WK_KNOB, x, y, &g.knob};
    *e++ = {WK_TOGGLE, x + 3, y, &g.on};
    *e++ = {WK_TPAD_CB, x + 8, y, &g.link};
    *e++ = {WK_NUMBER, x, y + 3, &g.number};
}

// The widgets below store addresses taken through this reference. They go on working when another
// channel is edited as long as its settings are copied into PFX_EDIT in place.
PfxSettings& S = PFX_EDIT;

KnobGroup HUE = knob_group("~169~~170~#0e#HUE", 0, 383, &S.hue_level, &S.hue, &S.hue_level_gen);
KnobGroup SATURE =
    knob_group("~169~~170~#0e#SATURE", 0, 127, &S.saturation_level, &S.saturation, &S.saturation_level_gen);
KnobGroup HISTO = knob_group("~169~~170~#0e#HISTO-DST", 0, 320, &S.histodistort_level, &S.histodistort,
                             &S.histodistort_level_gen);
KnobGroup LUMA_BLUR =
    knob_group("~169~~170~#0e#LUMA BLUR", 0, 255, &S.luma_blur_size, &S.luma_blur, &S.luma_blur_size_gen);
KnobGroup EMBOSS_BLUR = knob_group("~169~~170~#0e#EMBOSS BL", 0, 255, &S.emboss_blur_size, &S.emboss_blur,
                                   &S.emboss_blur_size_gen);
KnobGroup GAUSS =
    knob_group("~169~~170~#0e#GAUSS. BL", 0, 255, &S.gausian_size, &S.gausian, &S.gausian_size_gen);
KnobGroup VERTICAL3D = knob_group("~169~~170~#0e#VERTIC ~3~D", 0, 255, &S.vertical3d_size, &S.vertical3d,
                                  &S.vertical3d_size_gen);
// The knob ends at 999 while the number accepts up to 1000. Both start at 200, so neither offers a
// lower level.
KnobGroup VECTORIZE = knob_group("~169~~170~#0e#VECTORIZE", 200, 999, &S.vectorize_level, &S.vectorize,
                                 &S.vectorize_level_gen, 1000);
KnobGroup STRETCH =
    knob_group("~169~~170~#0e#STRETCH", 0, 255, &S.stretch_level, &S.stretch, &S.stretch_level_gen);
KnobGroup TILE = knob_group("~169~~170~#0e#TILE", 0, 255, &S.tile_size, &S.tile, &S.tile_size_gen);
// The number goes up to 320, past the knob's end at 255. Levels between 256 and 320 can therefore
// be entered as a number but not reached with the knob.
KnobGroup ANAGLYPH =
    knob_group("~169~~170~#0e#ANAGLYPH", 0, 255, &S.anaglyph_level, &S.anaglyph, &S.anaglyph_level_gen, 320);
KnobGroup PIXEL_INT = knob_group("~169~~170~#0e#PIXEL INT", 0, 255, &S.pixelate_interpol_size,
                                 &S.pixelate_interpol, &S.pixelate_interpol_size_gen);
KnobGroup LUMA_PIX =
    knob_group("~169~~170~#0e#LUMA PIX", 0, 255, &S.luma_pixel_size, &S.luma_pixel, &S.luma_pixel_size_gen);
// The range starts at 16, so neither the knob nor the number offers a step of zero.
KnobGroup CONTOUR =
    knob_group("~169~~170~#0e#CONTOUR", 16, 255, &S.countour_step, &S.countour, &S.countour_step_gen);
KnobGroup RADIAL3D =
    knob_group("~169~~170~#0e#RADIAL ~3~D", 0, 255, &S.sphere3d_size, &S.sphere3d, &S.sphere3d_size_gen);

// The type boxes.
const BoxEntry LUMA_TYPES[4] = {{"lite~136~~137~", nullptr},
                                {"dark~136~~137~", nullptr},
                                {"lite~138~~190~", nullptr},
                                {"dark~138~~190~", nullptr}};
const BoxEntry GAUSS_TYPES[3] = {{"hor", nullptr}, {"ver", nullptr}, {"gau", nullptr}};
const BoxEntry VERTICAL3D_TYPES[5] = {{"line~136~~137~", nullptr},
                                      {"line~138~~190~", nullptr},
                                      {"wire~136~~137~", nullptr},
                                      {"wire~138~~190~", nullptr},
                                      {"alfa~136~~137~", nullptr}};
// The position in a type table is the value stored in the settings, here 0 for wire and 1 for
// flat. Reordering a table changes what already stored settings mean.
const BoxEntry VECTORIZE_TYPES[2] = {{"wire~136~~137~", nullptr}, {"flat~136~~137~", nullptr}};
const BoxEntry STRETCH_TYPES[4] = {
    {"horizn", nullptr}, {"vertic", nullptr}, {"skwhor", nullptr}, {"skwver", nullptr}};
const BoxEntry ANAGLYPH_TYPES[2] = {{"r-b", nullptr}, {"r-g", nullptr}};
const BoxEntry COPPER_TYPES[7] = {{"lft", nullptr}, {"rgt", nullptr}, {"top", nullptr}, {"btm", nullptr},
                                  {"all", nullptr}, {"l+r", nullptr}, {"t+b", nullptr}};
const BoxEntry CONTOUR_TYPES[6] = {{"cntr~136~~137~", nullptr}, {"lite~136~~137~", nullptr},
                                   {"shad~136~~137~", nullptr}, {"cntr~138~~190~", nullptr},
                                   {"lite~138~~190~", nullptr}, {"shad~138~~190~", nullptr}};
// The blends of merge, as the feedback's: the cross transition's three letters, then the nine others.
const BoxEntry BLEND_TYPES[10] = {{"CRS", nullptr}, {"LUM", nullptr}, {"LSH", nullptr}, {"COL", nullptr},
                                  {"ADD", nullptr}, {"ADS", nullptr}, {"DIF", nullptr}, {"OFF", nullptr},
                                  {"LMC", nullptr}, {"LCI", nullptr}};
const BoxEntry MODULO_TYPES[1] = {{"v1", nullptr}};
const BoxEntry AXIS_TYPES[3] = {{"x-ax", nullptr}, {"y-ax", nullptr}, {"z-ax", nullptr}};
const BoxEntry KALEIDO_TYPES[2] = {{"v1", nullptr}, {"v2", nullptr}};

// The first value is the number of entries and has to agree with the length of the table given
// last. The box writes the chosen index into the settings byte.
BoxWidget LUMA_BLUR_BOX{4, &S.luma_blur_type, -1, LUMA_TYPES};
// The gaussian type is an int of the record: the box reads and writes it through its callbacks.
BoxCbWidget GAUSS_BOX{3, [] { return PFX_EDIT.gausian_type; }, [](int32_t v) { PFX_EDIT.gausian_type = v; },
                      -1, GAUSS_TYPES};
BoxWidget VERTICAL3D_BOX{5, &S.vertical3d_type, -1, VERTICAL3D_TYPES};
BoxWidget VECTORIZE_BOX{2, &S.vectorize_type, -1, VECTORIZE_TYPES};
BoxWidget STRETCH_BOX{4, &S.stretch_type, -1, STRETCH_TYPES};
BoxWidget ANAGLYPH_BOX{2, &S.anaglyph_type, -1, ANAGLYPH_TYPES};
// Shares its type table with the luma blur box, so a change to the names or their order affects
// both effects.
BoxWidget LUMA_PIX_BOX{4, &S.luma_pixel_type, -1, LUMA_TYPES};
BoxWidget CONTOUR_BOX{6, &S.countour_type, -1, CONTOUR_TYPES};
const ChoiceEntry RADIAL_TYPES[2] = {{"#09#~175~lite~134~", "light"}, {"#09#~175~dark~134~", "dark"}};
// A stored type other than zero shows as dark, while the setter writes back strictly 0 or 1.
ChoiceWidget RADIAL_TYPE{2, 0, [] { return PFX_EDIT.sphere3d_type ? 1 : 0; },
                         [](int32_t v) { PFX_EDIT.sphere3d_type = static_cast<uint8_t>(v ? 1 : 0); },
                         RADIAL_TYPES};

// Gapper: switching it on starts its run afresh.
KnobWidget GAPPER_KNOB{nullptr, 2, 64, &S.gapper_frames, -1, nullptr, 0, {}};
NumberWidget GAPPER_N{"~169~~170~#0e#GAPPER", 2, 64, &S.gapper_frames, -1};
const ChoiceEntry GAPPER_ENTRIES[2] = {{"#0e#~159~~166~#05#~160~~161~", "gapper off"},
                                       {"#0e#~159~~166~#01#~162~~163~", "gapper on"}};
// A choice with callbacks takes the place of a plain toggle because switching on has to do more
// than store a byte.
ChoiceWidget GAPPER_ON{2, 0, [] { return PFX_EDIT.gapper ? 1 : 0; },
                       [](int32_t v) {
                           PFX_EDIT.gapper = v ? 1 : 0;
                           // Both run counters go back to zero whenever "on" is chosen, even if
                           // the gapper was already on. Switching off leaves them as they are.
                           if (v) PFX_EDIT.gapper_count = PFX_EDIT.gapper_full = 0;
                       },
                       GAPPER_ENTRIES};
// The gapper's generator link is stored in spare_gen. Despite its name the byte is in use, so it
// must not be given to another effect.
TpadCbWidget GAPPER_LINK = page_link(&S.spare_gen);
ToggleWidget GAPPER_XFD = PAGE_TOGGLE(gapper_xfd, "#03#xfd");

// Lens and twirl: one slider and number over the level the selector picks.
SliderWidget LENS_S = PAGE_SLIDER(&PFX_LENS_LEVEL, 0, 255);
NumberWidget LENS_N{"#0e#~169~~170~LENS/TWRL", 0, 255, &PFX_LENS_LEVEL, -1};
ToggleWidget LENS_ON = PAGE_TOGGLE(lens_twirl, "#0e#~159~");
const BoxEntry LENS_TYPES[2] = {{"lens#0a#~182~", nullptr}, {"twirl", nullptr}};
// Reading the mode has a side effect: it points the slider and the number at the level that
// belongs to the mode. This way they also follow when the settings are replaced from elsewhere,
// not just when the box is clicked. Mode 0 selects PFX_LENS_LEVEL and mode 1 PFX_TWIRL_LEVEL; with
// another value both keep the level they had.
int32_t lens_mode_get() {
    const int32_t mode = PFX_EDIT.twirl_mode;
    if (mode == 0 || mode == 1) LENS_S.value = LENS_N.value = mode ? &PFX_TWIRL_LEVEL : &PFX_LENS_LEVEL;
    return mode;
}
// The setter stores the mode alone. Slider and number move to the other level the next time
// lens_mode_get runs.
BoxCbWidget LENS_MODE{2, lens_mode_get, [](int32_t v) { PFX_EDIT.twirl_mode = static_cast<uint8_t>(v); }, -1,
                      LENS_TYPES};

// Copper.
SliderWidget COPPER_S = PAGE_SLIDER(&S.copper_level, 0, 255);
NumberWidget COPPER_N{"#0e#~169~~170~COPPER", 0, 255, &S.copper_level, -1};
ToggleWidget COPPER_ON = PAGE_TOGGLE(copper, "#0e#~159~");
BoxWidget COPPER_BOX{7, &S.copper_type, -1, COPPER_TYPES};
TpadCbWidget COPPER_LINK = page_link(&S.copper_level_gen);
ToggleWidget COPPER_SHADE = PAGE_TOGGLE(copper_shade, "#03#sh");

// Merge.
ToggleWidget MERGE_ON = PAGE_TOGGLE(merge, "#0e#MERGE");
SliderWidget MERGE_S = PAGE_SLIDER(&S.merge_level, 0, 255);
NumberWidget MERGE_N{"#02#~169~level", 0, 255, &S.merge_level, -1};
BoxWidget MERGE_BOX{10, &S.merge_fader, -1, BLEND_TYPES};
ToggleWidget MERGE_DIR = PAGE_DIR(merge_level_dir);
TpadCbWidget MERGE_LINK = page_link(&S.merge_level_gen);
ToggleWidget MERGE_SWAP = PAGE_TOGGLE(merge_swap, "#0e#MERGE SWAP");

// Modulo.
ToggleWidget MODULO_ON = PAGE_TOGGLE(modulo, "#0e#MODULO");
BoxWidget MODULO_BOX{1, &S.modulo_type, -1, MODULO_TYPES};

// Gamma: its value as text and its curve.
ToggleWidget GAMMA_ON = PAGE_TOGGLE(gamma, "#0e#GAMMA");
SliderWidget GAMMA_S = PAGE_SLIDER(&S.gamma_level, 0, 255);
NumberWidget GAMMA_N{"#02#~169~level", 0, 255, &S.gamma_level, -1};
// The text is made from the level on each call of the callback, so no copy of it has to be kept in
// step with the slider.
TextWidget GAMMA_TEXT{
    {},
    [](void*, char* scratch) { return live_gamma_text(PFX_EDIT.gamma_level, scratch, TEXT_WIDGET_BYTES); },
    nullptr,
    nullptr,
    nullptr,
    0};
// One byte per pixel, 576 in all. GAMMA_CURVE points here, and live_gamma_curve writes through
// that pointer.
uint8_t GAMMA_PIXELS[24 * 24];
Picture GAMMA_CURVE{PIC_8, 24, 24, GAMMA_PIXELS, nullptr, nullptr, 0};
// The level the curve was last drawn for. -1 lies outside the slider's 0..255 and so forces a
// drawing on the next tick.
int32_t GAMMA_DRAWN = -1;
// Recomputes the curve only when the level differs from the one last drawn, whichever widget or
// copy changed it. The countdown is set after the pixels are ready and asks for the picture to be
// shown again for GUI_REDRAW_FRAMES.
void gamma_tick(AnimWidget* a) {
    if (PFX_EDIT.gamma_level == GAMMA_DRAWN) return;
    GAMMA_DRAWN = PFX_EDIT.gamma_level;
    live_gamma_curve(GAMMA_DRAWN, &GAMMA_CURVE);
    a->countdown = GUI_REDRAW_FRAMES;
}
AnimWidget GAMMA_ANIM{&GAMMA_CURVE, nullptr, nullptr, gamma_tick, 0};

// The 3D plane: knob and counter turn the axis the control byte picks; another value shows 0 and
// takes no edit.
int32_t* plane_angle() {
    // Returns the address of the angle itself, so the getter and the setter below cannot disagree
    // about the axis. Callers have to check for null.
    switch (PFX_EDIT.plane3d_angle_control) {
    case 0: return &PFX_EDIT.plane3d_angle_x;
    case 1: return &PFX_EDIT.plane3d_angle_y;
    case 2: return &PFX_EDIT.plane3d_angle_z;
    default: return nullptr;
    }
}
int32_t plane_angle_get() {
    const int32_t* a = plane_angle();
    return a ? *a : 0;
}
void plane_angle_set(int32_t v) {
    // An edit made while no axis is selected is dropped without a trace.
    if (int32_t* a = plane_angle()) *a = v;
}
ToggleWidget PLANE_ON = PAGE_TOGGLE(plane3d, "#0e#~3~D PLANE");
// Uses callbacks instead of a fixed pointer because the value behind the knob changes with the
// axis. The counter below shares the same two functions and so shows the same angle.
KnobCbWidget PLANE_KNOB{nullptr, 0, 511, plane_angle_get, plane_angle_set, -1, nullptr, 0, {}};
CounterWidget PLANE_COUNTER{"#02#~169~rotate", 0, 511, plane_angle_get, plane_angle_set, -1};
TpadCbWidget PLANE_LINK = page_link(&S.plane3d_angle_gen);
// Writes the byte that plane_angle reads. Picking another axis makes knob and counter show that
// axis's angle and leaves the three stored angles alone.
BoxWidget PLANE_AXIS{3, &S.plane3d_angle_control, -1, AXIS_TYPES};
SliderWidget PLANE_SCALE_S = PAGE_SLIDER(&S.plane3d_scale, 0, 255);
NumberWidget PLANE_SCALE_N{"#02#~169~scale", 0, 255, &S.plane3d_scale, -1};
// The pad and the numbers PLANE_X and PLANE_Y work on the same two positions over the same range,
// -64 to 64, so either way of editing shows in the other.
PadWidget PLANE_PAD{25, 25, -64, 64, -64, 64, &S.plane3d_pos_x, &S.plane3d_pos_y, 0, 0, nullptr, 0, {}};
LabelWidget PLANE_POS_LABEL{"#02#pos"};
NumberWidget PLANE_X{"#02#~169~x", -64, 64, &S.plane3d_pos_x, -1};
NumberWidget PLANE_Y{"#02#~169~y", -64, 64, &S.plane3d_pos_y, -1};

// The kaleidoscope.
ToggleWidget KALEIDO_ON = PAGE_TOGGLE(kaleido, "#0e#KALEIDO");
BoxWidget KALEIDO_BOX{2, &S.kaleido_type, -1, KALEIDO_TYPES};
TpadCbWidget KALEIDO_LINK = page_link(&S.kaleido_size_gen);
// Slider and number both hold the size within 32..480, so neither offers a size of zero.
SliderWidget KALEIDO_S = PAGE_SLIDER(&S.kaleido_size, 32, 480);
NumberWidget KALEIDO_N{"#02#~169~size", 32, 480, &S.kaleido_size, -1};
KnobWidget KALEIDO_ROT_KNOB{nullptr, -64, 64, &S.kaleido_rot, -1, nullptr, 0, {}};
NumberWidget KALEIDO_ROT_N{"#02#~169~r", -64, 64, &S.kaleido_rot, -1};
PadWidget KALEIDO_PAD{25, 25, -64, 64, -64, 64, &S.kaleido_pos_x, &S.kaleido_pos_y, 0, 0, nullptr, 0, {}};
NumberWidget KALEIDO_X{"#02#~169~x", -64, 64, &S.kaleido_pos_x, -1};
NumberWidget KALEIDO_Y{"#02#~169~y", -64, 64, &S.kaleido_pos_y, -1};
LabelWidget KALEIDO_POS_LABEL{"#02#pos"};

#undef PAGE_TOGGLE
#undef PAGE_DIR
#undef PAGE_SLIDER

// The painter: black page, the channel's hatch frame (open at the bottom right for the reset button),
// dotted rules between the groups, the column dividers and the generator row's dividers.
void page_draw(int32_t x, int32_t y, CustomWidget*) {
    const uint8_t black[3] = {0, 0, 0};
    const PageLook& look = page_look();
    // The black has to come first, since the strips and rules are drawn on top of it.
    gui_fill_rect(x + 1, y + 1, 374, 422, black);
    gui_fill_pattern(x + 1, y + 1, 374, 4, look.hatch);
    // Runs from x + 1 to x + 319, while the right strip below ends at y + 410. Together they leave
    // the corner free; widening either one would cover the reset button's place.
    gui_fill_pattern(x + 1, y + 418, 319, 4, look.hatch);
    gui_fill_pattern(x + 1, y + 1, 4, 422, look.hatch);
    gui_fill_pattern(x + 370, y + 1, 4, 410, look.hatch);
    // Takes a row in cells of 8 pixels and puts the line near the middle of that row. Row 46 gives
    // y + 3 + 368 = y + 371, which is where the column dividers end and the generator row's
    // dividers begin.
    auto rule = [&](int32_t row, int32_t x0, int32_t x1) {
        gui_dotted_line(x0, y + 3 + 8 * row, x1, y + 3 + 8 * row, 2, look.rgb);
    };
    rule(46, x, x + 375);
    // These are the free rows between the groups of the left and middle columns. The step is five
    // rows except from 20 to 26, where lens and copper need five rows of their own for a slider
    // and its number. Moving a group in build_list means moving its rule here.
    for (int32_t row : {5, 10, 15, 20, 26, 31, 36, 41}) {
        rule(row, x, x + 127);
        rule(row, x + 128, x + 255);
    }
    // The right column has its own spacing: the rows lie just above merge swap, modulo, gamma, the
    // 3D plane and the kaleidoscope, which start at rows 9, 11, 15, 23 and 36.
    for (int32_t row : {8, 10, 14, 22, 35}) rule(row, x + 256, x + 375);
    gui_dotted_line(x + 128, y + 1, x + 128, y + 371, 2, look.rgb);
    gui_dotted_line(x + 256, y + 1, x + 256, y + 371, 2, look.rgb);
    // The generator row is split in other places than the columns above it, so its dividers start
    // at the rule of row 46 instead of continuing the column dividers.
    gui_dotted_line(x + 160, y + 371, x + 160, y + 417, 2, look.rgb);
    gui_dotted_line(x + 320, y + 371, x + 320, y + 417, 2, look.rgb);
}
// The counterpart of page_draw for the text cells: its arguments are cell positions, not pixels.
// It starts one cell in from the panel's corner.
void page_paint(int32_t cx, int32_t cy, CustomWidget*) {
    gui_cells_clear(cx + 1, cy + 1, 45, 52);
}
CustomWidget PAGE_PAINTER{0, page_draw, page_paint, nullptr, 0};

// The append helpers do not check for room, so the list must stay large enough for what build_list
// writes. At present that is 122 entries including the end entry.
WidgetLayoutEntry PAGE_LIST[160]{};

// Copies the entries, so the braced list at the call may be temporary. The widgets the entries
// point to may not be.
void add_all(WidgetLayoutEntry*& e, std::initializer_list<WidgetLayoutEntry> entries) {
    for (const WidgetLayoutEntry& w : entries) *e++ = w;
}

// Writes the list from its start each time, so building the page again replaces the old entries
// instead of adding to them. The painter's entry leads, ahead of the widgets that stand on its
// black ground, and the end entry closes the list.
void build_list() {
    WidgetLayoutEntry* e = PAGE_LIST;
    *e++ = {WK_CUSTOM, 0, 0, &PAGE_PAINTER};
    // The left column.
    add_group(e, HUE, 1, 1);
    add_group(e, SATURE, 1, 6);
    // Laid out like a knob group, with the switch three and the link eight cells to the right of
    // the knob. It is entered by hand because its switch is a choice and it has one more toggle.
    add_all(e, {{WK_KNOB, 1, 11, &GAPPER_KNOB},
                {WK_NUMBER, 1, 14, &GAPPER_N},
                {WK_CHOICE, 4, 11, &GAPPER_ON},
                {WK_TPAD_CB, 9, 11, &GAPPER_LINK},
                {WK_TOGGLE, 9, 12, &GAPPER_XFD}});
    add_group(e, HISTO, 1, 16);
    // The slider fills rows 21 to 24 and the number row 25, one row more than a knob group takes.
    // For this reason the next group starts at row 27.
    add_all(e, {{WK_SLIDER, 1, 21, &LENS_S},
                {WK_NUMBER, 1, 25, &LENS_N},
                {WK_TOGGLE, 5, 21, &LENS_ON},
                {WK_BOX_CB, 5, 22, &LENS_MODE}});
    // The type box of a knob group goes four cells right of the knob and one row below the switch,
    // here at (5, 28) for a group at (1, 27).
    add_group(e, LUMA_BLUR, 1, 27);
    *e++ = {WK_BOX, 5, 28, &LUMA_BLUR_BOX};
    add_group(e, EMBOSS_BLUR, 1, 32);
    add_group(e, GAUSS, 1, 37);
    *e++ = {WK_BOX_CB, 5, 38, &GAUSS_BOX};
    add_group(e, VERTICAL3D, 1, 42);
    *e++ = {WK_BOX, 5, 43, &VERTICAL3D_BOX};
    // The middle column.
    add_group(e, VECTORIZE, 17, 1);
    *e++ = {WK_BOX, 21, 2, &VECTORIZE_BOX};
    add_group(e, STRETCH, 17, 6);
    *e++ = {WK_BOX, 21, 7, &STRETCH_BOX};
    add_group(e, TILE, 17, 11);
    add_group(e, ANAGLYPH, 17, 16);
    *e++ = {WK_BOX, 21, 17, &ANAGLYPH_BOX};
    // Takes the same rows as lens and twirl on the left, so the rules at rows 20 and 26 fit both
    // columns.
    add_all(e, {{WK_SLIDER, 17, 21, &COPPER_S},
                {WK_NUMBER, 17, 25, &COPPER_N},
                {WK_TOGGLE, 21, 21, &COPPER_ON},
                {WK_BOX, 21, 22, &COPPER_BOX},
                {WK_TPAD_CB, 21, 23, &COPPER_LINK},
                {WK_TOGGLE, 26, 21, &COPPER_SHADE}});
    add_group(e, PIXEL_INT, 17, 27);
    add_group(e, LUMA_PIX, 17, 32);
    *e++ = {WK_BOX, 21, 33, &LUMA_PIX_BOX};
    add_group(e, CONTOUR, 17, 37);
    *e++ = {WK_BOX, 21, 38, &CONTOUR_BOX};
    add_group(e, RADIAL3D, 17, 42);
    *e++ = {WK_CHOICE, 22, 43, &RADIAL_TYPE};
    // The right column.
    add_all(e, {{WK_TOGGLE, 33, 1, &MERGE_ON},        {WK_SLIDER, 33, 3, &MERGE_S},
                {WK_NUMBER, 33, 7, &MERGE_N},         {WK_BOX, 37, 3, &MERGE_BOX},
                {WK_TOGGLE, 37, 4, &MERGE_DIR},       {WK_TPAD_CB, 37, 5, &MERGE_LINK},
                {WK_TOGGLE, 33, 9, &MERGE_SWAP},      {WK_TOGGLE, 33, 11, &MODULO_ON},
                {WK_BOX, 33, 13, &MODULO_BOX},        {WK_TOGGLE, 33, 15, &GAMMA_ON},
                {WK_SLIDER, 33, 17, &GAMMA_S},        {WK_NUMBER, 33, 21, &GAMMA_N},
                {WK_TEXT, 37, 19, &GAMMA_TEXT},       {WK_ANIM, 42, 15, &GAMMA_ANIM},
                {WK_TOGGLE, 33, 23, &PLANE_ON},       {WK_KNOB_CB, 33, 25, &PLANE_KNOB},
                {WK_COUNTER, 33, 28, &PLANE_COUNTER}, {WK_TPAD_CB, 38, 25, &PLANE_LINK},
                {WK_BOX, 37, 26, &PLANE_AXIS},        {WK_SLIDER, 33, 30, &PLANE_SCALE_S},
                {WK_NUMBER, 33, 34, &PLANE_SCALE_N},  {WK_PAD, 37, 30, &PLANE_PAD},
                {WK_LABEL, 41, 30, &PLANE_POS_LABEL}, {WK_NUMBER, 41, 31, &PLANE_X},
                {WK_NUMBER, 41, 32, &PLANE_Y},        {WK_TOGGLE, 33, 36, &KALEIDO_ON},
                {WK_BOX, 33, 38, &KALEIDO_BOX},       {WK_TPAD_CB, 33, 39, &KALEIDO_LINK},
                {WK_SLIDER, 33, 41, &KALEIDO_S},      {WK_NUMBER, 33, 45, &KALEIDO_N},
                {WK_KNOB, 41, 38, &KALEIDO_ROT_KNOB}, {WK_NUMBER, 41, 41, &KALEIDO_ROT_N},
                {WK_PAD, 37, 41, &KALEIDO_PAD},       {WK_NUMBER, 41, 42, &KALEIDO_X},
                {WK_NUMBER, 41, 43, &KALEIDO_Y},      {WK_LABEL, 41, 44, &KALEIDO_POS_LABEL}});
    *e = {LAYOUT_END_KIND, 0, 0, nullptr};
}

} // namespace

// Writes into the caller's buffer and returns that same buffer, so the text lives as long as the
// buffer does. A text longer than size is cut off, still with its terminator.
const char* live_gamma_text(int32_t level, char* scratch, int32_t size) {
    const float d = (level - 128) / 128.0f;
    // Above 128 the distance counts twice, so the upper half of the slider covers twice the range
    // of the lower. Level 0 gives 0.000, 64 gives 0.500, 128 gives 1.000, 192 gives 2.000 and 255
    // gives 2.984.
    const float g = d + 1.0f + (level > 128 ? d : 0.0f);
    std::snprintf(scratch, size_t(size), "#02#~231~=#00#%.03f", double(g));
    return scratch;
}

void live_gamma_curve(int32_t level, Picture* curve) {
    // A picture without pixels or of another size is left untouched, because the loops below use
    // 24 as both the row length and the height.
    if (!curve->pixels || curve->width != 24 || curve->height != 24) return;
    uint8_t* px = curve->pixels;
    std::memset(px, 64, 24 * 24);
    // The diagonal from bottom left to top right is the line of an unchanged picture, kept as a
    // dimmer reference behind the curve.
    for (int32_t i = 0; i < 24; ++i) px[(23 - i) * 24 + i] = 128;
    const double d = (level - 129) / 128.0;
    // The exponent used for the curve is 1 / e. Level 129 gives e = 1 and a curve on the diagonal,
    // 193 gives e = 2 and a curve above it, and 65 gives e = 0.5 and a curve below it.
    const double e = d + 1.0 + (level >= 129 ? d : 0.0);
    int32_t previous = -1;
    for (int32_t i = 0; i < 24; ++i) {
        // An exponent of 0 or below sends the row off the top (or to no number at all): row 23.
        const double r = std::trunc(23.0 - 23.0 * std::pow(i / 23.0, 1.0 / e));
        // The test has to come before the cast, because converting an infinite or undefined double
        // to an integer has no defined result.
        const int32_t row = std::isfinite(r) && r >= 0.0 ? std::min(23, static_cast<int32_t>(r)) : 23;
        px[row * 24 + i] = 255;
        // Closes the gap where the curve climbs more than one row between columns. With the last
        // column at row 20 and this one at row 17, rows 17, 18 and 19 are set. The starting value
        // of -1 keeps the first column from being filled, and since the curve does not fall from
        // left to right over levels 0 to 255, the other direction needs no case.
        if (previous > row + 1)
            for (int32_t k = row; k < previous; ++k) px[k * 24 + i] = 255;
        previous = row;
    }
}

void live_effects_page2_build(Panel* page, const WidgetLayoutEntry* shared) {
    // The first tick after a build draws the curve anew, even when the level is the same as
    // before.
    GAMMA_DRAWN = -1;
    build_list();
    // The list has to be complete by now, as it is handed over here. The shared rows come in a
    // list of their own and are added once the panel has been started.
    live_panel_build(page, "EFFECTS 2", 0, 0, 48, 54, PAGE_LIST);
    live_panel_add_list(page, shared);
}

} // namespace tv
