// The combos page of the posteffects editor: the grid of the shown page's stored combos (a click puts
// one on the edited channel, right clicks mark it for the automatic change or for deletion), the page
// box, deletion, and the channel's cross-fade and automatic-change settings.
#include <algorithm>

#include "base/mem.h"
#include "gfx/picture_ops.h"
#include "gui/gui_draw.h"
#include "gui/gui_hooks.h"
#include "gui_live/combo_save.h"
#include "gui_live/live_layout.h"
#include "gui_live/live_pictures.h"
#include "gui_live/live_screen.h"
#include "posteffects/pfx_combos.h"
#include "posteffects/pfx_morph.h"
#include "posteffects/pfx_settings.h"

namespace tv {

namespace {

// Fifty cells fill one page; slot_of, the hit test and deletion all count cells from 0 to 49.
constexpr int32_t GRID_COLUMNS = 5, GRID_ROWS = 10, PAGE_SLOTS = GRID_COLUMNS * GRID_ROWS;

// The clamp keeps the array index valid at any time: a negative edit channel falls back to channel
// 0.
PfxRuntime& runtime() {
    return PFX_RUNTIME[std::clamp(GUI_EDIT_CHANNEL, 0, PFX_CHANNELS - 1)];
}
// Turns a cell of the shown page into a slot number: cell 7 on page 2 is slot 107. The page
// belongs to the edited channel, so the same cell can mean another slot after a channel change.
int32_t slot_of(int32_t i) {
    return std::clamp(int32_t{runtime().combo_page}, 0, 8) * PAGE_SLOTS + i;
}

// A slot holds a stored combo.
bool slot_used(int32_t s) {
    const int32_t n = combo_stored_count();
    // combo_stored_slot counts from 1, not from 0.
    for (int32_t k = 1; k <= n; ++k)
        if (combo_stored_slot(k) == s) return true;
    return false;
}

// Set by grid_hit and read by grid_draw: while the pointer is on a name, the icon above it gets no
// frame.
uint8_t NAME_HIT = 0;

// A cell is enabled when its slot holds a combo; grid_draw paints the others black.
int32_t grid_enabled(int32_t i) {
    return i >= 0 && i < PAGE_SLOTS && slot_used(slot_of(i)) ? 1 : 0;
}

// The width of a slot's name under its icon: a longer name (a loaded one may have 63 characters) is
// cut, so that the name and its marks stay in the icon's 64 pixels, which a deleted icon's black box
// covers, and never reach the next icon or the page's frame.
int32_t name_width(const ComboSlot& slot) {
    return slot.label.pixels ? std::min(slot.label.width, 56) : 0;
}

void grid_draw(int32_t i, int32_t enabled, int32_t x, int32_t y, int32_t look) {
    const uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255}, grey[3] = {64, 64, 64};
    // The black box is 32 rows high, covering the 24 of the icon and the 8 of the name, so nothing
    // of a deleted combo stays visible.
    if (!enabled) {
        gui_fill_rect(x, y, 64, 32, black);
        return;
    }
    // The slot's name centred under its icon between its two marks, then the icon (a plain box
    // where it has none).
    const int32_t s = slot_of(i);
    const ComboSlot& slot = COMBO_SLOTS[s];
    // Halving an odd width rounds down, so the right end is computed as w - w / 2 and not as w /
    // 2. For w = 41 the name runs from x + 12 up to x + 53, where the right mark begins. At the
    // full 56 the marks sit at x and x + 60, still within the 64 pixels.
    const int32_t w = name_width(slot), nx = x + 32 - w / 2;
    if (w > 0) gui_blit8(nx, y + 25, w, -1, &slot.label, 0, 0);
    const Picture& marks = LIVE_PICS.combo_marks;
    const bool marked = runtime().delete_marks[s] != 0;
    // Both marks are drawn even when the combo is not marked, then from column 6 of the picture,
    // so that marks drawn earlier are replaced.
    gui_blit8(nx - 4, y + 25, 3, -1, &marks, marked ? 0 : 6, 0);
    gui_blit8(x + 32 + w - w / 2, y + 25, 3, -1, &marks, marked ? 3 : 6, 0);
    const Picture& icon = slot.icon;
    // An icon smaller than 64 x 24 is not used, as the blit would read beyond its edges; the grey
    // box takes its place.
    if (icon.pixels && icon.width >= 64 && icon.height >= 24)
        gui_blit(x, y, 64, 24, &icon, 0, 0);
    else
        gui_fill_rect(x, y, 64, 24, grey);
    if (runtime().combo_marks[s]) gui_blit_key(x, y, 64, 24, &LIVE_PICS.autochange, 0, 0, 0xFF808080u);
    // The frame is a white outline with a black one just inside it, so it stands out on bright and
    // dark icons alike.
    if (look == 1 && !NAME_HIT) {
        gui_rect(x, y, 64, 24, white);
        gui_rect(x + 1, y + 1, 62, 22, black);
    }
}

// Returns 1 on the icon, 2 on the name below it and 0 elsewhere; grid_click gets this as its code.
// The name's area follows its drawn width: for 40 pixels it is x + 12 to x + 52, in the 8 rows
// under the icon.
int32_t grid_hit(int32_t i, int32_t x, int32_t y) {
    const int32_t px = GUI_MOUSE.x, py = GUI_MOUSE.y;
    if (px >= x && px <= x + 63 && py >= y && py <= y + 23) {
        NAME_HIT = 0;
        return 1;
    }
    const int32_t w = name_width(COMBO_SLOTS[slot_of(std::clamp(i, 0, PAGE_SLOTS - 1))]);
    if (px >= x + 32 - w / 2 && px <= x + 32 + w / 2 && py >= y + 24 && py <= y + 31) {
        NAME_HIT = 1;
        return 2;
    }
    return 0;
}

// Button 0 on the icon puts the combo on the channel. Button 1 toggles a mark: on the icon the one
// for the automatic change, on the name the one for deletion. Button 0 on a name does nothing.
void grid_click(int32_t i, int32_t code, int32_t button) {
    if (i < 0 || i >= PAGE_SLOTS) return;
    const int32_t s = slot_of(i);
    if (code == 1 && button == 0) {
        // The channel's edits go in first; the edit copy then holds what the combo set.
        const int32_t channel = std::clamp(GUI_EDIT_CHANNEL, 0, 3);
        GUI_HOOKS.pfx_from_edit(channel);
        combo_select(channel, s);
        GUI_HOOKS.pfx_to_edit(channel);
    } else if (code == 1 && button == 1) {
        runtime().combo_marks[s] ^= 1;
    } else if (code == 2 && button == 1) {
        runtime().delete_marks[s] ^= 1;
    }
}

// The two -11 values are hovered and previous: an index that no cell has, so no cell starts out as
// hovered.
IconGridWidget GRID{GRID_COLUMNS, GRID_ROWS,  0,        0,   grid_enabled, 72, 36,
                    grid_draw,    grid_click, grid_hit, -11, -11,          0};

// Deletion frees the marked combos of the shown page; their files stay where they are.
void delete_click(int32_t) {
    for (int32_t i = 0; i < PAGE_SLOTS; ++i) {
        const int32_t s = slot_of(i);
        // The marks belong to the edited channel, but the slots are shared, so a combo deleted
        // here is gone for every channel. Marks on other pages stay and take effect when delete is
        // clicked there.
        if (!runtime().delete_marks[s]) continue;
        runtime().delete_marks[s] = 0;
        ComboSlot& slot = COMBO_SLOTS[s];
        if (!slot.used) continue;
        // The pictures and settings must be released before the slot is overwritten with an empty
        // one, which would lose the only pointers to them.
        gfx_pic_free(&slot.label);
        gfx_pic_free(&slot.icon);
        mem_release(&slot.settings);
        slot = ComboSlot{};
    }
    // Counted anew from the slots, not reduced by one per deletion, so the total cannot drift.
    COMBO_COUNT = combo_stored_count();
    GRID.hovered = GRID.previous = -11;
    GRID.countdown = GUI_REDRAW_FRAMES;
}
const ListEntry DELETE_ENTRIES[1] = {{0, 0, "#09#~175~delete~134~", "delete the marked combos"}};
TextRowWidget DELETE{1, delete_click, DELETE_ENTRIES};

// Forgets the hovered cell and restarts the countdown, for changes that come from outside the
// grid.
void grid_redraw() {
    GRID.hovered = GRID.previous = -11;
    GRID.countdown = GUI_REDRAW_FRAMES;
}

// The name and description of the combo the SAVE button stores.
TextInputWidget NAME_INPUT{"#0b#name",
                           COMBO_PENDING_NAME,
                           sizeof COMBO_PENDING_NAME,
                           COMBO_NAME_INPUT,
                           COMBO_NAME_INPUT,
                           nullptr,
                           nullptr,
                           0,
                           0,
                           0,
                           0};
TextInputWidget DESC_INPUT{"desc",
                           COMBO_PENDING_DESC,
                           sizeof COMBO_PENDING_DESC,
                           COMBO_DESC_INPUT,
                           COMBO_DESC_INPUT,
                           nullptr,
                           nullptr,
                           0,
                           0,
                           0,
                           0};

void save_click() {
    // When nothing was stored, because the name was empty or the slots were full, both inputs keep
    // their text and the grid is left alone.
    if (!combo_save()) return;
    // The inputs were emptied; the grid shows the page of the new combo.
    NAME_INPUT.changed = DESC_INPUT.changed = 1;
    grid_redraw();
}
ButtonWidget SAVE{"#09#~175~SAVE~134~", save_click, "store the channel's settings as a combo"};

// The position of an entry is the page number that PAGE_BOX passes on, so the label 1 stands for
// page 0.
const BoxEntry PAGE_ENTRIES[9] = {{"PAGE ~1~", nullptr}, {"PAGE ~2~", nullptr}, {"PAGE ~3~", nullptr},
                                  {"PAGE ~4~", nullptr}, {"PAGE ~5~", nullptr}, {"PAGE ~6~", nullptr},
                                  {"PAGE ~7~", nullptr}, {"PAGE ~8~", nullptr}, {"PAGE ~9~", nullptr}};
BoxCbWidget PAGE_BOX{9, combo_page_get,
                     [](int32_t v) {
                         // Changing the page first clears the grid area and drops the selection;
                         // the redraw then fills the cleared area with the new page's combos.
                         combo_page_set(v);
                         grid_redraw();
                     },
                     -1, PAGE_ENTRIES};

const ChoiceEntry XFADE_ENTRIES[2] = {{"#0e#xfade~166~#05#~160~~161~", "cross-fade off"},
                                      {"#0e#xfade~166~#01#~162~~163~", "cross-fade on"}};
const ChoiceEntry MAN_ENTRIES[2] = {{"#03#man~166~#05#~160~~161~", "manual off"},
                                    {"#03#man~166~#01#~162~~163~", "manual on"}};
const ChoiceEntry DELUX_ENTRIES[2] = {{"#03#delux~166~#05#~160~~161~", "delux off"},
                                      {"#03#delux~166~#01#~162~~163~", "delux on"}};
const ChoiceEntry AUTO_ENTRIES[2] = {{"#0e#autochange~166~#05#~160~~161~", "automatic change off"},
                                     {"#0e#autochange~166~#01#~162~~163~", "automatic change on"}};
// The getter's result is the index of the entry shown, so any value other than zero must be
// reduced to 1. The on and off choices below follow the same pattern.
ChoiceWidget XFADE{2, 0, [] { return runtime().autochange_fade ? 1 : 0; },
                   [](int32_t v) { runtime().autochange_fade = v ? 1 : 0; }, XFADE_ENTRIES};
CounterWidget XFADE_TIME{"#02#~169~time",
                         1,
                         255,
                         [] { return runtime().morph_length; },
                         [](int32_t v) { runtime().morph_length = std::clamp(v, 1, 255); },
                         -1};
// Gives the slider an integer to point at before progress_watch links it to a channel's morph_pos.
int32_t FADE_POSITION_NONE = 0;
// Flags and value here are only the starting state; progress_watch replaces both on opening and on
// each update.
SliderWidget FADE_SLIDER{SLIDER_HORIZONTAL | SLIDER_INACTIVE,
                         nullptr,
                         8,
                         1,
                         0,
                         255,
                         &FADE_POSITION_NONE,
                         -1,
                         nullptr,
                         0,
                         nullptr,
                         {}};
ChoiceWidget MANUAL{2, 0, [] { return runtime().morph_pos_external ? 1 : 0; },
                    [](int32_t v) {
                        runtime().morph_pos_external = v ? 1 : 0;
                        // Leaving manual mode also stops a running fade and returns its position
                        // to 0, so no half-finished fade remains and the progress slider goes
                        // inactive.
                        if (!v) {
                            runtime().morph_running = 0;
                            runtime().morph_pos = 0;
                        }
                    },
                    MAN_ENTRIES};
ChoiceWidget DELUX{2, 0, [] { return runtime().autochange_fade_delux ? 1 : 0; },
                   [](int32_t v) { runtime().autochange_fade_delux = v ? 1 : 0; }, DELUX_ENTRIES};
ChoiceWidget AUTO{2, 0, [] { return runtime().autochange ? 1 : 0; },
                  [](int32_t v) {
                      // The clock and the index are reset before the flag goes on, so the
                      // automatic change begins afresh and not where an earlier run stopped.
                      if (v) {
                          runtime().autochange_clock = 0;
                          runtime().autochange_index = -1;
                      }
                      runtime().autochange = v ? 1 : 0;
                  },
                  AUTO_ENTRIES};
CounterWidget AUTO_TIME{"#02#~169~time",
                        1,
                        255,
                        [] { return runtime().autochange_time; },
                        [](int32_t v) { runtime().autochange_time = std::clamp(v, 1, 255); },
                        -1};
// The order is the meaning: the index chosen here is stored as autochange_mode, 0 for upward
// through 3 for random. New modes belong at the end, with the count and the setter's limit raised
// to match.
const BoxEntry MODE_ENTRIES[4] = {{"#0a#~183~#00#~24~#0a#~182~", "upward"},
                                  {"#0a#~183~#00#~25~#0a#~182~", "downward"},
                                  {"~24~+~25~", "up and down"},
                                  {"rnd", "random"}};
BoxCbWidget AUTO_MODE{4, [] { return runtime().autochange_mode; },
                      [](int32_t v) { runtime().autochange_mode = std::clamp(v, 0, 3); }, -1, MODE_ENTRIES};

// The progress slider is live while a manual fade runs.
void progress_watch(uint8_t msg) {
    // The page's origin: the page chooser clears the grid area from it.
    if (msg == WIDGET_OPEN) {
        // Recorded on opening because combo_page_set runs from a click on another widget, when
        // GUI_ORIGIN may no longer be that of this page.
        COMBO_GRID_ORIGIN_X = GUI_ORIGIN.x;
        COMBO_GRID_ORIGIN_Y = GUI_ORIGIN.y;
    }
    // Looked up again on each call, since the edited channel can change while the page is open;
    // the slider then follows the new channel's position.
    PfxRuntime& r = runtime();
    // Both conditions are needed: without manual mode or a running fade the slider still shows the
    // position but takes no input.
    FADE_SLIDER.flags =
        r.morph_pos_external && r.morph_running ? SLIDER_HORIZONTAL : SLIDER_HORIZONTAL | SLIDER_INACTIVE;
    FADE_SLIDER.value = &r.morph_pos;
}
// The mask has one bit per message: progress_watch is wanted for opening and updates, not for
// input.
CallbackWidget PROGRESS{1u << WIDGET_OPEN | 1u << WIDGET_UPDATE, progress_watch};

} // namespace

// Looks at the shown page only; combos on other pages do not count.
bool live_combo_grid_empty() {
    for (int32_t i = 0; i < PAGE_SLOTS; ++i)
        if (grid_enabled(i)) return false;
    return true;
}

void live_combos_build(Panel* page, CustomWidget* painter, ButtonWidget* reset) {
    // The widgets are static and outlive the panel, so what an earlier showing left in them is
    // reset before they are used again.
    GRID.hovered = GRID.previous = -11;
    GRID.countdown = 0;
    // Drops the link to the channel that was edited when the page was last open; progress_watch
    // sets the current one.
    FADE_SLIDER.value = &FADE_POSITION_NONE;
    // Positions are in cells of the 48 x 54 panel, and the LAYOUT_END_KIND entry closes the list.
    // The grid must stay at 1, 1, because combo_page_set clears its area from there. The list
    // itself lasts only for this call, while the records it points to must live as long as the
    // panel; painter and reset belong to the caller.
    const WidgetLayoutEntry list[] = {
        {WK_CALLBACK, 0, 0, &PROGRESS},      {WK_CUSTOM, 0, 0, painter},
        {WK_ICON_GRID, 1, 1, &GRID},         {WK_TEXT_INPUT, 1, 47, &NAME_INPUT},
        {WK_BUTTON, 21, 47, &SAVE},          {WK_BOX_CB, 36, 47, &PAGE_BOX},
        {WK_TEXT_INPUT, 1, 49, &DESC_INPUT}, {WK_TEXT_ROW, 38, 48, &DELETE},
        {WK_CHOICE, 1, 50, &XFADE},          {WK_COUNTER, 10, 50, &XFADE_TIME},
        {WK_SLIDER, 19, 50, &FADE_SLIDER},   {WK_CHOICE, 28, 50, &MANUAL},
        {WK_CHOICE, 35, 50, &DELUX},         {WK_CHOICE, 1, 51, &AUTO},
        {WK_COUNTER, 15, 51, &AUTO_TIME},    {WK_BOX_CB, 24, 51, &AUTO_MODE},
        {WK_BUTTON, 41, 52, reset},          {LAYOUT_END_KIND, 0, 0, nullptr},
    };
    live_panel_build(page, "COMBOS", 0, 0, 48, 54, list);
}

} // namespace tv
