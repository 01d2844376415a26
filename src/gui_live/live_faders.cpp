// The three fader panels: position, transition and its list, generator, sequence, border line,
// rotation, map, key level and the generator's four values, each bound to its fader's mixer setting.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/show_time.h"
#include "control/event.h"
#include "gui/gui_draw.h"
#include "gui/gui_flags.h"
#include "gui_live/live_gen_row.h"
#include "gui_live/live_layout.h"
#include "gui_live/live_screen.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_state.h"
#include "mixer/trans_select.h"
#include "mixer/trans_table.h"
#include "platform/input_devices.h"

namespace tv {

// Ties a transition's name in the mixer to what the panel shows for it. The name is compared
// exactly, including case.
struct FaderName {
    const char* name;
    // Padded with spaces to ten characters, a group such as ~1~ counting as one, so the labels
    // come out equally wide.
    const char* label;
    // The index of the transition's entry in TRANS_ENTRIES, or -1 for a transition the list does
    // not offer.
    int32_t list;
};

const FaderName FADER_NAMES[26] = {
    {"cross", "CROSS     ", 0},       {"strobo", "STROBO    ", 14},     {"stripe", "STRIPE    ", -1},
    {"fatstripe", "FSTRIPE   ", -1},  {"shift1", "SHIFT~1~    ", -1},   {"shift2", "SHIFT~2~    ", -1},
    {"map", "MAP       ", 8},         {"lumakey", "LUMAKEY   ", 1},     {"lumashade", "LUMASHADE ", 2},
    {"1hstripe", "~1~HSTRIPE  ", -1}, {"addsatur", "ADDSATUR  ", 5},    {"offset", "OFFSET    ", 7},
    {"colorize", "COLORIZE  ", 3},    {"1vstripe", "~1~VSTRIPE  ", -1}, {"mapalfa", "MAPALFA   ", 9},
    {"mapalfarot", "MAPALFAROT", 10}, {"movebox", "MOVEBOX   ", 11},    {"hstripes", "HSTRIPES  ", -1},
    {"vstripes", "VSTRIPES  ", -1},   {"flash", "FLASH     ", 15},      {"lumacut", "LUMACUT   ", 12},
    {"lumacutinv", "LUMACUTINV", 13}, {"add", "ADD       ", 4},         {"dif", "DIF       ", 6},
    {"colorkey", "COLORKEY  ", -1},   {"alfa", "ALFA      ", -1},
};

namespace {

// The position in this table is the number FaderName::list refers to; "strobo", for example, is
// entry 14 in both. Moving an entry here without changing FADER_NAMES would make a click choose a
// different transition from the one shown.
const ListEntry TRANS_ENTRIES[16] = {
    {0, 0, "crs", "cross"},    {0, 1, "lum", "lumakey"},     {0, 2, "lsh", "lumashade"},
    {0, 3, "col", "colorize"}, {5, 0, "add", "add"},         {5, 1, "ads", "addsatur"},
    {5, 2, "dif", "dif"},      {5, 3, "off", "offset"},      {10, 0, "map", "map"},
    {10, 1, "mpa", "mapalfa"}, {10, 2, "mar", "mapalfarot"}, {10, 3, "box", "movebox"},
    {15, 0, "lmc", "lumacut"}, {15, 1, "lci", "lumacutinv"}, {15, 2, "str", "strobo"},
    {15, 3, "fls", "flash"},
};

const ChoiceEntry GEN_ENTRIES[2] = {{"gen~166~~160~~161~", "generator off"},
                                    {"gen~166~~162~~163~", "generator on"}};
const ChoiceEntry SEQ_ENTRIES[2] = {{"seq~166~~160~~161~", "sequence off"},
                                    {"seq~166~~162~~163~", "sequence on"}};
const ChoiceEntry OLN_ENTRIES[2] = {{"OLN~166~~160~~161~", "border off"},
                                    {"OLN~166~~162~~163~", "border on"}};
const ChoiceEntry FAD_ENTRIES[2] = {{"fad~166~~160~~161~", "fade off"}, {"fad~166~~162~~163~", "fade on"}};
// Entry 1 is backward. The direction callbacks of Fader translate between this index and the sign
// kept in the mixer.
const ChoiceEntry DIR_ENTRIES[2] = {{"dir~166~~24~", "forward"}, {"dir~166~~25~", "backward"}};
const ChoiceEntry MS3_ENTRIES[2] = {{"ms3~166~~160~~161~", "off"}, {"ms3~166~~162~~163~", "on"}};
const ChoiceEntry ONOFF_ENTRIES[2] = {{"~166~~160~~161~", "off"}, {"~166~~162~~163~", "on"}};
const ChoiceEntry MIX_ENTRIES[2] = {{"~136~~137~", "mix off"}, {"~138~~139~", "mix on"}};
const ListEntry GLYPH_ENTRIES[1] = {{0, 0, "~142~~143~~144~~145~", nullptr}};

const char* const POS_LABELS[3] = {"~169~~167~~167~~170~#06#CROSSFADE#10#~1~",
                                   "~169~~167~~167~~170~#06#CROSSFADE#20#~2~",
                                   "~169~~167~~167~~170~#00#MASTER#06#FADE"};
const char* const FADER_LABELS[3] = {"~150~~167~~167~~167~~167~~167~~140~fader1",
                                     "~150~~167~~167~~167~~167~~167~~140~fader2",
                                     "~150~~167~~167~~167~~167~~167~~140~fader3"};
const char* const GEN_LABELS[3] = {"#04#CF~1~GEN~241~", "#04#CF~2~GEN~241~", "#04#CF~3~GEN~241~"};
const char* const EVENT_KEYS[3] = {"fader", "fader2", "fader3"};

// The state of the mix switches is held here instead of in MIXER. Building the panels again does
// not reset it.
int32_t MIX_SWITCH[3] = {};

// The border colour picker works on bytes: each fader's three bytes follow its colour settings, and an
// edit of the bytes goes back into the settings. Whichever side changed since the last look wins.
struct OutlineColour {
    uint8_t rgb[3];
    // The settings as they were at the end of the last sync, compared unclamped.
    int32_t synced[3];
};
OutlineColour OUTLINE[3]{};
// A difference between the settings and synced means the settings were changed elsewhere, and they
// are loaded into the bytes. Otherwise the bytes are written back, which changes nothing unless
// the picker edited them. If both sides changed, the settings win. A setting of 300 loads as byte
// 255 and stays 300 in this pass; the next pass finds no difference and writes 255 back.
template <int F> void outline_sync(uint8_t) {
    OutlineColour& o = OUTLINE[F];
    int32_t* settings = MIXER.outline_rgb[F];
    if (!std::equal(settings, settings + 3, o.synced)) {
        for (int32_t c = 0; c < 3; ++c) o.rgb[c] = static_cast<uint8_t>(std::clamp(settings[c], 0, 255));
    } else {
        for (int32_t c = 0; c < 3; ++c) settings[c] = o.rgb[c];
    }
    std::copy(settings, settings + 3, o.synced);
}
// One bit for each message the sync should receive. The mask is a uint8_t, so the message numbers
// used here have to be below 8.
constexpr uint8_t OUTLINE_SYNC_MESSAGES = 1u << WIDGET_OPEN | 1u << WIDGET_UPDATE | 1u << WIDGET_INPUT;

// The map previews: the thumbnail of the fader's map, redrawn when the index changes.
uint8_t MAP_PIXELS[3][32 * 24];
// The pictures point at the buffers above, so map_tick can change what is shown by writing the
// pixels alone.
Picture MAP_PICTURES[3] = {{PIC_8, 32, 24, MAP_PIXELS[0], nullptr, nullptr, 0},
                           {PIC_8, 32, 24, MAP_PIXELS[1], nullptr, nullptr, 0},
                           {PIC_8, 32, 24, MAP_PIXELS[2], nullptr, nullptr, 0}};

// The records behind one fader panel. The layout entries hold pointers to the other members of the
// same record, so a record must not be moved or copied once it has been built.
struct FaderRecords {
    SliderWidget position;
    NumberWidget number;
    TextWidget transition;
    LabelWidget corner, rule;
    ChoiceWidget gen, seq;
    ListWidget list;
    ChoiceWidget outline;
    LabelWidget outline_label;
    CallbackWidget colour_load, colour_store;
    ColourWidget colour;
    ChoiceWidget fade, fade_dir;
    NumberWidget map;
    ButtonWidget map_button;
    ChoiceWidget map_3rd;
    NumberWidget rotate_add;
    ChoiceWidget rotate, rotate_dir;
    ButtonWidget invert;
    AnimWidget map_preview;
    ChoiceWidget mix;
    SliderWidget key_level;
    TextRowWidget glyphs;
    LiveGenRow gen_row;
    // Nothing checks this limit while entries are added. Fader 1 needs the most: 27 entries before
    // the generator row and one end entry, which leaves 12 for the generator row.
    WidgetLayoutEntry list_entries[40];
};
FaderRecords PANELS[3]{};

// An index other than 0 or 1 gives the third fader's map.
int32_t* map_of(int32_t f) {
    return f == 0 ? &MIXER.fader_map : f == 1 ? &MIXER.fader2_map : &MIXER.fader3_map;
}

// The argument is not a real pointer but the fader's index stored in one, as build_records puts it
// there. The result is either the scratch buffer or a constant text, so the caller must not assume
// that scratch was filled.
const char* transition_text(void* arg, char* scratch) {
    const int32_t f = static_cast<int32_t>(reinterpret_cast<intptr_t>(arg));
    const char* name = MIXER.trans[f].name;
    for (const FaderName& n : FADER_NAMES)
        if (std::strcmp(n.name, name) == 0) {
            std::snprintf(scratch, TEXT_WIDGET_BYTES, "~154~#01#%s", n.label);
            return scratch;
        }
    return f == 0 ? "~154~#01#???" : "???";
}

// Gives -1 both for a transition that is not offered in the list and for a name not in the table,
// so in either case no entry matches.
int32_t list_of_current(int32_t f) {
    for (const FaderName& n : FADER_NAMES)
        if (std::strcmp(n.name, MIXER.trans[f].name) == 0) return n.list;
    return -1;
}

// Finds the transition by its list index, sets it on the fader and posts the matching event. An
// index outside 0..15 is ignored.
void choose_transition(int32_t f, int32_t i) {
    if (i < 0 || i >= 16) return;
    for (const FaderName& n : FADER_NAMES) {
        if (n.list != i) continue;
        // A transition that cannot be found leaves the fader as it is and posts no event.
        if (trans_find(n.name) < 0) return;
        trans_set_fader(f, n.name);
        // Has room for two names of the full size, the comma and the terminator.
        char value[2 * MIXER_NAME_SIZE + 2];
        // The value is read back from the mixer after the change, so the event carries what the
        // fader now holds. With a parameter it reads "name,param", otherwise just the name.
        if (MIXER.trans[f].param[0])
            std::snprintf(value, sizeof value, "%s,%s", MIXER.trans[f].name, MIXER.trans[f].param);
        else
            std::snprintf(value, sizeof value, "%s", MIXER.trans[f].name);
        event_post(SHOW_TIME_MS.load(), EVENT_KEYS[f], value, 1, POST_DIRECT);
        return;
    }
}

// The widget callbacks take no argument that could tell the faders apart. The template makes a
// separate set of plain functions for each fader index instead.
template <int F> struct Fader {
    static int32_t list_get() { return list_of_current(F); }
    static void list_click(int32_t i) { choose_transition(F, i); }
    static int32_t gen_get() { return MIXER.fader_gen[F].on ? 1 : 0; }
    static void gen_set(int32_t v) { MIXER.fader_gen[F].on = v; }
    static int32_t seq_get() { return MIXER.fader[F].seq_play ? 1 : 0; }
    static void seq_set(int32_t v) { MIXER.fader[F].seq_play = v; }
    static int32_t outline_get() { return MIXER.fader[F].outline ? 1 : 0; }
    static void outline_set(int32_t v) { MIXER.fader[F].outline = v; }
    static int32_t fade_get() { return MIXER.fader[F].outline_fade ? 1 : 0; }
    static void fade_set(int32_t v) { MIXER.fader[F].outline_fade = v; }
    // A stored direction of zero shows as forward here, but as backward in rotate_dir_get, which
    // tests for zero or below. Once set from the panel, both directions are 1 or -1 and the two
    // tests agree.
    static int32_t fade_dir_get() { return MIXER.fader[F].outline_fade_dir < 0 ? 1 : 0; }
    static void fade_dir_set(int32_t v) { MIXER.fader[F].outline_fade_dir = v == 1 ? -1 : 1; }
    static int32_t rotate_get() { return MIXER.fader[F].rotate ? 1 : 0; }
    static void rotate_set(int32_t v) { MIXER.fader[F].rotate = v; }
    static int32_t rotate_dir_get() { return MIXER.fader[F].rotate_dir <= 0 ? 1 : 0; }
    static void rotate_dir_set(int32_t v) { MIXER.fader[F].rotate_dir = v == 1 ? -1 : 1; }
    static int32_t mix_get() { return MIX_SWITCH[F]; }
    static void mix_set(int32_t v) { MIX_SWITCH[F] = v ? 1 : 0; }
};

int32_t map_3rd_get() {
    return MIXER.fader_map_3rd ? 1 : 0;
}
void map_3rd_set(int32_t v) {
    MIXER.fader_map_3rd = v;
}
// Raises the invert flag, which nothing in these functions lowers again. Setting the shown indices
// to -1 makes the three previews copy their thumbnails anew, as the pictures may change while the
// indices stay the same.
void invert_click() {
    MIXER.fader[0].invert = 1;
    for (int32_t& shown : GUI_FADER_MAP_SHOWN) shown = -1;
}

// Turns the map index with the wheel while the pointer is over the 32 x 24 preview.
template <int F> void map_wheel(AnimWidget*) {
    if (!GUI_MOUSE.wheel || !gui_mouse_in_rect(0, 0, 31, 23)) return;
    // With fader_map_3rd on, fader 1 keeps its map while it stands between its ends. At position 0
    // or 255 the wheel works again.
    if (F == 0 && MIXER.fader_map_3rd && MIXER.fader_pos[0] > 0 && MIXER.fader_pos[0] < 255) return;
    const int32_t count = FADERS.map_count;
    // Without maps there is nothing to choose, and the remainder above would divide by zero.
    if (count <= 0) return;
    int32_t* index = map_of(F);
    // Wraps at both ends. With 10 maps, one step back from 0 gives -1, which becomes 9, and one
    // step on from 9 gives 0. The sum is made in 64 bits so that it cannot overflow.
    int64_t v = (int64_t{*index} + GUI_MOUSE.wheel) % count;
    *index = static_cast<int32_t>(v < 0 ? v + count : v);
}
// Follows the index whoever changed it: the wheel, the number or the mixer. GUI_FADER_MAP_SHOWN
// remembers what was copied last, so an unchanged index costs one comparison.
template <int F> void map_tick(AnimWidget* a) {
    const int32_t index = *map_of(F);
    if (index == GUI_FADER_MAP_SHOWN[F]) return;
    GUI_FADER_MAP_SHOWN[F] = index;
    const FaderMap* m = fader_map_entry(index);
    // The size test protects the copy, which takes a fixed 768 bytes. Without a fitting thumbnail
    // the preview is cleared, so the previous map's picture does not stay behind.
    if (m && m->thumb.pixels && m->thumb.width == 32 && m->thumb.height == 24)
        std::memcpy(MAP_PIXELS[F], m->thumb.pixels, sizeof MAP_PIXELS[F]);
    else
        std::memset(MAP_PIXELS[F], 0, sizeof MAP_PIXELS[F]);
    a->countdown = GUI_REDRAW_FRAMES;
}

// Fills the records of one fader first and then the layout list that points at them.
template <int F> void build_records(FaderRecords& r) {
    using D = Fader<F>;
    r.position = SliderWidget{
        SLIDER_VERTICAL, nullptr, 5, 8, 0, 255, &MIXER.fader_pos[F], -1, F == 0 ? "^HELP^" : nullptr, 0,
        nullptr,         {}};
    r.number = NumberWidget{POS_LABELS[F], 0, 255, &MIXER.fader_pos[F], -1};
    r.transition = TextWidget{{}, transition_text, reinterpret_cast<void*>(intptr_t{F}), nullptr, nullptr, 0};
    r.corner = LabelWidget{"~155~"};
    r.rule = LabelWidget{FADER_LABELS[F]};
    r.gen = ChoiceWidget{2, 0, D::gen_get, D::gen_set, GEN_ENTRIES};
    r.seq = ChoiceWidget{2, 0, D::seq_get, D::seq_set, SEQ_ENTRIES};
    r.list = ListWidget{1, 16, -1, D::list_get, D::list_click, 1, 0, TRANS_ENTRIES};
    r.outline = ChoiceWidget{2, 0, D::outline_get, D::outline_set, OLN_ENTRIES};
    r.outline_label = LabelWidget{"#04#~169~"};
    // The same function serves before and after the colour picker; which way it copies depends on
    // what has changed, not on the record it is called from.
    r.colour_load = r.colour_store = CallbackWidget{OUTLINE_SYNC_MESSAGES, outline_sync<F>};
    // Colour settings from 0 to 255 can never equal -1, so the first sync loads them into the
    // bytes instead of overwriting them with black.
    OUTLINE[F] = OutlineColour{{0, 0, 0}, {-1, -1, -1}};
    r.colour = ColourWidget{&OUTLINE[F].rgb[0], &OUTLINE[F].rgb[1], &OUTLINE[F].rgb[2], -1, 0, {}, 0, 0};
    r.fade = ChoiceWidget{2, 0, D::fade_get, D::fade_set, FAD_ENTRIES};
    r.fade_dir = ChoiceWidget{2, 0, D::fade_dir_get, D::fade_dir_set, DIR_ENTRIES};
    r.map = NumberWidget{"#04#~169~FMAP~167~", 0, 255, map_of(F), -1};
    r.map_button = ButtonWidget{"~164~", nullptr, nullptr};
    r.map_3rd = ChoiceWidget{2, 0, map_3rd_get, map_3rd_set, MS3_ENTRIES};
    r.rotate_add = NumberWidget{"#02#~169~lrot~166~", 0, 255, &MIXER.fader[F].rotate_add, -1};
    r.rotate = ChoiceWidget{2, 0, D::rotate_get, D::rotate_set, ONOFF_ENTRIES};
    r.rotate_dir = ChoiceWidget{2, 0, D::rotate_dir_get, D::rotate_dir_set, DIR_ENTRIES};
    r.invert = ButtonWidget{"~141~", invert_click, "invert the map"};
    r.map_preview = AnimWidget{&MAP_PICTURES[F], "^HELP^", map_wheel<F>, map_tick<F>, 0};
    // Makes the first tick fill the preview, whatever index the fader has.
    GUI_FADER_MAP_SHOWN[F] = -1;
    r.mix = ChoiceWidget{2, 0, D::mix_get, D::mix_set, MIX_ENTRIES};
    r.key_level = SliderWidget{SLIDER_HORIZONTAL,         "#04#KL", 2,       1, 0,       127,
                               &MIXER.fader_key_level[F], -1,       nullptr, 0, nullptr, {}};
    r.glyphs = TextRowWidget{1, nullptr, GLYPH_ENTRIES};
    live_gen_row(r.gen_row, MIXER.fader_gen[F], GEN_LABELS[F]);

    WidgetLayoutEntry* e = r.list_entries;
    // Holds the cursor by reference, so live_gen_row_add and later calls of add continue at the
    // same place in the list.
    auto add = [&e](int32_t kind, int32_t x, int32_t y, void* rec) {
        *e++ = WidgetLayoutEntry{kind, x, y, rec};
    };
    // One background serves the whole mixer area, so it is entered once, on the first fader's
    // panel, and ahead of the widgets that lie on it.
    if (F == 0) add(WK_CUSTOM, 0, 0, &LIVE_MIXER_BACKGROUND);
    add(WK_SLIDER, 1, 1, &r.position);
    add(WK_NUMBER, 2, 9, &r.number);
    add(WK_TEXT, 6, 1, &r.transition);
    add(WK_LABEL, 6, 2, &r.corner);
    add(WK_LABEL, 6, 3, &r.rule);
    add(WK_CHOICE, 7, 4, &r.gen);
    add(WK_CHOICE, 7, 6, &r.seq);
    add(WK_LIST, 1, 11, &r.list);
    add(WK_CHOICE, 7, 19, &r.outline);
    add(WK_LABEL, 6, 19, &r.outline_label);
    // The sync stands on both sides of the picker: the first brings in changed settings before the
    // picker, the second returns its edit afterwards. The order of these three entries matters.
    add(WK_CALLBACK, 1, 19, &r.colour_load);
    add(WK_COLOUR, 1, 19, &r.colour);
    add(WK_CALLBACK, 1, 19, &r.colour_store);
    add(WK_CHOICE, 7, 21, &r.fade);
    add(WK_CHOICE, 7, 22, &r.fade_dir);
    add(WK_NUMBER, 1, 16, &r.map);
    add(WK_BUTTON, 10, 16, &r.map_button);
    // The switch sets a single mixer value that map_wheel consults for fader 1 alone, so the other
    // panels do not get it.
    if (F == 0) add(WK_CHOICE, 13, 16, &r.map_3rd);
    add(WK_NUMBER, 1, 17, &r.rotate_add);
    add(WK_CHOICE, 10, 17, &r.rotate);
    add(WK_CHOICE, 13, 17, &r.rotate_dir);
    add(WK_ANIM, 15, 19, &r.map_preview);
    // The invert button acts on fader 1's flag and is therefore left off the other two panels.
    if (F == 0) add(WK_BUTTON, 18, 18, &r.invert);
    add(WK_CHOICE, 1, 25, &r.mix);
    add(WK_SLIDER, 11, 25, &r.key_level);
    add(WK_TEXT_ROW, 15, 25, &r.glyphs);
    live_gen_row_add(e, r.gen_row, 1, 27);
    // Closes the list and must stay the last entry added, after the generator row.
    add(LAYOUT_END_KIND, 0, 0, nullptr);
}

// The mixer area: black, a patterned frame around each 160-pixel column, rules between the panels'
// sections. The wide layout adds fader 3's column at the left.
void mixer_background_draw(int32_t x, int32_t y, CustomWidget*) {
    const uint8_t black[3] = {0, 0, 0}, rule[3] = {96, 96, 96}, border[3] = {160, 160, 160};
    // Drawing starts at the screen's left edge whatever x is. The width is 640 pixels for four
    // columns and 800 for five.
    const int32_t x0 = 0, columns = POINTER_WIDE_LAYOUT ? 5 : 4, width = 160 * columns;
    gui_fill_rect(x0, y, width, 264, black);
    for (int32_t c = 0; c < columns; ++c) {
        const int32_t cx = x0 + c * 160;
        gui_pattern_frame(cx, y, 160, 264, 2);
        gui_rect(cx, y, 160, 264, border);
    }
    // With 8-pixel cells these heights fall in rows 10, 15, 24 and 26: below the position number,
    // the transition list, the border and rotation section, and the mix row.
    for (int32_t ry : {84, 124, 196, 212}) gui_dotted_line(x0 + 4, y + ry, x0 + width - 5, y + ry, 2, rule);
    (void)x;
}

} // namespace

CustomWidget LIVE_MIXER_BACKGROUND{0, mixer_background_draw, nullptr, nullptr, 0};

// The records are filled before the panels are built from their lists. The panel size of 20 cells
// matches the 160-pixel columns of the background.
void live_faders_build() {
    build_records<0>(PANELS[0]);
    build_records<1>(PANELS[1]);
    build_records<2>(PANELS[2]);
    static const char* const TITLES[3] = {"FADER 1", "FADER 2", "FADER 3"};
    for (int32_t f = 0; f < 3; ++f)
        live_panel_build(&LIVE_FADER[f], TITLES[f], 0, 0, 20, 34, PANELS[f].list_entries);
}

} // namespace tv
