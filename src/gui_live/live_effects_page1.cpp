// The posteffects editor's effects page 1: the page painter with its dotted separators between the
// groups, and the groups of the upper rows (levels, gray, negative, strobe, flip, mirror, zoom 2x
// with its preview, zoom, blur and the two colours).
#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>

#include "gfx/picture_ops.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/gui_hooks.h"
#include "gui_live/live_page1.h"
#include "gui_live/live_pfx_widgets.h"
#include "gui_live/live_screen.h"

namespace tv {

namespace {

// The painter: the page's frame, then the separators in the channel's colour, every second pixel.
void page1_draw(int32_t x, int32_t y, CustomWidget*) {
    // Has to come first, since it fills the page with black and would erase the separators.
    live_page_frame(x, y);
    const uint8_t* c = live_channel_colour();
    // A separator lies 3 pixels into cell row r, so row 6 is at y + 51 and row 46 at y + 371, the
    // heights where the vertical lines below start and end.
    auto row = [&](int32_t r, int32_t x0, int32_t x1) {
        gui_dotted_line(x0, y + 3 + 8 * r, x1, y + 3 + 8 * r, 2, c);
    };
    // These rows cross the whole page; the calls after them divide only the left, middle or right
    // column, whose bounds are x + 128 and x + 256.
    for (int32_t r : {6, 10, 16, 28, 38, 46}) row(r, x, x + 375);
    for (int32_t r : {23, 33}) row(r, x, x + 127);
    for (int32_t r : {33, 42, 44}) row(r, x + 128, x + 255);
    row(34, x + 256, x + 375);
    // The first line starts at row 6 because the levels group above it spans two columns, while
    // the line at x + 256 starts at the top. The last two divide the shared row at the bottom, and
    // the one at x + 320 stops at y + 410, just above the reset corner.
    gui_dotted_line(x + 128, y + 51, x + 128, y + 371, 2, c);
    gui_dotted_line(x + 256, y + 5, x + 256, y + 371, 2, c);
    gui_dotted_line(x + 160, y + 371, x + 160, y + 417, 2, c);
    gui_dotted_line(x + 320, y + 371, x + 320, y + 410, 2, c);
}
CustomWidget PAGE1_PAINTER{0, page1_draw, live_page_paint, nullptr, 0};

// Levels.
SliderWidget LEVEL_S[3] = {
    {SLIDER_VERTICAL, " #47#r", 3, 4, 0, 255, &PFX_EDIT.red_level, -1, nullptr, 0, nullptr, {}},
    {SLIDER_VERTICAL, " #57#g", 3, 4, 0, 255, &PFX_EDIT.green_level, -1, nullptr, 0, nullptr, {}},
    {SLIDER_VERTICAL, " #60#b", 3, 4, 0, 255, &PFX_EDIT.blue_level, -1, nullptr, 0, nullptr, {}},
};
// Each number edits the same field as the slider of its colour, with the same range, so the two
// show one value.
NumberWidget LEVEL_N[3] = {{"#02#~169~#47#r#02#ed", 0, 255, &PFX_EDIT.red_level, -1},
                           {"#02#~169~#57#g#02#reen", 0, 255, &PFX_EDIT.green_level, -1},
                           {"#02#~169~#60#b#02#lue", 0, 255, &PFX_EDIT.blue_level, -1}};
LabelWidget LEVELS_LABEL{"#0e#LEVELS"};
// Empty until live_page1_top_add connects each link to the generator byte of its level.
TpadCbWidget LEVEL_LINK[3]{};

ToggleWidget GRAY_T = LIVE_PFX_TOGGLE(gray, "#0e#GRAY");
ToggleWidget NEGA_T = LIVE_PFX_TOGGLE(nega, "#0e#NEGA");

// Flip and mirror.
LabelWidget FLIP_LABEL{"#0e#FLIP"}, MIRROR_LABEL{"#0e#MIRROR"}, MIRROR_SMOOTH_LABEL{"#0e#MIRROR SMOOTH"};
// The order counts: pairs of horizontal and vertical for flip, mirror and smooth mirror. The
// layout loop derives each toggle's column from its index.
ToggleWidget DIR_T[6] = {
    LIVE_PFX_TOGGLE(flip_hor, "#03#hor"),         LIVE_PFX_TOGGLE(flip_ver, "#03#ver"),
    LIVE_PFX_TOGGLE(mirror_hor, "#03#hor"),       LIVE_PFX_TOGGLE(mirror_ver, "#03#ver"),
    LIVE_PFX_TOGGLE(mirror_hor_cross, "#03#hor"), LIVE_PFX_TOGGLE(mirror_ver_cross, "#03#ver"),
};

// Strobe: the choice starts and stops it together with its frame counter.
const ChoiceEntry STROBO_ENTRIES[2] = {{"#0e#STROBO~166~#05#~160~~161~", "strobe off"},
                                       {"#0e#STROBO~166~#01#~162~~163~", "strobe on"}};
// The getter turns a non-zero strobe into 1, so its result fits the two entries. Switching on
// starts the counter at 1 and switching off clears it.
ChoiceWidget STROBO_C{2, 0, [] { return PFX_EDIT.strobo ? 1 : 0; },
                      [](int32_t v) { PFX_EDIT.strobo = PFX_EDIT.strobo_count = v ? 1 : 0; }, STROBO_ENTRIES};
ToggleWidget STROBO_XFD = LIVE_PFX_TOGGLE(strobo_xfd, "#03#xf");
LabelWidget STROBO_DELAY_LABEL{"#02#dly~199~~184~"}, STROBO_DELAY_MARK{"#02#~198~"};
NumberWidget STROBO_DELAY{"", 0, 255, &PFX_EDIT.strobo_delay, -1};

// Zoom 2x: the choice sets the zoom and its animation target together.
const ChoiceEntry ZOOM2X_ENTRIES[2] = {{"#0e#ZOOM~2~X~166~#05#~160~~161~", "zoom 2x off"},
                                       {"#0e#ZOOM~2~X~166~#01#~162~~163~", "zoom 2x on"}};
// As with the strobe, the getter yields just 0 or 1 to pick an entry, whatever non-zero number the
// zoom holds.
ChoiceWidget ZOOM2X_C{2, 0, [] { return PFX_EDIT.zoom2x ? 1 : 0; },
                      [](int32_t v) { PFX_EDIT.zoom2x = PFX_EDIT.zoom2x_target = v ? 1 : 0; },
                      ZOOM2X_ENTRIES};
NumberWidget ZOOM2X_X{"#02#~169~x", 0, 319, &PFX_EDIT.zoom2x_pos_x, -1};
NumberWidget ZOOM2X_Y{"#02#~169~y", 0, 239, &PFX_EDIT.zoom2x_pos_y, -1};
ToggleWidget ZOOM2X_MOUSE = LIVE_PFX_TOGGLE(zoom2x_mouse, "#03#mse");

// The zoom 2x preview: a 32 x 24 map of the 640 x 480 centre range with the zoomed box and a cross
// at the centre; a held button inside it moves the centre while the pointer does not drive it.
constexpr int32_t PREVIEW_W = 32, PREVIEW_H = 24;
// Allocated by live_page1_top_add and freed by live_page1_release; this unit owns its pixels.
Picture ZOOM2X_PIC{};
// The box corner last painted. The value -1 means that nothing is painted yet, and as a position
// from 0 up cannot give it, the next tick paints.
int32_t ZOOM2X_BOX_X = -1, ZOOM2X_BOX_Y = -1;

void zoom2x_input(AnimWidget*) {
    if (!(GUI_MOUSE.left || GUI_MOUSE.right) || PFX_EDIT.zoom2x_mouse) return;
    if (!gui_mouse_in_rect(0, 0, PREVIEW_W - 1, PREVIEW_H - 1)) return;
    // Dividing by the last pixel's index instead of the width makes both ends reachable: 0 gives
    // 0, 16 gives 329 and 31 gives 639. The y works alike, with 23 giving 479.
    PFX_EDIT.zoom2x_pos_x = GUI_MOUSE.x * 639 / 31;
    PFX_EDIT.zoom2x_pos_y = GUI_MOUSE.y * 479 / 23;
}

} // namespace

// Repaints the whole picture from a centre position: grey ground, box outline, then the cross on
// top. A picture that is not allocated, not 8-bit or not 32 x 24 is left alone, because the writes
// below assume that size and row length.
void live_zoom2x_preview_paint(Picture* pic, int32_t pos_x, int32_t pos_y) {
    if (!pic->pixels || pic->kind != PIC_8 || pic->width != PREVIEW_W || pic->height != PREVIEW_H) return;
    // Drops pixels outside the picture, so a position beyond the centre range cannot write past
    // the buffer.
    auto plot = [pic](int32_t x, int32_t y, uint8_t v) {
        if (x >= 0 && y >= 0 && x < PREVIEW_W && y < PREVIEW_H) pic->pixels[y * PREVIEW_W + x] = v;
    };
    std::fill_n(pic->pixels, PREVIEW_W * PREVIEW_H, uint8_t{64});
    // The box is half the map in each direction, so its corner moves over 0..16 and 0..12. A pos_x
    // of 320 gives columns 8..23, and 639 gives 16..31, flush with the right edge.
    const int32_t bx = pos_x * 16 / 639, by = pos_y * 12 / 479;
    for (int32_t i = 0; i < 16; ++i) {
        plot(bx + i, by, 128);
        plot(bx + i, by + 11, 128);
    }
    for (int32_t j = 0; j < 12; ++j) {
        plot(bx, by + j, 128);
        plot(bx + 15, by + j, 128);
    }
    // The centre uses the full map, unlike the box corner: 639 lands on column 31 and 479 on row
    // 23.
    const int32_t cx = pos_x * 31 / 639, cy = pos_y * 23 / 479;
    plot(cx, cy, 255);
    // The cross is a centre dot with four dots two pixels away. Each is drawn only where it fits:
    // 29 still allows a dot at 31, and 30 does not.
    if (cx < 30) plot(cx + 2, cy, 255);
    if (cx > 1) plot(cx - 2, cy, 255);
    if (cy > 1) plot(cx, cy - 2, 255);
    if (cy < 22) plot(cx, cy + 2, 255);
}

namespace {

// Works out the box corner, repaints the picture when it differs from the last one, and remembers
// it.
void zoom2x_tick(AnimWidget* a) {
    const int32_t px = PFX_EDIT.zoom2x_pos_x, py = PFX_EDIT.zoom2x_pos_y;
    // Must stay the same formula as in live_zoom2x_preview_paint, since the comparison stands for
    // what that function draws.
    const int32_t bx = px * 16 / 639, by = py * 12 / 479;
    if (bx != ZOOM2X_BOX_X || by != ZOOM2X_BOX_Y) {
        ZOOM2X_BOX_X = bx;
        ZOOM2X_BOX_Y = by;
        live_zoom2x_preview_paint(&ZOOM2X_PIC, px, py);
    }
    // Renewed on each tick, whether or not the picture was repainted, so the countdown does not
    // run out while the widget is ticked.
    a->countdown = GUI_REDRAW_FRAMES;
}
AnimWidget ZOOM2X_PREVIEW{&ZOOM2X_PIC, "zoom 2x centre", zoom2x_input, zoom2x_tick, 0};

// Zoom.
SliderWidget ZOOM_S{SLIDER_VERTICAL, nullptr, 3, 4, 0, 640, &PFX_EDIT.zoom_size, -1, nullptr, 0, nullptr, {}};
NumberWidget ZOOM_N{"#0e#~169~~170~ZOOM", 0, 640, &PFX_EDIT.zoom_size, -1};
ToggleWidget ZOOM_T = LIVE_PFX_TOGGLE(zoom, "#0e#~159~");
TpadCbWidget ZOOM_LINK{};

// Blur: the list shows the size 1..6 as its entry 0..5.
ToggleWidget BLUR_T = LIVE_PFX_TOGGLE(blur, "#0e#BLUR");
// Edits the same field as the list below, in sizes 1..6, so either one follows the other.
SliderWidget BLUR_S{SLIDER_VERTICAL, nullptr, 3, 3, 1, 6, &PFX_EDIT.blur_size, -1, nullptr, 0, nullptr, {}};
const ListEntry BLUR_ENTRIES[6] = {{0, 0, "1", nullptr},   {3, 0, " 10", nullptr}, {0, 1, "2", nullptr},
                                   {3, 1, " 12", nullptr}, {0, 2, "4", nullptr},   {3, 2, "124", nullptr}};
// The getter takes 1 off and the setter adds it back after clamping, so entry 5 stores size 6 and
// an index of -1 would store size 1.
ListWidget BLUR_L{0,
                  6,
                  -1,
                  [] { return PFX_EDIT.blur_size - 1; },
                  [](int32_t i) { PFX_EDIT.blur_size = std::clamp(i, 0, 5) + 1; },
                  0,
                  0,
                  BLUR_ENTRIES};

// The colours: the pickers edit the low byte of each channel's level, which always holds 0..255.
static_assert(std::endian::native == std::endian::little);
// On a little-endian machine the first byte of the level is its lowest, which the assertion above
// guarantees. A picker's write leaves the upper three bytes as they are, so the level stays in
// 0..255 only if it was there before.
uint8_t* low_byte(int32_t* level) {
    return reinterpret_cast<uint8_t*>(level);
}
LabelWidget FRONT_LABEL{"#0e#FRNT~167~~156~"}, BACK_LABEL{"#0e#BCGR~167~~156~"};
ColourWidget FRONT_COLOUR{}, BACK_COLOUR{};

} // namespace

// Fills the links, the colour pickers and the preview picture, then appends the painter and the
// upper groups at the cursor. It may run again for a rebuild, as each of these is set anew.
void live_page1_top_add(WidgetLayoutEntry*& e) {
    uint8_t* const level_gens[3] = {&PFX_EDIT.red_level_gen, &PFX_EDIT.green_level_gen,
                                    &PFX_EDIT.blue_level_gen};
    for (int32_t k = 0; k < 3; ++k) LEVEL_LINK[k] = live_gen_link(level_gens[k], 0);
    ZOOM_LINK = live_gen_link(&PFX_EDIT.zoom_size_gen, 0);
    FRONT_COLOUR = ColourWidget{low_byte(&PFX_EDIT.high_color_r),
                                low_byte(&PFX_EDIT.high_color_g),
                                low_byte(&PFX_EDIT.high_color_b),
                                -1,
                                0,
                                {},
                                0,
                                0};
    BACK_COLOUR = ColourWidget{low_byte(&PFX_EDIT.low_color_r),
                               low_byte(&PFX_EDIT.low_color_g),
                               low_byte(&PFX_EDIT.low_color_b),
                               -1,
                               0,
                               {},
                               0,
                               0};
    // Frees the picture of an earlier build before allocating, or a second build would leak it. On
    // the first call it is still zeroed.
    gfx_pic_free(&ZOOM2X_PIC);
    gfx_pic_alloc8(&ZOOM2X_PIC, PREVIEW_W, PREVIEW_H);
    // The new picture holds no preview yet. Without this reset, an unchanged position would match
    // the remembered corner and the tick would skip the paint.
    ZOOM2X_BOX_X = ZOOM2X_BOX_Y = -1;

    *e++ = {WK_CUSTOM, 0, 0, &PAGE1_PAINTER};
    // The sliders stand side by side at columns 1, 5 and 9, while each number and its link share a
    // row, 2 to 4.
    for (int32_t k = 0; k < 3; ++k) {
        *e++ = {WK_SLIDER, 1 + 4 * k, 1, &LEVEL_S[k]};
        *e++ = {WK_NUMBER, 13, 2 + k, &LEVEL_N[k]};
        *e++ = {WK_TPAD_CB, 23, 2 + k, &LEVEL_LINK[k]};
    }
    *e++ = {WK_LABEL, 13, 1, &LEVELS_LABEL};
    *e++ = {WK_TOGGLE, 33, 1, &GRAY_T};
    *e++ = {WK_TOGGLE, 33, 3, &NEGA_T};
    *e++ = {WK_LABEL, 1, 7, &FLIP_LABEL};
    *e++ = {WK_LABEL, 17, 7, &MIRROR_LABEL};
    *e++ = {WK_LABEL, 33, 7, &MIRROR_SMOOTH_LABEL};
    // k / 2 picks the group, at columns 1, 17 or 33 under its label, and k % 2 moves the vertical
    // toggle 7 cells right. For k = 3 this gives 16 + 1 + 7 = 24.
    for (int32_t k = 0; k < 6; ++k) *e++ = {WK_TOGGLE, (k / 2) * 16 + 1 + (k % 2) * 7, 9, &DIR_T[k]};
    // The list type is written out because the loop cannot deduce one from nested braces. Columns
    // 17 and 33 are pixels 136 and 264, just right of the separators at 128 and 256.
    for (const WidgetLayoutEntry& g :
         std::initializer_list<WidgetLayoutEntry>{{WK_CHOICE, 33, 5, &STROBO_C},
                                                  {WK_TOGGLE, 41, 1, &STROBO_XFD},
                                                  {WK_LABEL, 41, 3, &STROBO_DELAY_LABEL},
                                                  {WK_LABEL, 45, 4, &STROBO_DELAY_MARK},
                                                  {WK_NUMBER, 43, 5, &STROBO_DELAY},
                                                  {WK_CHOICE, 1, 11, &ZOOM2X_C},
                                                  {WK_ANIM, 1, 13, &ZOOM2X_PREVIEW},
                                                  {WK_NUMBER, 6, 13, &ZOOM2X_X},
                                                  {WK_NUMBER, 6, 14, &ZOOM2X_Y},
                                                  {WK_TOGGLE, 6, 15, &ZOOM2X_MOUSE},
                                                  {WK_SLIDER, 17, 11, &ZOOM_S},
                                                  {WK_NUMBER, 17, 15, &ZOOM_N},
                                                  {WK_TOGGLE, 21, 11, &ZOOM_T},
                                                  {WK_TPAD_CB, 21, 13, &ZOOM_LINK},
                                                  {WK_TOGGLE, 33, 11, &BLUR_T},
                                                  {WK_SLIDER, 33, 13, &BLUR_S},
                                                  {WK_LIST, 38, 13, &BLUR_L},
                                                  {WK_LABEL, 1, 17, &FRONT_LABEL},
                                                  {WK_LABEL, 9, 17, &BACK_LABEL},
                                                  {WK_COLOUR, 2, 18, &FRONT_COLOUR},
                                                  {WK_COLOUR, 10, 18, &BACK_COLOUR}})
        *e++ = g;
}

// The three parts write through one cursor. The top part goes first, as it puts the page painter
// at the head of the list. No end marker is written here, since the caller still appends the
// shared column.
void live_effects_page1_add(WidgetLayoutEntry*& e) {
    live_page1_top_add(e);
    live_page1_pads_add(e);
    live_page1_maps_add(e);
}

// Gives back the one picture allocated here; the next live_page1_top_add makes a new one.
void live_page1_release() {
    gfx_pic_free(&ZOOM2X_PIC);
}

} // namespace tv
