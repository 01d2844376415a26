// Effects page 1: difference, raster, offset with its map browser, font and snapshots, feedback.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/gui_flags.h"
#include "gui_live/live_page1.h"
#include "gui_live/live_pfx_widgets.h"
#include "gui_live/live_screen.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_fonts.h"
#include "posteffects/pfx_offset_maps.h"

namespace tv {

namespace {

// Difference.
ToggleWidget DIFFERENCE_T = LIVE_PFX_TOGGLE(difference, "#0e#DIFFERENCE");
// The position in this array is the value stored in difference_type, so reordering the entries
// changes what existing settings mean.
const ListEntry DIFFERENCE_TYPES[3] = {
    {0, 0, "difonly", nullptr}, {0, 1, "srclite", nullptr}, {0, 2, "srcshad", nullptr}};
// The getter answers -1 for a stored byte above 2, which is the index of no entry, instead of
// passing on an index past the three entries. The setter's narrowing to a byte loses nothing for
// the indices 0..2.
ListWidget DIFFERENCE_TYPE{
    0,
    3,
    -1,
    [] { return PFX_EDIT.difference_type <= 2 ? int32_t{PFX_EDIT.difference_type} : -1; },
    [](int32_t i) { PFX_EDIT.difference_type = static_cast<uint8_t>(i); },
    0,
    0,
    DIFFERENCE_TYPES};

// Raster.
ToggleWidget RASTER_T = LIVE_PFX_TOGGLE(raster, "#0e#RASTER");
const BoxEntry RASTER_TYPES[8] = {{"#00#~2~X~2~V~1~", nullptr}, {"#00#~2~X~2~V~2~", nullptr},
                                  {"#00#~2~X~2~V~3~", nullptr}, {"#00#~4~X~4~V~1~", nullptr},
                                  {"#00#~4~X~4~V~2~", nullptr}, {"#00#~4~X~4~V~3~", nullptr},
                                  {"#00#~4~X~4~V~4~", nullptr}, {"#00#~8~X~8~V~1~", nullptr}};
// The count given here must stay equal to the length of RASTER_TYPES.
BoxWidget RASTER_TYPE{8, &PFX_EDIT.raster_type, -1, RASTER_TYPES};

// Offset. The map number only shows the map: the browser beside it picks one.
ToggleWidget OFFSET_T = LIVE_PFX_TOGGLE(offset, "#0e#OFFSET");
LabelWidget OFFSET_MAP_LABEL{"#02#map~146~"}, OFFSET_MAP_MARK{"#02#~157~"};
NumberWidget OFFSET_MAP_N{"#02#~169~~158~", 0, 0, &PFX_EDIT.offset_map, -1};
ToggleWidget OFFSET_AA = LIVE_PFX_TOGGLE(offset_antialias, "#03#aa");
// Slider and number work on the same offset_level, so their ranges of 0..255 have to be changed
// together.
SliderWidget OFFSET_S{SLIDER_VERTICAL,        nullptr, 3,       4, 0,       255,
                      &PFX_EDIT.offset_level, -1,      nullptr, 0, nullptr, {}};
NumberWidget OFFSET_N{"#02#~169~lvl", 0, 255, &PFX_EDIT.offset_level, -1};
// Empty until live_page1_maps_add binds it to its selector byte.
TpadCbWidget OFFSET_LINK{};

// The map browser shows the map's own preview; the wheel over it steps through the loaded maps.
int32_t OFFSET_SHOWN = -1;
// Steps the map number by the wheel and wraps at both ends. The early return on an empty map list
// also keeps the modulo from dividing by zero.
void offset_browser_input(AnimWidget*) {
    const int32_t count = PFX_OFFSET_COUNT;
    if (!GUI_MOUSE.wheel || count <= 0) return;
    // The rectangle's last column and row are inclusive, hence the - 1 on both sizes.
    if (!gui_mouse_in_rect(0, 0, PFX_OFFSET_ICON_W - 1, PFX_OFFSET_ICON_H - 1)) return;
    // The sum is made in 64 bits so that it can't overflow. The remainder keeps the sign of the
    // sum, so a negative one is lifted by count: with 5 maps, map 0 and wheel -1 give -1, which
    // becomes 4; map 4 and wheel 1 give 0.
    const int64_t m = (int64_t{PFX_EDIT.offset_map} + GUI_MOUSE.wheel) % count;
    PFX_EDIT.offset_map = static_cast<int32_t>(m < 0 ? m + count : m);
}
// Follows offset_map whoever changes it: the browser input only writes the number, and this
// compares it with the last one shown. Without a change nothing is touched, so the redraw
// countdown is started once per change.
void offset_browser_tick(AnimWidget* a) {
    const int32_t m = PFX_EDIT.offset_map;
    if (m == OFFSET_SHOWN) return;
    OFFSET_SHOWN = m;
    // A number outside the loaded maps, or past the icon table, leaves the browser without a
    // picture instead of pointing outside the table.
    a->picture = m >= 0 && m < PFX_OFFSET_COUNT && m < PFX_OFFSET_MAPS_MAX ? &PFX_OFFSET_ICON[m] : nullptr;
    a->countdown = GUI_REDRAW_FRAMES;
}
AnimWidget OFFSET_BROWSER{nullptr, "offset map", offset_browser_input, offset_browser_tick, 0};

// Font and snapshots.
ToggleWidget FONT_T = LIVE_PFX_TOGGLE(font, "#0e#FONT");
ToggleWidget FONT_MIX = LIVE_PFX_MIX_TOGGLE(font_mix, "#03#mix");

} // namespace

// Returns a static buffer, rebuilt only when the name differs from the one built last. The pointer
// stays the same from call to call, and its text changes as soon as another name is asked for, so
// a caller that needs two names must copy the first. A face number out of range counts as an empty
// name and gives eight fill glyphs.
const char* live_font_face_name(int32_t v) {
    static char last_name[sizeof PfxFont::name] = {};
    static char text[256] = {};
    // Needed because last_name starts out empty: without it a first call with an empty name would
    // match and return the still empty text.
    static bool named = false;
    const char* name = v >= 0 && v < PFX_FONT_COUNT && v < PFX_FONTS_MAX ? PFX_FONTS[v].name : "";
    if (named && std::strncmp(name, last_name, sizeof last_name) == 0) return text;
    // The name takes n of the eight places and k fill glyphs go before it. A name of 5 gives k =
    // 1, so one glyph stands on the left and places 6 and 7 are filled on the right. From 8
    // characters on both loops add nothing.
    const int32_t n = static_cast<int32_t>(strnlen(name, sizeof last_name - 1)), k = (8 - n) / 2;
    std::snprintf(last_name, sizeof last_name, "%.*s", n, name);
    named = true;
    size_t at = 0;
    // at rests on the terminating zero, so each piece overwrites it and continues the text.
    auto put = [&at](const char* s) { at += std::snprintf(text + at, sizeof text - at, "%s", s); };
    put("#0a#");
    for (int32_t i = 0; i < k; ++i) put(i % 2 ? "~182~" : "~183~");
    put("#00#");
    put(last_name);
    put("#0a#");
    // Counting goes on from the place after the name, so the glyph pair alternates by place and
    // not by side.
    for (int32_t i = n + k; i <= 7; ++i) put(i % 2 ? "~182~" : "~183~");
    return text;
}

namespace {

CycleWidget FONT_FACE{0, &PFX_EDIT.font_face, -1, live_font_face_name};

// The fader-snap button also makes the faders' map previews redraw unless they show map 1.
void snap_click() {
    PFX_EDIT.fader_snap = 1;
    gui_fader_snap_marks();
}
ButtonWidget SNAP_FMAP{"#09#~133~SNAP~2~FMAP~134~", snap_click, "snap fader map"};

// The screenshot: on while the channel holds one; on takes one, off drops it.
const ChoiceEntry SCREENSHOT_ENTRIES[2] = {{"#0e#SCREENSHOT~166~#05#~160~~161~", "take a screenshot"},
                                           {"#0e#SCREENSHOT~166~#01#~162~~163~", "drop the screenshot"}};
// Switching on only sets the request byte. The look comes from screenshot_present, so the button
// keeps its off look until that byte is set.
ChoiceWidget SCREENSHOT_C{2, 0, [] { return PFX_EDIT.screenshot_present ? 1 : 0; },
                          [](int32_t v) {
                              if (v)
                                  PFX_EDIT.screenshot_take = 1;
                              else
                                  PFX_EDIT.screenshot_present = 0;
                          },
                          SCREENSHOT_ENTRIES};

// Feedback.
ToggleWidget FEEDBACK_T = LIVE_PFX_TOGGLE(feedback, "#0e#FEEDBACK");
SliderWidget FEEDBACK_S{SLIDER_VERTICAL,          nullptr, 3,       4, 0,       255,
                        &PFX_EDIT.feedback_level, -1,      nullptr, 0, nullptr, {}};
NumberWidget FEEDBACK_N{"#02#~169~level", 0, 255, &PFX_EDIT.feedback_level, -1};
BoxWidget FEEDBACK_FADER{LIVE_FADE_BLENDS, &PFX_EDIT.feedback_fader, -1, LIVE_FADE_BLEND_NAMES};
ToggleWidget FEEDBACK_DIR = LIVE_PFX_DIR_TOGGLE(feedback_level_dir, "#03#dir");
TpadCbWidget FEEDBACK_LINK{};

} // namespace

// Appends 24 entries, so the caller's array needs room for that many from the cursor on. The
// entries point to the widgets above, which have static storage and outlive the layout.
void live_page1_maps_add(WidgetLayoutEntry*& e) {
    OFFSET_LINK = live_gen_link(&PFX_EDIT.offset_level_gen, 0);
    FEEDBACK_LINK = live_gen_link(&PFX_EDIT.feedback_level_gen, 0);
    // No loaded map has the number -1, so the first tick after a build sees a change and sets the
    // picture again. If offset_map is itself -1, the tick does nothing and the null picture set
    // below is already right.
    OFFSET_SHOWN = -1;
    OFFSET_BROWSER.picture = nullptr;
    for (const WidgetLayoutEntry& g : std::initializer_list<WidgetLayoutEntry>{
             {WK_TOGGLE, 33, 29, &DIFFERENCE_T},   {WK_LIST, 33, 31, &DIFFERENCE_TYPE},
             {WK_TOGGLE, 33, 35, &RASTER_T},       {WK_BOX, 33, 37, &RASTER_TYPE},
             {WK_TOGGLE, 1, 39, &OFFSET_T},        {WK_LABEL, 11, 39, &OFFSET_MAP_LABEL},
             {WK_LABEL, 14, 40, &OFFSET_MAP_MARK}, {WK_NUMBER, 10, 41, &OFFSET_MAP_N},
             {WK_TOGGLE, 10, 43, &OFFSET_AA},      {WK_SLIDER, 1, 41, &OFFSET_S},
             {WK_NUMBER, 1, 45, &OFFSET_N},        {WK_TPAD_CB, 9, 45, &OFFSET_LINK},
             {WK_ANIM, 5, 41, &OFFSET_BROWSER},    {WK_TOGGLE, 17, 39, &FONT_T},
             {WK_TOGGLE, 25, 39, &FONT_MIX},       {WK_CYCLE, 17, 41, &FONT_FACE},
             {WK_BUTTON, 18, 43, &SNAP_FMAP},      {WK_CHOICE, 17, 45, &SCREENSHOT_C},
             {WK_TOGGLE, 33, 39, &FEEDBACK_T},     {WK_SLIDER, 33, 41, &FEEDBACK_S},
             {WK_NUMBER, 33, 45, &FEEDBACK_N},     {WK_BOX, 37, 41, &FEEDBACK_FADER},
             {WK_TOGGLE, 37, 42, &FEEDBACK_DIR},   {WK_TPAD_CB, 37, 43, &FEEDBACK_LINK}})
        *e++ = g;
}

} // namespace tv
