// The source and tool menus: the row tabs and their key hook, the five row frames with the module
// lists, the row's title and module name, none and init, the row's speed and flag, and the slot that
// shows the module's own panel (a fallback frame for a module without one, a cross for an empty row).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/show_time.h"
#include "control/event.h"
#include "engine/module_host.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/gui_hooks.h"
#include "gui_live/live_layout.h"
#include "gui_live/live_pictures.h"
#include "gui_live/live_screen.h"
#include "modules/module_table.h"

namespace tv {

namespace {

// A row's look: the frame colour as three bytes, the background colour for cells packed as
// 0xRRGGBB, and a fill pattern number for the hatched border. The two colours match except in the
// fourth row, where a white frame goes with grey cells.
struct RowLook {
    uint8_t frame[3];
    uint32_t cell_bg;
    int32_t hatch;
};
const RowLook ROW_LOOKS[LAYER_COUNT] = {
    {{192, 0, 0}, 0xC00000, 6},     {{0, 128, 0}, 0x008000, 7},   {{0, 0, 192}, 0x0000C0, 8},
    {{255, 255, 255}, 0x808080, 9}, {{255, 168, 0}, 0xFFA800, 3},
};

// GUI_EDIT_ROW is clamped here so that it can index LAYER_SLOTS, ROW_LOOKS and LIVE_ROW_FRAME
// without a check at each use.
int32_t edit_row() {
    return std::clamp(GUI_EDIT_ROW, 0, LAYER_COUNT - 1);
}

const PicsEntry ROW_TAB_ENTRIES[5] = {{0, 0, 60, 7, "source 1"},
                                      {65, 0, 125, 7, "source 2"},
                                      {130, 0, 190, 7, "source 3"},
                                      {195, 0, 244, 7, "master"},
                                      {255, 0, 283, 7, "tool"}};

// The module lists: short names with the module-table index of each.
constexpr int32_t SOURCE_SLOTS = 20, TOOL_SLOTS = 24;
ListEntry SOURCE_ENTRIES[SOURCE_SLOTS]{}, TOOL_ENTRIES[TOOL_SLOTS]{};
int32_t SOURCE_MODULES[SOURCE_SLOTS]{}, TOOL_MODULES[TOOL_SLOTS]{};

// Only the first count entries are compared, because an unfilled one has no text. A module is
// matched by its table index or by an equal short name, so a second table entry of the same name
// marks the same list item.
int32_t list_selected(const ListEntry* entries, const int32_t* modules, int32_t count) {
    const int32_t m = LAYER_SLOTS[edit_row()].module;
    if (m < 0 || m >= MODULE_COUNT) return -1;
    for (int32_t i = 0; i < count; ++i)
        if (modules[i] == m || std::strcmp(entries[i].text, MODULE_TABLE[m].short_name) == 0) return i;
    return -1;
}

// Both host calls get only the row number, so the slot must still hold the old module during the
// detach and already hold the new one at the attach. The panel isn't touched here; name_text
// notices the changed module and swaps it.
void put_module(int32_t row, int32_t module) {
    module_detach(row);
    LAYER_SLOTS[row].module = module;
    module_attach(row);
}

ListWidget SOURCE_LIST{1, 0, -1, nullptr, nullptr, 0x70, 0, SOURCE_ENTRIES};
ListWidget TOOL_LIST{1, 0, -1, nullptr, nullptr, 0x77, 0, TOOL_ENTRIES};

void source_click(int32_t i) {
    if (i < 0 || i >= SOURCE_LIST.count) return;
    const int32_t row = edit_row(), m = SOURCE_MODULES[i];
    char value[64];
    std::snprintf(value, sizeof value, "%s,%s", LAYER_SLOTS[row].name, MODULE_TABLE[m].name);
    event_post(SHOW_TIME_MS.load(), "source", value, 1, POST_DIRECT);
    put_module(row, m);
}
void tool_click(int32_t i) {
    if (i < 0 || i >= TOOL_LIST.count) return;
    put_module(edit_row(), TOOL_MODULES[i]);
}

const char* title_text(void*, char*) {
    const bool empty = LAYER_SLOTS[edit_row()].module < 0;
    switch (GUI_EDIT_ROW) {
    case 0: return empty ? "~152~source 1  " : "~152~source 1~165~~165~";
    case 1: return empty ? "~152~source 2  " : "~152~source 2~165~~165~";
    case 2: return empty ? "~152~source 3  " : "~152~source 3~165~~165~";
    case 3: return "~152~source mst";
    case 4: return empty ? "~152~tool      " : "~152~tool~165~~165~~165~~165~~165~~165~";
    default: return "???";
    }
}
TextWidget TITLE{{}, title_text, nullptr, nullptr, "selected source", 0};
LabelWidget RULE{"~155~"};

// One record serves all five row frames, as both menu lists name it, so it can hold just one
// module's panel at a time.
SubpanelWidget MODULE_SLOT{nullptr};
// Holds the module index whose panel is in the slot, -1 while the empty-row panel is there, or -2
// for not known. As -2 equals neither a module nor -1, it makes the next name_text call fill the
// slot again.
int32_t LAST_SHOWN = -1;
char LAST_TEXT[64] = "~151~~174~none~175~    ";
CustomWidget HATCH{};

void none_init_click(int32_t index);
ListEntry NONE_INIT_ENTRIES[2] = {{0, 0, "~132~none~175~", "empty the row"},
                                  {0, 2, "~135~init~134~", "restart"}};
TextRowWidget NONE_INIT{2, none_init_click, NONE_INIT_ENTRIES};

// The old panel is hidden while the slot still points at it; with the pointer changed first, the
// hide would act on the new panel instead.
void slot_show(Panel* panel) {
    Panel* frame = &LIVE_ROW_FRAME[edit_row()];
    widget_hide(frame, &MODULE_SLOT);
    MODULE_SLOT.panel = panel;
    widget_show(frame, &MODULE_SLOT);
}

// Besides giving the name, this callback keeps the slot in step with the row: it compares the
// row's module with LAST_SHOWN and swaps the panel when they differ. Code that changes a module
// thus needs no call of its own to change the panel.
const char* name_text(void*, char*) {
    const int32_t m = LAYER_SLOTS[edit_row()].module;
    Panel* frame = &LIVE_ROW_FRAME[edit_row()];
    if (m >= 0 && m < MODULE_COUNT && m == LAST_SHOWN) {
        // After an empty row the none and init texts come back here, on the call after the one
        // that put in the panel.
        widget_show(frame, &NONE_INIT);
        return LAST_TEXT;
    }
    if (m >= 0 && m < MODULE_COUNT) {
        slot_show(MODULE_TABLE[m].panel ? MODULE_TABLE[m].panel : &LIVE_FALLBACK_PANEL);
        const char* name = MODULE_TABLE[m].short_name ? MODULE_TABLE[m].short_name : "";
        std::string text = "~151~";
        // The name is cut or padded to ten places: one of four letters gets six fillers of five
        // characters each. The longest text is 5 + 10 * 5 = 55 characters, which fits LAST_TEXT.
        for (size_t i = 0; i < 10; ++i) {
            if (i < std::strlen(name))
                text += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
            else
                text += "~165~";
        }
        std::snprintf(LAST_TEXT, sizeof LAST_TEXT, "%s", text.c_str());
        LAST_SHOWN = m;
        HATCH.draw_countdown = GUI_REDRAW_FRAMES;
        return LAST_TEXT;
    }
    // Runs once per change to an empty row; -2 also leads in here, so a newly selected empty row
    // gets its cross.
    if (LAST_SHOWN != -1) {
        slot_show(&LIVE_EMPTY_ROW_PANEL);
        widget_hide(frame, &NONE_INIT);
        LAST_SHOWN = -1;
    }
    std::snprintf(LAST_TEXT, sizeof LAST_TEXT, "%s", "~151~~174~none~175~    ");
    return LAST_TEXT;
}
TextWidget NAME{{}, name_text, nullptr, nullptr, nullptr, 0};

void none_init_click(int32_t index) {
    const int32_t row = edit_row();
    if (index == 0) {
        module_detach(row);
        LAYER_SLOTS[row].module = -1;
    } else if (index == 1) {
        // The module is noted before the detach and written back after it, so the attach finds it
        // whatever the detach left in the slot.
        const int32_t m = LAYER_SLOTS[row].module;
        module_detach(row);
        LAYER_SLOTS[row].module = m;
        module_attach(row);
    }
}

// The setter clamps before it narrows to a byte, so 256 is stored as 255 and not as 0.
CounterWidget SPEED{
    "#02#~169~ts",
    1,
    255,
    [] { return int32_t{LAYER_SLOTS[edit_row()].speed}; },
    [](int32_t v) { LAYER_SLOTS[edit_row()].speed = static_cast<uint8_t>(std::clamp(v, 1, 255)); },
    -1};
const ChoiceEntry DRS_ENTRIES[2] = {{"#02#drs~166~~160~~161~", "off"}, {"#02#drs~166~~162~~163~", "on"}};
ChoiceWidget DRS{2, 0, [] { return LAYER_SLOTS[edit_row()].flag ? 1 : 0; },
                 [](int32_t v) { LAYER_SLOTS[edit_row()].flag = static_cast<uint8_t>(v ? 1 : 0); },
                 DRS_ENTRIES};
ButtonWidget RELOAD{"#09#~175~RELOAD~134~", nullptr, "reload"};
LabelWidget COPY_LABEL{"copy~148~   ~149~   ~149~   ~149~"}, SWAP_LABEL{"swap~148~   ~149~"},
    ROLL_LABEL{"roll~148~       ~149~"};
const ListEntry ARROW_ENTRIES[8] = {
    {0, 0, "~129~~26~~130~", nullptr},
    {4, 0, "~129~~26~~131~", nullptr},
    {8, 0, "~129~~27~~130~", nullptr},
    {12, 0, "~129~~27~~131~", nullptr},
    {0, 1, "~129~~29~~130~", nullptr},
    {4, 1, "~129~~29~~131~", nullptr},
    {0, 2, "~129~~26~~130~~26~~131~~26~~129~", nullptr},
    {8, 2, "~129~~26~~131~~26~~130~~26~~129~", nullptr},
};
TextRowWidget ARROWS{8, nullptr, ARROW_ENTRIES};
int32_t PLUS_EFX = 0;
const ChoiceEntry EFX_ENTRIES[2] = {{"+efx~166~~160~~161~", "off"}, {"+efx~166~~162~~163~", "on"}};
ChoiceWidget EFX{2, 0, [] { return PLUS_EFX; }, [](int32_t v) { PLUS_EFX = v ? 1 : 0; }, EFX_ENTRIES};

// The menu background.
void menu_draw(int32_t x, int32_t y, CustomWidget*) {
    const uint8_t* c = ROW_LOOKS[edit_row()].frame;
    const uint8_t black[3] = {0, 0, 0};
    gui_fill_rect(x, y, 376, 264, black);
    gui_rect(x, y, 376, 264, c);
    gui_dotted_line(x, y + 43, x + 375, y + 43, 2, c);
    gui_dotted_line(x, y + 75, x + 375, y + 75, 2, c);
    for (int32_t vx : {80, 152, 224, 296}) gui_dotted_line(x + vx, y, x + vx, y + 43, 4, c);
    gui_dotted_line(x + 204, y + 43, x + 204, y + 75, 4, c);
}
void menu_paint(int32_t cx, int32_t cy, CustomWidget*) {
    gui_cells_clear(cx + 1, cy + 1, 45, 31);
}
CustomWidget MENU_BACKGROUND{0, menu_draw, menu_paint, nullptr, 0};

void hatch_draw(int32_t x, int32_t y, CustomWidget*) {
    const int32_t p = ROW_LOOKS[edit_row()].hatch;
    gui_fill_pattern(x + 1, y + 1, 374, 4, p);
    gui_fill_pattern(x + 1, y + 259, 374, 4, p);
    gui_fill_pattern(x + 1, y + 1, 4, 262, p);
    gui_fill_pattern(x + 371, y + 1, 4, 262, p);
}

// The fallback backgrounds in the module panel area.
void fallback_draw(int32_t x, int32_t y, CustomWidget*) {
    const uint8_t black[3] = {0, 0, 0};
    const uint8_t* c = ROW_LOOKS[edit_row()].frame;
    gui_fill_rect(x + 1, y - 4, 374, 187, black);
    gui_dotted_line(x, y - 3, x + 374, y + 182, 2, c);
    gui_dotted_line(x + 1, y + 182, x + 375, y - 3, 2, c);
}
void empty_draw(int32_t x, int32_t y, CustomWidget*) {
    const uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
    gui_fill_rect(x + 1, y - 4, 374, 187, black);
    gui_line(x + 16, y + 16, x + 360, y + 168, white);
    gui_line(x + 16, y + 168, x + 360, y + 16, white);
}
void fallback_paint(int32_t cx, int32_t cy, CustomWidget*) {
    gui_cells_clear(cx + 1, cy + 1, 45, 22);
    // Both fallback backgrounds fill the full width inside the frame and wipe the side strips of
    // the hatch, so the hatch is asked to draw again.
    HATCH.draw_countdown = GUI_REDRAW_FRAMES;
}
CustomWidget FALLBACK_BACKGROUND{0, fallback_draw, fallback_paint, nullptr, 0};
CustomWidget EMPTY_BACKGROUND{0, empty_draw, fallback_paint, nullptr, 0};

void row_key_input(uint8_t, KeyHookWidget*) {
    live_tab_key(&LIVE_ROW_TABS, 1, 4);
}
KeyHookWidget ROW_KEYS{row_key_input, 0};

// The background comes first because its black fill would cover widgets drawn before it. The
// frames share these records, and their callbacks read the edit row, so one TITLE or NAME serves
// whichever row is open.
const WidgetLayoutEntry SOURCE_MENU_LIST[] = {
    {WK_CUSTOM, 0, 0, &MENU_BACKGROUND},
    {WK_CUSTOM, 0, 0, &HATCH},
    {WK_LIST, 2, 1, &SOURCE_LIST},
    {WK_TEXT, 1, 6, &TITLE},
    {WK_LABEL, 1, 7, &RULE},
    {WK_TEXT, 1, 8, &NAME},
    {WK_TEXT_ROW, 12, 6, &NONE_INIT},
    {WK_COUNTER, 19, 6, &SPEED},
    {WK_CHOICE, 19, 8, &DRS},
    {WK_BUTTON, 12, 7, &RELOAD},
    {WK_LABEL, 26, 6, &COPY_LABEL},
    {WK_LABEL, 26, 7, &SWAP_LABEL},
    {WK_LABEL, 26, 8, &ROLL_LABEL},
    {WK_TEXT_ROW, 31, 6, &ARROWS},
    {WK_CHOICE, 39, 7, &EFX},
    {WK_SUBPANEL, 0, 10, &MODULE_SLOT},
    {LAYOUT_END_KIND, 0, 0, nullptr},
};
const WidgetLayoutEntry TOOL_MENU_LIST[] = {
    {WK_CUSTOM, 0, 0, &MENU_BACKGROUND},
    {WK_CUSTOM, 0, 0, &HATCH},
    {WK_LIST, 2, 1, &TOOL_LIST},
    {WK_TEXT, 1, 6, &TITLE},
    {WK_LABEL, 1, 7, &RULE},
    {WK_TEXT, 1, 8, &NAME},
    {WK_TEXT_ROW, 12, 6, &NONE_INIT},
    {WK_SUBPANEL, 0, 10, &MODULE_SLOT},
    {LAYOUT_END_KIND, 0, 0, nullptr},
};

// Fills a module list: the loaded modules of a kind, in table order, laid out in columns of four.
int32_t fill_list(ListEntry* entries, int32_t* modules, int32_t slots, uint8_t kind, int32_t pitch) {
    int32_t n = 0;
    for (int32_t m = 0; m < MODULE_COUNT && n < slots; ++m) {
        const ModuleEntry& e = MODULE_TABLE[m];
        // The kind is tested as a bit mask, so a module with both bits appears in both lists.
        // Modules past the slot count are left out without notice.
        if (!e.dispatch || !(e.kind & kind) || e.load_state != MODSTATE_LOADED || !e.short_name) continue;
        // Goes down a column first: with a pitch of 9, n = 5 gives column 1 and row 1, which is
        // cell (9, 1).
        entries[n] = ListEntry{(n / 4) * pitch, n % 4, e.short_name, e.name};
        modules[n] = m;
        ++n;
    }
    return n;
}

} // namespace

PicsWidget LIVE_ROW_TABS{5, 0, 0, &LIVE_PICS.row_tabs, 8, 0, live_row_select, 0, ROW_TAB_ENTRIES};

void live_row_select(int32_t row) {
    // The save has to run while GUI_EDIT_ROW is still the old row, the restore once it is the new
    // one. A row out of range keeps the old row but still goes through both and reopens its frame.
    GUI_HOOKS.layer_save(GUI_EDIT_ROW);
    if (row >= 0 && row < LAYER_COUNT) GUI_EDIT_ROW = row;
    GUI_HOOKS.layer_restore(GUI_EDIT_ROW);
    const int32_t r = edit_row();
    gui_cells_set_bg(7, ROW_LOOKS[r].cell_bg);
    // The other frames are closed first, since they lie at the same position and share widget
    // records with the one about to open.
    for (int32_t k = 0; k < LAYER_COUNT; ++k)
        if (k != r) panel_close(&LIVE_ROW_FRAME[k]);
    // The name text of the newly shown frame finds its module anew.
    LAST_SHOWN = -2;
    panel_open(&LIVE_ROW_FRAME[r]);
}

// Lists the modules that are loaded at the time of the call, so it must run after they are loaded;
// one loaded later is missing until the next build. It also sets the callbacks that the lists
// start without.
void live_menus_build() {
    SOURCE_LIST.count = fill_list(SOURCE_ENTRIES, SOURCE_MODULES, SOURCE_SLOTS, MODKIND_SOURCE, 9);
    TOOL_LIST.count = fill_list(TOOL_ENTRIES, TOOL_MODULES, TOOL_SLOTS, MODKIND_TOOL, 7);
    SOURCE_LIST.get = [] { return list_selected(SOURCE_ENTRIES, SOURCE_MODULES, SOURCE_LIST.count); };
    SOURCE_LIST.on_click = source_click;
    TOOL_LIST.get = [] { return list_selected(TOOL_ENTRIES, TOOL_MODULES, TOOL_LIST.count); };
    TOOL_LIST.on_click = tool_click;
    HATCH = CustomWidget{0, hatch_draw, nullptr, nullptr, 0};
    MODULE_SLOT.panel = nullptr;
    LAST_SHOWN = -2;
    live_panel_build(&LIVE_FALLBACK_PANEL, "NO PANEL", 0, 0, 47, 23, nullptr);
    panel_add_widget(&LIVE_FALLBACK_PANEL, 0, 0, &FALLBACK_BACKGROUND, WK_CUSTOM);
    live_panel_build(&LIVE_EMPTY_ROW_PANEL, "EMPTY ROW", 0, 0, 47, 23, nullptr);
    panel_add_widget(&LIVE_EMPTY_ROW_PANEL, 0, 0, &EMPTY_BACKGROUND, WK_CUSTOM);
    live_panel_build(&LIVE_ROW_TABS_PANEL, "ROW TABS", LIVE_RIGHT_X, LIVE_ROW_TABS_Y, 48, 1, nullptr);
    panel_add_widget(&LIVE_ROW_TABS_PANEL, 0, 0, &LIVE_ROW_TABS, WK_PICS);
    panel_add_widget(&LIVE_ROW_TABS_PANEL, 0, 0, &ROW_KEYS, WK_KEY_HOOK);
    for (int32_t r = 0; r < LAYER_COUNT; ++r)
        live_panel_build(&LIVE_ROW_FRAME[r], LAYER_SLOTS[r].name, LIVE_RIGHT_X, LIVE_ROW_FRAME_Y, 48, 33,
                         r == LAYER_TOOL ? TOOL_MENU_LIST : SOURCE_MENU_LIST);
    // Marks the tab without calling live_row_select, so no frame is opened here.
    LIVE_ROW_TABS.selected = edit_row();
}

} // namespace tv
