// The live control screen: the engine's own control surface for playing a show by hand, drawn in the
// GUI's 1024 x 768 cell surface with the show's output in its preview. Its parts are the view panel
// (preview, view tabs), the mixer area (three fader panels and the master effects panel in the top
// level's slots), the information panel, the source and tool menus of the edited row, the posteffects
// editor of the edited channel and the status bar.
//
// Everything here runs on the engine thread, between the frames' renders: the GUI's input turns
// before the channels render and the screen is drawn after the compose, so the widgets write the
// mixer, the rows and the posteffect records while nothing else reads them.
#pragma once

#include <cstdint>

#include "gui/panel.h"
#include "gui/widgets.h"

namespace tv {

// Where the parts sit, in cells (the wide layout adds LIVE_WIDE_CELLS to the x of each).
// The right-hand column (menus, editor, status bar): 47 cells to the surface's right edge, clear of the
// preview's border lines at pixels 641 and 642.
constexpr int32_t LIVE_RIGHT_X = 81;
constexpr int32_t LIVE_MIXER_Y = 62; // the mixer area under the preview
constexpr int32_t LIVE_TOP_X = -20;  // the top level: its first slot is the wide layout's extra column
constexpr int32_t LIVE_ROW_TABS_Y = 0, LIVE_ROW_FRAME_Y = 1;
constexpr int32_t LIVE_CHANNEL_TABS_Y = 34, LIVE_CHANNEL_FRAME_Y = 35;
constexpr int32_t LIVE_STATUS_Y = 90;
constexpr int32_t LIVE_INFO_X = 61, LIVE_INFO_Y = 87;
constexpr int32_t LIVE_PREVIEW_W = 640, LIVE_PREVIEW_H = 480;
// The wide layout's extra column, in cells: every part above lies that much further right.
constexpr int32_t LIVE_WIDE_CELLS = 20;

// Screen state.
extern uint8_t LIVE_PREVIEW_DIRTY; // a view changed: the preview frame skips its base picture once
extern uint8_t LIVE_GUI_SWITCH;    // the GUI display switch of F12
extern int32_t LIVE_GUI_SWITCH_COUNTDOWN;

// The panels. Registered: view, top level, information, row tabs, row frames, channel tabs, channel
// frames, status bar; the rest sit in their slots.
extern Panel LIVE_TOP, LIVE_VIEW, LIVE_INFO, LIVE_STATUS;
extern Panel LIVE_FADER[3], LIVE_MASTER;
extern Panel LIVE_ROW_TABS_PANEL, LIVE_ROW_FRAME[5], LIVE_FALLBACK_PANEL, LIVE_EMPTY_ROW_PANEL;
extern Panel LIVE_CHANNEL_TABS_PANEL, LIVE_PFX_FRAME[4], LIVE_PAGE[4];
extern SubpanelWidget LIVE_SLOTS[4];

// The surface the screen is drawn into: gui_surface_width() x GUI_SURFACE_HEIGHT pixels.
extern uint32_t* LIVE_SURFACE;

// The engine's three calls (installed by live_screen_install).
bool live_screen_start();
void live_screen_draw();
void live_screen_release();
// Puts the three calls into the engine's live-screen hooks.
void live_screen_install();

// The builder: every panel from its layout list, the slots, the module lists, the records without a
// list, the registering and the first open. Called by live_screen_start after the GUI's start.
void live_screen_build();
// The GUI's draw into a surface of the screen's size: the preview, then the cells and the panels, with
// the edited row's module state and the edited channel's settings loaded as for input.
void live_screen_draw_into(uint32_t* surface);
// The whole screen drawn anew (the GUI switch, a refresh of the posteffect settings).
void live_screen_redraw_all();

// Parts, built by their units.
void live_view_build();
void live_status_build();
void live_info_build();
void live_faders_build();
void live_master_build();
void live_editor_build();
void live_menus_build();
// Releases what the units allocated besides the panels (pictures of their own, module lists).
void live_units_release();

// The local time the clock shows (seconds since midnight); tests put a fixed one in.
using LiveClock = int32_t (*)();
extern LiveClock LIVE_CLOCK;

} // namespace tv

namespace tv {

// The function key number 1..12 of a GUI scan byte, 0 for any other key.
inline int32_t live_function_key(uint8_t scan) {
    if (scan >= 0x3B && scan <= 0x44) return scan - 0x3B + 1;
    if (scan == 0x57) return 11;
    if (scan == 0x58) return 12;
    return 0;
}
// A key-down event of the GUI pointer block gives its function key number, else 0.
int32_t live_key_down_function();
// The key hooks of the tab strips: function keys first..first + count - 1 select the strip's tabs
// (nothing when the tab is already selected).
void live_tab_key(PicsWidget* tabs, int32_t first, int32_t count);

// Shared by the units.
void live_view_set(int32_t tab);      // the view tab's action
void live_view_markers_draw();        // the preview's pointer markers, drawn over the preview
void live_row_select(int32_t row);    // the menus' row selection
void live_channel_select(int32_t ch); // the editor's channel selection
extern PicsWidget LIVE_VIEW_TABS, LIVE_ROW_TABS, LIVE_CHANNEL_TABS;
extern const uint8_t LIVE_FPS_RAMP[33][3];
// The frame-rate graph's column colour for a rate, and the column it draws into an 80 x 31 picture.
void live_fps_colour(float rate, uint8_t* rgb);
void live_fps_graph_step(Picture* graph, float rate);
// The status texts.
const char* live_pad_focus_text();
const char* live_key_focus_text();
// The mixer area's background painter (the first widget of the fader-1 list).
extern CustomWidget LIVE_MIXER_BACKGROUND;

} // namespace tv

namespace tv {
struct PfxSettings;
// The pipeline page: true when an effect's box moved to (x, y) would share another box's y or touch it;
// the application order sorted by the boxes' y.
bool live_pipeline_conflict(const PfxSettings& s, int32_t moved, int32_t x, int32_t y);
void live_pipeline_sort(PfxSettings* s);
void live_status_release();
// The information panel's pictures; its tab shown (0..4).
void live_info_release();
int32_t live_info_tab();
// The combos page into its panel, with the editor's page painter and reset button; true while the
// shown page has no stored combo.
void live_combos_build(Panel* page, CustomWidget* painter, ButtonWidget* reset);
// The editor's pages: the edited channel's frame colour; a page's frame (black, the channel's hatch,
// the reset button's box) at its pixel (x, y), and the paint that frees the page's cells.
const uint8_t* live_channel_colour();
void live_page_frame(int32_t x, int32_t y);
void live_page_paint(int32_t cx, int32_t cy, CustomWidget* record);
// Effects page 1's widgets, the page painter first, into the page's layout list; the cursor moves on.
struct WidgetLayoutEntry;
void live_effects_page1_add(WidgetLayoutEntry*& at);
bool live_combo_grid_empty();
} // namespace tv
