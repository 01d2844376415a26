// The master effects panel: contrast, brightness, colorize and its colour, blur with its mode and
// sequence, time distortion, the pointer and general generators and the key levels, each bound to the
// mixer's settings or to the generator switch beside them.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/show_time.h"
#include "control/event.h"
#include "gfx/picture_ops.h"
#include "gui/gui_draw.h"
#include "gui_live/live_gen_row.h"
#include "gui_live/live_layout.h"
#include "gui_live/live_pictures.h"
#include "gui_live/live_screen.h"
#include "mixer/mixer_blur.h"
#include "mixer/mixer_colour.h"
#include "mixer/mixer_state.h"

namespace tv {

namespace {

const ChoiceEntry GEN_ENTRIES[2] = {{"gen~166~~160~~161~", "generator off"},
                                    {"gen~166~~162~~163~", "generator on"}};
const ChoiceEntry GRAY_ENTRIES[2] = {{"gray~166~~160~~161~", "off"}, {"gray~166~~162~~163~", "on"}};
const ChoiceEntry SEQ_ENTRIES[2] = {{"seq~166~~160~~161~", "sequence off"},
                                    {"seq~166~~162~~163~", "sequence on"}};
const ChoiceEntry ONOFF_ENTRIES[2] = {{"~159~~166~~160~~161~", "off"}, {"~159~~166~~162~~163~", "on"}};
const ChoiceEntry CLEAR_ENTRIES[2] = {{"clear~166~~160~~161~", "off"}, {"clear~166~~162~~163~", "on"}};

// A generator switch over one of the mixer's ints.
template <int32_t MixerState::*Field> struct Switch {
    // The field is a template argument, so each switch gets its own pair of plain functions and
    // stores no pointer to its setting. Any non-zero value reads as 1, and only 0 or 1 is written
    // back.
    static int32_t get() { return MIXER.*Field ? 1 : 0; }
    static void set(int32_t v) { MIXER.*Field = v ? 1 : 0; }
};
template <int32_t MixerState::*Field> ChoiceWidget gen_choice() {
    return ChoiceWidget{2, 0, Switch<Field>::get, Switch<Field>::set, GEN_ENTRIES};
}

// The colorize sliders' pictures.
void colorize_draw(SliderWidget* s);
void colour_draw(SliderWidget* s);
void key_colour_draw(SliderWidget* s);

// A slider and the number that goes with it point at the same mixer int, so a change made through
// one is what the other reads. Their limits are given twice and must be kept equal by hand.
SliderWidget CONTRAST_S{SLIDER_VERTICAL, nullptr, 5, 4, 0, 127, &MIXER.contrast, -1, nullptr, 0, nullptr, {}};
NumberWidget CONTRAST_N{"~169~~167~~167~~167~~167~~170~#08#CONTRAST", 0, 127, &MIXER.contrast, -1};
ChoiceWidget CONTRAST_G = gen_choice<&MixerState::contrast_gen>();
SliderWidget BRIGHT_S{SLIDER_VERTICAL, nullptr, 5, 4, 0, 127, &MIXER.brightness, -1, nullptr, 0, nullptr, {}};
NumberWidget BRIGHT_N{"~169~~167~~167~~170~#08#BRIGHTNESS", 0, 127, &MIXER.brightness, -1};
ChoiceWidget BRIGHT_G = gen_choice<&MixerState::brightness_gen>();
SliderWidget COLORIZE_S{SLIDER_CUSTOM, nullptr, 5, 4, 0, 127, &MIXER.colorize, -1, nullptr, 0,
                        colorize_draw, {}};
NumberWidget COLORIZE_N{"~169~~167~~167~~167~~167~~170~#08#COLORIZE", 0, 127, &MIXER.colorize, -1};
ChoiceWidget COLORIZE_G = gen_choice<&MixerState::colorize_gen>();
ChoiceWidget GRAY_C{2, 0, Switch<&MixerState::gray>::get, Switch<&MixerState::gray>::set, GRAY_ENTRIES};
// The range runs to 255, unlike the 127 of the effect levels, because the value is an index into
// the hue wheel, which colorize_draw clamps to 0 to 255.
SliderWidget COLOUR_S{SLIDER_CUSTOM,         nullptr, 5,       4, 0,           255,
                      &MIXER.colorize_color, -1,      nullptr, 0, colour_draw, {}};
NumberWidget COLOUR_N{"~169~~167~~167~~170~#08#CLRZ COLOR", 0, 255, &MIXER.colorize_color, -1};
ChoiceWidget COLOUR_G = gen_choice<&MixerState::colorize_color_gen>();
SliderWidget BLUR_S{SLIDER_VERTICAL, nullptr, 5, 4, 0, 127, &MIXER.blur, -1, nullptr, 0, nullptr, {}};
NumberWidget BLUR_N{"~169~~167~~167~~167~~167~~167~~167~~167~~167~~170~#08#BLUR", 0, 127, &MIXER.blur, -1};

const ListEntry BLUR_ENTRIES[6] = {{0, 0, "mt", "motion"},   {4, 0, "ls", "lumasatur"},
                                   {8, 0, "lm", "luma"},     {0, 1, "hr", "horizontal"},
                                   {4, 1, "vr", "vertical"}, {8, 1, "gs", "gausian"}};
// The mixer keeps the blur mode by name, so the index is found by comparing names, and a name that
// is not in BLUR_MODES gives -1. The index also picks from BLUR_ENTRIES, which must therefore stay
// in the order of BLUR_MODES.
int32_t blur_get() {
    for (int32_t i = 0; i < BLUR_MODE_COUNT; ++i)
        if (std::strcmp(BLUR_MODES[i].name, MIXER.blur_name) == 0) return i;
    return -1;
}
void blur_click(int32_t i) {
    if (i < 0 || i >= BLUR_MODE_COUNT) return;
    const char* name = BLUR_MODES[i].name;
    mixer_text_copy(MIXER.blur_name, name);
    // The index is clamped before it is used as a subscript, so a stored value outside the list
    // can't write past it.
    const int32_t at = std::clamp(MIXER.blur_list_index, 0, FADER_LIST_SIZE - 1);
    mixer_text_copy(MIXER.blur_list[at], name);
    // After the last slot, FADER_LIST_SIZE - 1, the position returns to 0 and later clicks
    // overwrite the entries from the start.
    MIXER.blur_list_index = (at + 1) % FADER_LIST_SIZE;
    event_post(SHOW_TIME_MS.load(), "blur", name, 1, POST_DIRECT);
}
ListWidget BLUR_L{0, 6, -1, blur_get, blur_click, 1, 0, BLUR_ENTRIES};
ChoiceWidget BLUR_SEQ{2, 0, Switch<&MixerState::blur_seq_play>::get, Switch<&MixerState::blur_seq_play>::set,
                      SEQ_ENTRIES};
ChoiceWidget BLUR_G = gen_choice<&MixerState::blur_gen>();

SliderWidget TD_S{SLIDER_VERTICAL, nullptr, 5, 4, 0, 127, &MIXER.time_distort, -1, nullptr, 0, nullptr, {}};
NumberWidget TD_N{"~169~~170~#08#TIME DISTORT", 0, 127, &MIXER.time_distort, -1};
const ListEntry TD_ENTRIES[3] = {{0, 0, "aa", nullptr}, {4, 0, "fs", nullptr}, {8, 0, "fm", nullptr}};
// The stored type is one more than the list index, because 0 means off: a click on the second
// entry, index 1, stores 2, and the getter turns 2 back into 1. Type 0 or one above 3 gives -1.
ListWidget TD_L{0,
                3,
                -1,
                [] {
                    return MIXER.time_distort_type >= 1 && MIXER.time_distort_type <= 3
                               ? MIXER.time_distort_type - 1
                               : -1;
                },
                [](int32_t i) {
                    if (i >= 0 && i < 3) MIXER.time_distort_type = i + 1;
                },
                1,
                0,
                TD_ENTRIES};
NumberWidget TD_MAP{"#02#~169~map~167~", 0, 127, &MIXER.time_distort_map, -1};
ButtonWidget TD_BUTTON{"~164~", nullptr, nullptr};
ChoiceWidget TD_ON{2, 0, [] { return MIXER.time_distort_type ? 1 : 0; },
                   [](int32_t v) { MIXER.time_distort_type = v ? 1 : 0; }, ONOFF_ENTRIES};
ChoiceWidget TD_G = gen_choice<&MixerState::time_distort_gen>();

LiveGenRow MOUSE_ROW{}, GEN_ROW{};

SliderWidget KEY_DOWN_S{SLIDER_VERTICAL, "#02#dw", 2,       4, 0,       255,
                        &MIXER.key_down, -1,       nullptr, 0, nullptr, {}};
SliderWidget KEY_UP_S{SLIDER_VERTICAL, "#02#up", 2, 4, 0, 255, &MIXER.key_up, -1, nullptr, 0, nullptr, {}};
SliderWidget KEY_COLOUR_S{SLIDER_CUSTOM,   "#02#cl", 2, 4, 0, 255, &MIXER.key_color, -1, nullptr, 0,
                          key_colour_draw, {}};
LabelWidget KEY_LABEL{"KEY"};
NumberWidget KEY_DOWN_N{"#02#~169~down", 0, 255, &MIXER.key_down, -1};
NumberWidget KEY_UP_N{"#02#~169~up", 0, 255, &MIXER.key_up, -1};
NumberWidget KEY_COLOUR_N{"#02#~169~color", 0, 255, &MIXER.key_color, -1};
ChoiceWidget KEY_CLEAR{2, 0, Switch<&MixerState::key_level_clear>::get,
                       Switch<&MixerState::key_level_clear>::set, CLEAR_ENTRIES};

// Paints the slider's picture as a bar: rows above the value's row are dark grey and the rest
// takes the tint that colorize and its colour give together. A picture that is missing or has 8
// bits a pixel is left alone, since the code writes 32-bit pixels.
void colorize_draw(SliderWidget* s) {
    Picture& p = s->picture;
    if (!p.pixels || p.kind == PIC_8) return;
    const int32_t level = live_strip_row(*s->value, s->max, p.height);
    const auto& hue = HUE_WHEEL[static_cast<size_t>(std::clamp(MIXER.colorize_color, 0, 255))];
    uint8_t tint[3];
    // The tint goes from white at 0 to the full hue at 127. With a hue channel of 55 and colorize
    // at 64 it is 255 - 200 * 64 / 127, which is 255 - 100 = 155.
    for (int32_t c = 0; c < 3; ++c)
        tint[c] = static_cast<uint8_t>(255 - (255 - hue[c]) * std::clamp(MIXER.colorize, 0, 127) / 127);
    const uint32_t lit = 0xFF000000u | uint32_t{tint[0]} << 16 | uint32_t{tint[1]} << 8 | tint[2];
    uint32_t* px = p.pixels32();
    for (int32_t y = 0; y < p.height; ++y)
        std::fill_n(px + static_cast<size_t>(y) * p.width, p.width, y < level ? 0xFF303030u : lit);
}

// A strip copied at a quarter of its brightness, with the value's row at full brightness.
void strip_draw(SliderWidget* s, const Picture& strip) {
    Picture& p = s->picture;
    if (!p.pixels || p.kind == PIC_8 || !strip.pixels) return;
    const int32_t row = live_strip_row(*s->value, s->max, p.height);
    uint32_t* px = p.pixels32();
    const uint32_t* sp = strip.pixels32();
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            // Each picture pixel takes the strip pixel at the same relative position, so the two
            // sizes may differ: for a picture 32 rows high and a strip of 256, row 10 reads strip
            // row 80.
            const uint32_t v = sp[static_cast<size_t>(y * strip.height / p.height) * strip.width +
                                  x * strip.width / p.width];
            // The shift divides all channels by four at once, and the mask drops the bits that
            // slid from one channel into the next: 0xFF8040 shifts to 0x3FE010 and is masked to
            // 0x3F2010.
            px[static_cast<size_t>(y) * p.width + x] = y == row ? v : 0xFF000000u | ((v >> 2) & 0x3F3F3F);
        }
}
void colour_draw(SliderWidget* s) {
    strip_draw(s, LIVE_PICS.hue_strip);
    // The colorize bar is tinted with this colour, so it has to be drawn again when the colour
    // strip is. Its last value is set to -1, which the range 0 to 127 can't contain.
    COLORIZE_S.countdown = GUI_REDRAW_FRAMES;
    COLORIZE_S.last = -1;
}
void key_colour_draw(SliderWidget* s) {
    strip_draw(s, LIVE_PICS.key_strip);
}

// Filled at build time with 33 fixed entries, ten for each of the two generator rows and the end
// marker, 54 of the 80 places; the appends do not check the limit.
WidgetLayoutEntry MASTER_LIST[80]{};

} // namespace

void live_master_build() {
    live_gen_row(MOUSE_ROW, MIXER.mouse_gen, "#04#MOUSE~241~");
    live_gen_row(GEN_ROW, MIXER.gen, "#04#GEN~241~");
    WidgetLayoutEntry* e = MASTER_LIST;
    const WidgetLayoutEntry fixed[] = {
        {WK_SLIDER, 1, 1, &CONTRAST_S},  {WK_NUMBER, 2, 5, &CONTRAST_N},
        {WK_CHOICE, 7, 1, &CONTRAST_G},  {WK_SLIDER, 21, 1, &BRIGHT_S},
        {WK_NUMBER, 22, 5, &BRIGHT_N},   {WK_CHOICE, 27, 1, &BRIGHT_G},
        {WK_SLIDER, 1, 7, &COLORIZE_S},  {WK_NUMBER, 2, 11, &COLORIZE_N},
        {WK_CHOICE, 7, 7, &COLORIZE_G},  {WK_CHOICE, 7, 9, &GRAY_C},
        {WK_SLIDER, 21, 7, &COLOUR_S},   {WK_NUMBER, 22, 11, &COLOUR_N},
        {WK_CHOICE, 27, 7, &COLOUR_G},   {WK_SLIDER, 1, 13, &BLUR_S},
        {WK_NUMBER, 2, 17, &BLUR_N},     {WK_LIST, 7, 13, &BLUR_L},
        {WK_CHOICE, 7, 15, &BLUR_SEQ},   {WK_CHOICE, 7, 16, &BLUR_G},
        {WK_SLIDER, 21, 13, &TD_S},      {WK_NUMBER, 22, 17, &TD_N},
        {WK_LIST, 27, 13, &TD_L},        {WK_NUMBER, 27, 14, &TD_MAP},
        {WK_BUTTON, 35, 14, &TD_BUTTON}, {WK_CHOICE, 27, 15, &TD_ON},
        {WK_CHOICE, 32, 15, &TD_G},      {WK_SLIDER, 21, 19, &KEY_DOWN_S},
        {WK_SLIDER, 24, 19, &KEY_UP_S},  {WK_SLIDER, 27, 19, &KEY_COLOUR_S},
        {WK_LABEL, 30, 19, &KEY_LABEL},  {WK_NUMBER, 30, 20, &KEY_DOWN_N},
        {WK_NUMBER, 30, 21, &KEY_UP_N},  {WK_NUMBER, 30, 22, &KEY_COLOUR_N},
        {WK_CHOICE, 30, 23, &KEY_CLEAR},
    };
    // The loop leaves e just behind the fixed entries; live_gen_row_add takes it by reference and
    // moves it on, so the end marker lands after whatever was added last.
    for (const WidgetLayoutEntry& f : fixed) *e++ = f;
    live_gen_row_add(e, MOUSE_ROW, 1, 27);
    live_gen_row_add(e, GEN_ROW, 1, 19);
    *e = {LAYOUT_END_KIND, 0, 0, nullptr};
    live_panel_build(&LIVE_MASTER, "MASTER FX", 0, 0, 40, 34, MASTER_LIST);
}

} // namespace tv
