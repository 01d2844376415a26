// The view panel (view tabs, preview frame, key hook) and the top level: the mixer area's four panel
// slots and the pad and key focus texts.
#include <algorithm>
#include <cstdio>

#include "base/mixer_flags.h"
#include "base/startup_state.h"
#include "control/midi_mapper.h"
#include "gui/gui_draw.h"
#include "gui/gui_flags.h"
#include "gui/gui_hooks.h"
#include "gui_live/live_layout.h"
#include "gui_live/live_pictures.h"
#include "gui_live/live_screen.h"
#include "modules/module_table.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

// Tab number to MIXER_LAYOUT value: tab 1, the quad view, selects layout 7. The eight values all
// differ, so live_view_build can search the table backwards for the tab of a layout.
const uint8_t VIEW_TO_LAYOUT[8] = {0, 7, 6, 5, 1, 2, 3, 4};

const PicsEntry VIEW_TAB_ENTRIES[8] = {
    {0, 0, 51, 8, "master"},      {56, 0, 108, 8, "quad"},
    {113, 0, 159, 8, "fader 2"},  {164, 0, 210, 8, "fader 1"},
    {215, 0, 279, 8, "source 1"}, {284, 0, 348, 8, "source 2"},
    {353, 0, 417, 8, "source 3"}, {422, 0, 475, 8, "master channel"},
};

// Border colours for layouts 0 to 6. Layout 7 has no entry, as border_line mixes its colours from
// four others.
const uint8_t VIEW_COLOURS[7][3] = {{255, 255, 255}, {192, 0, 0},   {128, 0, 0},    {0, 0, 192},
                                    {255, 255, 255}, {192, 128, 0}, {128, 128, 128}};

void view_colour(int32_t view, uint8_t* rgb) {
    for (int32_t c = 0; c < 3; ++c) rgb[c] = view >= 0 && view < 7 ? VIEW_COLOURS[view][c] : 0;
}

// One border line; view 7 interleaves the colours of views 2, 1, 3 and 4 in dots of step 2.
void border_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Lines must be horizontal or vertical and run from the lower to the higher coordinate, since
    // the dotted case steps along one axis only.
    const int32_t view = MIXER_LAYOUT;
    uint8_t rgb[3];
    if (view != 7) {
        view_colour(view, rgb);
        gui_line(x0, y0, x1, y1, rgb);
        return;
    }
    const int32_t order[4] = {2, 1, 3, 4};
    const bool vertical = x0 == x1;
    const int32_t length = vertical ? y1 - y0 : x1 - x0;
    // Two pixels per colour, so the pattern repeats after eight: pixels 0 and 1 take view 2's
    // colour, 2 and 3 view 1's, 4 and 5 view 3's, 6 and 7 view 4's.
    for (int32_t i = 0; i <= length; ++i) {
        view_colour(order[(i / 2) % 4], rgb);
        const int32_t x = vertical ? x0 : x0 + i, y = vertical ? y0 + i : y0;
        gui_line(x, y, x, y, rgb);
    }
}

void preview_frame_draw(int32_t x, int32_t y, CustomWidget*) {
    if (!LIVE_PREVIEW_DIRTY) gui_blit(x, y + 488, -1, -1, &LIVE_PICS.view_strip, 0, 0);
    // The preview covers columns 0 to 639 and rows 0 to 479, so the border lines lie just outside
    // it and are not painted over.
    border_line(x + 641, y, x + 641, y + 481);
    border_line(x + 642, y, x + 642, y + 481);
    border_line(x, y + 481, x + 640, y + 481);
    border_line(x, y + 482, x + 642, y + 482);
    // The strip is skipped for one draw only; the next one paints it again.
    LIVE_PREVIEW_DIRTY = 0;
}

CustomWidget PREVIEW_FRAME{0, preview_frame_draw, nullptr, nullptr, 0};

// The preview's pointer markers. The preview is drawn over the panels each frame, so the widget's draw
// only marks them due and they are drawn after the preview, clipped to it. A press inside the preview
// takes the pointer, so that a drag that leaves it reaches no other widget; releasing both buttons
// outside it gives the pointer back.
uint8_t MARKERS_DUE = 0;
void markers_draw(int32_t, int32_t, CustomWidget*) {
    MARKERS_DUE = 1;
}
// Relies on pointer coordinates counted from the view panel's origin, where the preview begins.
bool inside_preview() {
    return GUI_MOUSE.x >= 0 && GUI_MOUSE.x < LIVE_PREVIEW_W && GUI_MOUSE.y >= 0 &&
           GUI_MOUSE.y < LIVE_PREVIEW_H;
}
void markers_input(int32_t, int32_t, CustomWidget*) {
    if (GUI_MOUSE.mode != GUI_IN_POINTER) return;
    // Both conditions are needed to let go: with the buttons released inside the preview the
    // pointer stays taken until it leaves.
    if (GUI_CAPTURE.held) {
        if (!GUI_MOUSE.left && !GUI_MOUSE.right && !inside_preview()) GUI_CAPTURE.held = 0;
    } else if ((GUI_MOUSE.left_pressed || GUI_MOUSE.right_pressed) && inside_preview()) {
        GUI_CAPTURE.held = 1;
    }
}
CustomWidget PREVIEW_MARKERS{0, markers_draw, nullptr, markers_input, 0};
// Re-arms the markers' draw on each update while POINTER_AREA is not 0. Nothing has to erase old
// markers, because the preview is painted anew in each draw.
void markers_watch(uint8_t) {
    if (POINTER_AREA != 0) PREVIEW_MARKERS.draw_countdown = GUI_REDRAW_FRAMES;
}
CallbackWidget MARKERS_WATCH{1u << WIDGET_UPDATE, markers_watch};

// Scales a set's position from frame to preview pixels and moves it by 5 to centre the 11 x 11
// picture: x = 960 in a frame 1920 wide gives 320 - 5 = 315. The sets' pictures lie side by side,
// 11 pixels apart.
void draw_marker(int32_t set, int32_t x0, int32_t y0) {
    if (FRAME_WIDTH <= 0 || FRAME_HEIGHT <= 0) return;
    const int32_t x = x0 + INPUT_SETS.x[set] * LIVE_PREVIEW_W / FRAME_WIDTH - 5;
    const int32_t y = y0 + INPUT_SETS.y[set] * LIVE_PREVIEW_H / FRAME_HEIGHT - 5;
    gui_blit_key(x, y, 11, 11, &LIVE_PICS.markers, 11 * set, 0, 0);
}

// F1 to F8 go to the view tabs. F12 flips the GUI switch: turning it on redraws the screen at
// once, turning it off starts the countdown instead.
void view_key_input(uint8_t, KeyHookWidget*) {
    const int32_t f = live_key_down_function();
    if (f >= 1 && f <= 8) {
        live_tab_key(&LIVE_VIEW_TABS, 1, 8);
    } else if (f == 12) {
        LIVE_GUI_SWITCH ^= 1;
        if (LIVE_GUI_SWITCH)
            live_screen_redraw_all();
        else
            LIVE_GUI_SWITCH_COUNTDOWN = GUI_REDRAW_FRAMES;
    }
}

KeyHookWidget VIEW_KEYS{view_key_input, 0};

// The top level.
LabelWidget PAD_LABEL{"PADfocus:"}, KEY_LABEL{"KEYfocus:"};
// The wrappers only fit the functions to the widget's callback form; the texts are constants, so
// the scratch buffer stays unused.
TextWidget PAD_TEXT{{}, [](void*, char*) { return live_pad_focus_text(); }, nullptr, nullptr, nullptr, 0};
TextWidget KEY_TEXT{{}, [](void*, char*) { return live_key_focus_text(); }, nullptr, nullptr, nullptr, 0};

// Fader 1's panel, which paints the mixer area's background, comes first: fader 3's panel beside it
// (shown in the wide layout) is drawn over that background.
const WidgetLayoutEntry TOP_LIST[] = {
    {WK_SUBPANEL, 20, 0, &LIVE_SLOTS[1]}, {WK_SUBPANEL, 0, 0, &LIVE_SLOTS[0]},
    {WK_SUBPANEL, 40, 0, &LIVE_SLOTS[2]}, {WK_SUBPANEL, 60, 0, &LIVE_SLOTS[3]},
    {WK_LABEL, 116, 33, &PAD_LABEL},      {WK_TEXT, 125, 33, &PAD_TEXT},
    {WK_LABEL, 135, 33, &KEY_LABEL},      {WK_TEXT, 144, 33, &KEY_TEXT},
    {LAYOUT_END_KIND, 0, 0, nullptr},
};

} // namespace

PicsWidget LIVE_VIEW_TABS{8, 3, 3, &LIVE_PICS.view_tabs, 9, 0, live_view_set, 0, VIEW_TAB_ENTRIES};

// Called for clicks on the tabs and, through live_tab_key, for function keys. A tab outside 0 to 7
// leaves the layout as it is, but the frame is still redrawn.
void live_view_set(int32_t tab) {
    if (tab >= 0 && tab < 8) MIXER_LAYOUT = VIEW_TO_LAYOUT[tab];
    LIVE_PREVIEW_DIRTY = 1;
    PREVIEW_FRAME.draw_countdown = GUI_REDRAW_FRAMES;
}

const char* live_pad_focus_text() {
    static const char* const MODES[10] = {
        "       ",         "#10#mx1#00#-#20#mx2", "#27#con-brt", "#37#col-clr",    "#47#blr-tds",
        "#57#mouse#00#  ", "#67#keycols",         "#77#hvshift", "#87#row#00    ", "#E7#mix#01# #00#MST"};
    static const char* const TARGETED[4][2] = {{"#80#src1#00#    ", "#80#src1#01#pfx"},
                                               {"#90#src2#00#    ", "#90#src2#01#pfx"},
                                               {"#A0#src3#00#    ", "#A0#src3#01#pfx"},
                                               {"#F7#mst#00# #F7#src", "#F7#mst#01# pfx"}};
    if (!GUI_HOOKS.touchpad_on()) return "";
    const int32_t mode = TOUCHPAD.mode;
    if (mode < 10) return MODES[mode];
    // Modes 10 to 13 have two texts each; target_a = -1 picks the second. Mode 11 with another
    // target shows src2 without pfx.
    if (mode <= 13) return TARGETED[mode - 10][TOUCHPAD.target_a == -1 ? 1 : 0];
    return "undefed";
}

// The first match wins: trigger mode hides the GUI's hold on the keys, and that hides the row.
// Rows without a case, such as 4, give none.
const char* live_key_focus_text() {
    if (KEY_TRIGGER_MODE) return "#C4#TRIG";
    if (GUI_KEYS_TAKEN) return "#B7#IGUI";
    switch (CURRENT_ROW) {
    case 0: return "#80#src1";
    case 1: return "#90#src2";
    case 2: return "#A0#src3";
    case 3: return "#F7#mstr";
    case 5: return "#10#mix1";
    case 6: return "#20#mix2";
    case 7: return "#E7#mix3";
    default: return "none";
    }
}

// With first = 1, F3 selects tab 2. The callback runs before selected changes, so it can still see
// the old tab there; the early return keeps a repeated key from running it again.
void live_tab_key(PicsWidget* tabs, int32_t first, int32_t count) {
    const int32_t f = live_key_down_function(), tab = f - first;
    if (f == 0 || tab < 0 || tab >= count || tabs->selected == tab) return;
    if (tabs->on_select) tabs->on_select(tab);
    tabs->selected = tab;
    tabs->countdown = GUI_REDRAW_FRAMES;
}

// The scan byte is read only for a key event, so pointer input yields 0.
int32_t live_key_down_function() {
    if (GUI_MOUSE.mode != GUI_IN_KEY) return 0;
    return live_function_key(GUI_MOUSE.scan);
}

void live_view_markers_draw() {
    if (!MARKERS_DUE) return;
    // Cleared before the area test, so a request made outside area 1 is dropped and not kept for
    // later.
    MARKERS_DUE = 0;
    if (POINTER_AREA != 1) return;
    const int32_t x0 = LIVE_VIEW.x * 8, y0 = LIVE_VIEW.y * 8;
    const int32_t clip[4] = {GUI.clip_x0, GUI.clip_y0, GUI.clip_x1, GUI.clip_y1};
    // Narrows the current clip to the preview and does not replace it, so a marker at the
    // preview's edge is cut there. The bounds are inclusive, hence the - 1.
    GUI.clip_x0 = std::max(clip[0], x0);
    GUI.clip_y0 = std::max(clip[1], y0);
    GUI.clip_x1 = std::min(clip[2], x0 + LIVE_PREVIEW_W - 1);
    GUI.clip_y1 = std::min(clip[3], y0 + LIVE_PREVIEW_H - 1);
    const int32_t set = mixer_layout_context();
    // A layout with its own pointer set shows that marker alone; any other result shows sets 0 to
    // 5 together.
    if (set >= 0 && set < INPUT_CONTEXT_SETS) {
        draw_marker(set, x0, y0);
    } else {
        for (int32_t k = 0; k < 6; ++k) draw_marker(k, x0, y0);
    }
    // Restored because the clip is shared by all GUI drawing.
    GUI.clip_x0 = clip[0];
    GUI.clip_y0 = clip[1];
    GUI.clip_x1 = clip[2];
    GUI.clip_y1 = clip[3];
}

void live_view_build() {
    panel_init(&LIVE_VIEW, "LIVE VIEW", 0, 0, LIVE_RIGHT_X, LIVE_MIXER_Y);
    panel_add_widget(&LIVE_VIEW, 0, 0, &PREVIEW_FRAME, WK_CUSTOM);
    panel_add_widget(&LIVE_VIEW, 0, 0, &MARKERS_WATCH, WK_CALLBACK);
    panel_add_widget(&LIVE_VIEW, 0, 0, &PREVIEW_MARKERS, WK_CUSTOM);
    MARKERS_DUE = 0;
    panel_add_widget(&LIVE_VIEW, 0, 60, &LIVE_VIEW_TABS, WK_PICS);
    panel_add_widget(&LIVE_VIEW, 0, 0, &VIEW_KEYS, WK_KEY_HOOK);
    LIVE_VIEW_TABS.selected = 0;
    // Selects the tab that matches the layout already in use; tab 0 remains if none does.
    for (int32_t t = 0; t < 8; ++t)
        if (VIEW_TO_LAYOUT[t] == MIXER_LAYOUT) LIVE_VIEW_TABS.selected = t;
    live_panel_build(&LIVE_TOP, "LIVE TOP", LIVE_TOP_X, LIVE_MIXER_Y, 100, 34, TOP_LIST);
    // Only addresses are stored, so the fader and master panels may be built later. Slot 0 sits at
    // the top level's column 0, which is surface column -20 and out of sight unless the layout is
    // wide.
    LIVE_SLOTS[0].panel = &LIVE_FADER[2];
    LIVE_SLOTS[1].panel = &LIVE_FADER[0];
    LIVE_SLOTS[2].panel = &LIVE_FADER[1];
    LIVE_SLOTS[3].panel = &LIVE_MASTER;
}

} // namespace tv
