// Effects page 1: the position and shift pads with their reset row, the knob groups of threshold,
// dither and posterize, mosaic and emboss.
#include <initializer_list>

#include "gui_live/live_page1.h"
#include "gui_live/live_pfx_widgets.h"

namespace tv {

namespace {

// Position and shift: "rst" zeroes all four values, each "r" its own one.
LabelWidget POSITION_LABEL{"#0e#POSITION"};
// The index of an entry is what reset_click receives, so the order must follow its values array.
// The second number is a row offset from the row widget at (25, 17): 2 and 3 land on rows 19 and
// 20 beside the position numbers, 8 and 9 on rows 25 and 26 beside the shift numbers. Moving any
// of those numbers means changing the offsets here too.
const ListEntry RESET_ENTRIES[5] = {{0, 0, "#09#~165~~135~rst~134~", nullptr},
                                    {2, 2, "#09#~165~~135~r~134~", nullptr},
                                    {2, 3, "#09#~165~~135~r~134~", nullptr},
                                    {2, 8, "#09#~165~~135~r~134~", nullptr},
                                    {2, 9, "#09#~165~~135~r~134~", nullptr}};
// Entry 0 clears all four values, and entries 1..4 are one ahead of the array: entry 3 clears
// values[2], which is shift_x. Any other index changes nothing.
void reset_click(int32_t i) {
    int32_t* const values[4] = {&PFX_EDIT.pos_x, &PFX_EDIT.pos_y, &PFX_EDIT.shift_x, &PFX_EDIT.shift_y};
    if (i == 0)
        for (int32_t* v : values) *v = 0;
    else if (i >= 1 && i <= 4)
        *values[i - 1] = 0;
}
TextRowWidget RESET_ROW{5, reset_click, RESET_ENTRIES};
// The pad and the two numbers below write the same pos_x and pos_y, so the limits 0..639 and
// 0..479 are repeated there and must stay equal.
PadWidget POSITION_PAD{33, 25, 0, 639, 0, 479, &PFX_EDIT.pos_x, &PFX_EDIT.pos_y, 0, 0, nullptr, 0, {}};
NumberWidget POSITION_N[2] = {{"#02#~169~x", 0, 639, &PFX_EDIT.pos_x, -1},
                              {"#02#~169~y", 0, 479, &PFX_EDIT.pos_y, -1}};
LabelWidget SHIFT_LABEL{"#0e#shift"};
// Shift is signed, with 0 in the middle of -64..64 on both axes; that is why a reset to 0 centres
// it, while for the position 0 is the low end of the range.
PadWidget SHIFT_PAD{33, 33, -64, 64, -64, 64, &PFX_EDIT.shift_x, &PFX_EDIT.shift_y, 0, 0, nullptr, 0, {}};
NumberWidget SHIFT_N[2] = {{"#02#~169~x", -64, 64, &PFX_EDIT.shift_x, -1},
                           {"#02#~169~y", -64, 64, &PFX_EDIT.shift_y, -1}};
NumberWidget SHIFT_DELAY{"#02#~169~dly", 0, 255, &PFX_EDIT.shift_delay, -1};

// The knob groups of the left column.
LiveKnobGroup TRASHHOLD{}, DITHER{}, POSTERIZE{}, MOSAIC{};
ToggleWidget TRASHHOLD_MIX = LIVE_PFX_MIX_TOGGLE(trashhold_mix, "#03#mix");
const BoxEntry DITHER_TYPES[5] = {{"#0a#~183~#00#~4~X~4~V~1~#0a#~182~", nullptr},
                                  {"#0a#~183~#00#~4~X~4~V~2~#0a#~182~", nullptr},
                                  {"#0a#~183~~182~#00#~8~X~8~#0a#~183~~182~", nullptr},
                                  {"#0a#~183~#00#~1~~6~X~1~~6~#0a#~182~", nullptr},
                                  {"~1~~6~X~1~~6~RN", nullptr}};
// The chosen index is stored in dither_type, so the order of DITHER_TYPES belongs to the settings
// and the count must match its length.
BoxWidget DITHER_TYPE{5, &PFX_EDIT.dither_type, -1, DITHER_TYPES};

// Mosaic: the grid switch and the shape list.
ToggleWidget MOSAIC_GRID = LIVE_PFX_TOGGLE(mosaic_8_16, "#0e#MOSAIC ~8~/~1~~6~");
// The index is the stored shape: 0..2 are the three of 8 and 3..5 the three of 16, so picking
// "16i" stores 4. The leading numbers only place the entries, in columns 0, 4 and 9 of two rows.
const ListEntry MOSAIC_SHAPES[6] = {{0, 0, " 8", nullptr}, {4, 0, "8in", nullptr}, {9, 0, "8sm", nullptr},
                                    {0, 1, "16", nullptr}, {4, 1, "16i", nullptr}, {9, 1, "16s", nullptr}};
ListWidget MOSAIC_SHAPE{0,
                        6,
                        -1,
                        [] { return int32_t{PFX_EDIT.mosaic_8_16_type}; },
                        [](int32_t i) { PFX_EDIT.mosaic_8_16_type = static_cast<uint8_t>(i); },
                        0,
                        0,
                        MOSAIC_SHAPES};

// Emboss.
ToggleWidget EMBOSS_T = LIVE_PFX_TOGGLE(emboss, "#0e#EMBOSS");
const ListEntry EMBOSS_TYPES[3] = {
    {0, 0, "embonly", nullptr}, {0, 1, "srclite", nullptr}, {0, 2, "srcshad", nullptr}};
// A stored byte above 2 is reported as -1, so none of the three entries counts as the current one.
ListWidget EMBOSS_TYPE{0,
                       3,
                       -1,
                       [] { return PFX_EDIT.emboss_type <= 2 ? int32_t{PFX_EDIT.emboss_type} : -1; },
                       [](int32_t i) { PFX_EDIT.emboss_type = static_cast<uint8_t>(i); },
                       0,
                       0,
                       EMBOSS_TYPES};
// The level ends at 127 here, not at 255 as the other sliders of this page do; the number below
// repeats the limit for the same value.
SliderWidget EMBOSS_S{SLIDER_VERTICAL,        nullptr, 3,       4, 0,       127,
                      &PFX_EDIT.emboss_level, -1,      nullptr, 0, nullptr, {}};
NumberWidget EMBOSS_N{"#02#~169~light", 0, 127, &PFX_EDIT.emboss_level, -1};
// Both axes are signed around 0, and the two numbers below share the values and the limits.
PadWidget EMBOSS_PAD{25, 25, -32, 32, -32, 32, &PFX_EDIT.emboss_x, &PFX_EDIT.emboss_y, 0, 0, nullptr, 0, {}};
LabelWidget EMBOSS_POS_LABEL{"#02#pos"};
NumberWidget EMBOSS_POS_N[2] = {{"#02#~169~x", -32, 32, &PFX_EDIT.emboss_x, -1},
                                {"#02#~169~y", -32, 32, &PFX_EDIT.emboss_y, -1}};

} // namespace

// Fills the four knob groups first and then appends 38 entries, for which the caller's array needs
// room. Each group's range is given once and reaches both its knob and its number. The page
// argument 0 links the groups to generators 1 and 2.
void live_page1_pads_add(WidgetLayoutEntry*& e) {
    live_knob_group(TRASHHOLD, "~169~~170~#0e#TRASHHOLD", 0, 255, &PFX_EDIT.trashhold_level,
                    &PFX_EDIT.trashhold, &PFX_EDIT.trashhold_level_gen, 0);
    // Dither's level runs to 127, half the range of the other three groups.
    live_knob_group(DITHER, "~169~~170~#0e#DITHER", 0, 127, &PFX_EDIT.dither_level, &PFX_EDIT.dither,
                    &PFX_EDIT.dither_level_gen, 0);
    live_knob_group(POSTERIZE, "~169~~170~#0e#POSTERIZE", 0, 255, &PFX_EDIT.posterize_level,
                    &PFX_EDIT.posterize, &PFX_EDIT.posterize_level_gen, 0);
    // The level of this group is the mosaic's size; the group has no separate level byte.
    live_knob_group(MOSAIC, "~169~~170~#0e#MOSAIC", 0, 255, &PFX_EDIT.mosaic_size, &PFX_EDIT.mosaic,
                    &PFX_EDIT.mosaic_size_gen, 0);

    // The groups append their own entries through the same cursor, so the plain widgets are split
    // into one list before them and one after.
    for (const WidgetLayoutEntry& g :
         std::initializer_list<WidgetLayoutEntry>{{WK_LABEL, 17, 17, &POSITION_LABEL},
                                                  {WK_TEXT_ROW, 25, 17, &RESET_ROW},
                                                  {WK_PAD, 17, 19, &POSITION_PAD},
                                                  {WK_NUMBER, 22, 19, &POSITION_N[0]},
                                                  {WK_NUMBER, 22, 20, &POSITION_N[1]},
                                                  {WK_LABEL, 22, 23, &SHIFT_LABEL},
                                                  {WK_PAD, 17, 24, &SHIFT_PAD},
                                                  {WK_NUMBER, 22, 25, &SHIFT_N[0]},
                                                  {WK_NUMBER, 22, 26, &SHIFT_N[1]},
                                                  {WK_NUMBER, 22, 27, &SHIFT_DELAY}})
        *e++ = g;
    // At (1, 24) the group puts its toggle at (4, 24), its link at (9, 24) and its number at (1,
    // 27); the mix toggle then goes right below the link, at (9, 25).
    live_knob_group_add(e, TRASHHOLD, 1, 24);
    *e++ = {WK_TOGGLE, 9, 25, &TRASHHOLD_MIX};
    // The type box at (4, 30) sits one row below the group's toggle at (4, 29) and above its
    // number in row 32.
    live_knob_group_add(e, DITHER, 1, 29);
    *e++ = {WK_BOX, 4, 30, &DITHER_TYPE};
    live_knob_group_add(e, POSTERIZE, 1, 34);
    // The group's number is in row 32, which leaves rows 34 and 36 for the grid switch and the
    // shape list; the list takes row 37 as well.
    live_knob_group_add(e, MOSAIC, 17, 29);
    *e++ = {WK_TOGGLE, 17, 34, &MOSAIC_GRID};
    *e++ = {WK_LIST, 17, 36, &MOSAIC_SHAPE};
    for (const WidgetLayoutEntry& g :
         std::initializer_list<WidgetLayoutEntry>{{WK_TOGGLE, 33, 17, &EMBOSS_T},
                                                  {WK_LIST, 33, 19, &EMBOSS_TYPE},
                                                  {WK_SLIDER, 33, 23, &EMBOSS_S},
                                                  {WK_NUMBER, 33, 27, &EMBOSS_N},
                                                  {WK_PAD, 37, 23, &EMBOSS_PAD},
                                                  {WK_LABEL, 41, 23, &EMBOSS_POS_LABEL},
                                                  {WK_NUMBER, 41, 24, &EMBOSS_POS_N[0]},
                                                  {WK_NUMBER, 41, 25, &EMBOSS_POS_N[1]}})
        *e++ = g;
}

} // namespace tv
