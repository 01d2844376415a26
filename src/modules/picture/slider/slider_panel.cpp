// The panel of slider: the edited row's preview, the current bank's name and timing, the pause, and
// the bank grid laid out like the keyboard.
#include <cctype>
#include <cstdio>

#include "gui/gui_draw.h"
#include "modules/module_panel.h"
#include "modules/picture/pic_panel_parts.h"
#include "modules/picture/slider/slider_parts.h"

namespace tv {

using namespace slider;

namespace {

constexpr int32_t UNIT_MS = 40; // the timing widgets count 40 ms steps
constexpr int32_t NAME_CHARS = 33;

// The 36 keys of these rows match the 36 banks, and a cell has the size of a bank's thumbnail. The
// indents are added to a cell's x when it is drawn.
const char* const KEY_ROWS[4] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
const int32_t KEY_INDENTS[4] = {0, 0, 7, 28};
const PicKeyGrid LAYOUT{KEY_ROWS, KEY_INDENTS, 4, 36, 27};

// The widgets are handed to the panel by address, and the grid callbacks get no panel argument, so
// both rely on the single static PANEL.
struct SliderPanel {
    Panel panel;
    CustomWidget background;
    PicPreview preview;
    LabelWidget bank_label;
    TextWidget bank_name;
    KnobCbWidget still_knob, cross_knob;
    CounterWidget still, cross;
    ToggleWidget pause;
    IconGridWidget grid;
    int32_t drawn_bank;
    bool drawn_blink;
};
SliderPanel PANEL{};
// The state the callbacks work on, since they are not given one; null until slider_panel first
// runs.
SliderState* EDITED = nullptr;

// Null when no panel was built or no bank is chosen: the getters then show 0 and the setters do
// nothing.
SliderBank* current_bank() {
    const int32_t b = EDITED ? EDITED->bank : -1;
    return b >= 0 && b < SLIDER_BANKS ? &banks[b] : nullptr;
}

int32_t bank_of_key(char key) {
    if (key >= '0' && key <= '9') return key - '0';
    if (key >= 'A' && key <= 'Z') return 10 + key - 'A';
    return -1;
}

const char* bank_name(void*, char* scratch) {
    const SliderBank* b = current_bank();
    if (!b) return "~174~none~175~";
    char name[NAME_CHARS + 1];
    int32_t n = 0;
    // A folder name may have 129 characters, so it is cut to NAME_CHARS. The cast keeps characters
    // above 127 from reaching toupper as negative values, which it does not allow.
    for (; n < NAME_CHARS && b->folder[n]; ++n)
        name[n] = static_cast<char>(std::toupper(uint8_t(b->folder[n])));
    name[n] = 0;
    std::snprintf(scratch, TEXT_WIDGET_BYTES, "~174~%s~175~", name);
    return scratch;
}

// The division drops the remainder: 1010 ms reads as 25, and setting 25 writes 1000 ms. The time
// belongs to the bank, so a change reaches each row that shows it.
int32_t get_still() {
    const SliderBank* b = current_bank();
    return b ? b->show_ms / UNIT_MS : 0;
}
void set_still(int32_t v) {
    if (SliderBank* b = current_bank()) b->show_ms = v * UNIT_MS;
}
int32_t get_cross() {
    const SliderBank* b = current_bank();
    return b ? b->fade_ms / UNIT_MS : 0;
}
void set_cross(int32_t v) {
    if (SliderBank* b = current_bank()) b->fade_ms = v * UNIT_MS;
}

// A cell for which the layout gives no key is disabled, and grid_draw leaves it out.
int32_t grid_enabled(int32_t i) {
    return pic_key_grid_key(&LAYOUT, PANEL.grid.columns, i) ? 1 : 0;
}

void grid_draw(int32_t i, int32_t enabled, int32_t x, int32_t y, int32_t look) {
    if (!enabled) return;
    const char key = pic_key_grid_key(&LAYOUT, PANEL.grid.columns, i);
    const int32_t b = bank_of_key(key);
    const bool current = EDITED && b == EDITED->bank;
    // A bank without a thumbnail still passes its empty picture; the key character is handed over
    // as well. Only the current bank's key can blink.
    pic_key_cell_draw(x + pic_key_grid_indent(&LAYOUT, PANEL.grid.columns, i), y, LAYOUT.cell_w,
                      LAYOUT.cell_h, b >= 0 ? &banks[b].thumb : nullptr, key, current && pic_key_blink_on(),
                      look);
}

int32_t grid_hit(int32_t i, int32_t x, int32_t y) {
    return pic_key_grid_hit(&LAYOUT, PANEL.grid.columns, i, x, y);
}

// Only button 0 selects. A cell without a key gives bank -1, which slider_select_bank refuses like
// a bank without pictures.
void grid_click(int32_t i, int32_t, int32_t button) {
    if (button == 0 && EDITED)
        slider_select_bank(EDITED, bank_of_key(pic_key_grid_key(&LAYOUT, PANEL.grid.columns, i)));
}

// The grid is drawn again when the current bank changes and with each blink of its key.
void each_frame() {
    const int32_t bank = EDITED ? EDITED->bank : -1;
    const bool blink = pic_key_blink_on();
    if (bank == PANEL.drawn_bank && blink == PANEL.drawn_blink) return;
    PANEL.drawn_bank = bank;
    PANEL.drawn_blink = blink;
    PANEL.grid.hovered = PANEL.grid.previous = -11;
    PANEL.grid.countdown = GUI_REDRAW_FRAMES;
}

} // namespace

void slider_panel(ModuleCall* call, SliderState* st) {
    // Static because the preview widget receives a pointer to this array, which has to outlast the
    // call.
    static uint32_t* const rows[SLIDER_ROWS] = {previews[0], previews[1], previews[2], previews[3]};
    // Set before the widgets are built, as their callbacks read the bank through it.
    EDITED = st;
    SliderPanel& P = PANEL;
    module_panel_begin(&P.panel, "SLIDER", &P.background);
    P.preview = PicPreview{};
    P.preview.rows = rows;
    P.preview.made = preview_made;
    P.preview.each_frame = each_frame;
    pic_panel_preview(&P.panel, &P.preview);
    P.bank_label = LabelWidget{"bank:"};
    panel_add_widget(&P.panel, 12, 0, &P.bank_label, WK_LABEL);
    P.bank_name = TextWidget{};
    P.bank_name.get_text = bank_name;
    P.bank_name.help = "";
    panel_add_widget(&P.panel, 12, 1, &P.bank_name, WK_TEXT);
    // Knob and counter share their getter and setter, so they show the same value. The range 1 to
    // 500 means 40 ms to 20 seconds.
    P.still_knob = KnobCbWidget{"", 1, 500, get_still, set_still, 0, "", 0, {}};
    P.still = CounterWidget{"~169~~170~STILL", 1, 500, get_still, set_still, 0};
    // Here 0 is allowed: the slot then ends with the show time, and the next picture follows
    // without a fade.
    P.cross_knob = KnobCbWidget{"", 0, 500, get_cross, set_cross, 0, "", 0, {}};
    P.cross = CounterWidget{"~169~~170~CROSS", 0, 500, get_cross, set_cross, 0};
    panel_add_widget(&P.panel, 12, 3, &P.still_knob, WK_KNOB_CB);
    panel_add_widget(&P.panel, 12, 6, &P.still, WK_COUNTER);
    panel_add_widget(&P.panel, 23, 3, &P.cross_knob, WK_KNOB_CB);
    panel_add_widget(&P.panel, 23, 6, &P.cross, WK_COUNTER);
    // Bound straight to the pause field of st, not through EDITED.
    P.pause = ToggleWidget{pic_panel_flag(&st->paused), -1, "pause~166~#05#~160~~161~", "",
                           "pause~166~#01#~162~~163~",  ""};
    panel_add_widget(&P.panel, 38, 6, &P.pause, WK_TOGGLE);
    pic_key_grid_init(&P.grid, &LAYOUT);
    P.grid.enabled = grid_enabled;
    P.grid.draw = grid_draw;
    P.grid.hit = grid_hit;
    P.grid.click = grid_click;
    panel_add_widget(&P.panel, 1, 8, &P.grid, WK_ICON_GRID);
    // Neither a bank nor the -1 for none, so the first each_frame call redraws the grid even when
    // no bank is chosen.
    P.drawn_bank = -2;
    module_panel_finish(&P.panel, call);
}

} // namespace tv
