/*
 * Owns the live screen's panels and pixel surface and carries them through start, draw and
 * release, the three calls handed to the engine as hooks. Start loads the pictures, allocates the
 * surface and builds the panels, in that order. Each draw loads the state of the edited row and
 * channel, paints panels, cells, preview and markers one over the other, then stores the state
 * back. Release takes everything down again and resets the screen's flags, so a later start begins
 * with row 0 and channel 0.
 */
#include "gui_live/live_screen.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "base/frames.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "engine/live_screen_hooks.h"
#include "gfx/picture_ops.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/gui_hooks.h"
#include "gui/gui_main.h"
#include "gui_live/live_module_panels.h"
#include "gui_live/live_pictures.h"
#include "platform/display_settings.h"
#include "platform/input_devices.h"
#include "platform/present.h"

namespace tv {

uint8_t LIVE_PREVIEW_DIRTY = 0;
uint8_t LIVE_GUI_SWITCH = 0;
int32_t LIVE_GUI_SWITCH_COUNTDOWN = 0;

Panel LIVE_TOP{}, LIVE_VIEW{}, LIVE_INFO{}, LIVE_STATUS{};
Panel LIVE_FADER[3]{}, LIVE_MASTER{};
Panel LIVE_ROW_TABS_PANEL{}, LIVE_ROW_FRAME[5]{}, LIVE_FALLBACK_PANEL{}, LIVE_EMPTY_ROW_PANEL{};
Panel LIVE_CHANNEL_TABS_PANEL{}, LIVE_PFX_FRAME[4]{}, LIVE_PAGE[4]{};
// Slot order follows the screen from left to right: fader 3, fader 1, fader 2, master.
// live_view_build fills in the panels.
SubpanelWidget LIVE_SLOTS[4]{};

uint32_t* LIVE_SURFACE = nullptr;

namespace {

int32_t local_clock() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
}

// A panel added above must be listed here too, or it is neither prepared by the build, reopened by
// a full redraw nor released.
Panel* all_panels[] = {&LIVE_TOP,
                       &LIVE_VIEW,
                       &LIVE_INFO,
                       &LIVE_STATUS,
                       &LIVE_FADER[0],
                       &LIVE_FADER[1],
                       &LIVE_FADER[2],
                       &LIVE_MASTER,
                       &LIVE_ROW_TABS_PANEL,
                       &LIVE_ROW_FRAME[0],
                       &LIVE_ROW_FRAME[1],
                       &LIVE_ROW_FRAME[2],
                       &LIVE_ROW_FRAME[3],
                       &LIVE_ROW_FRAME[4],
                       &LIVE_FALLBACK_PANEL,
                       &LIVE_EMPTY_ROW_PANEL,
                       &LIVE_CHANNEL_TABS_PANEL,
                       &LIVE_PFX_FRAME[0],
                       &LIVE_PFX_FRAME[1],
                       &LIVE_PFX_FRAME[2],
                       &LIVE_PFX_FRAME[3],
                       &LIVE_PAGE[0],
                       &LIVE_PAGE[1],
                       &LIVE_PAGE[2],
                       &LIVE_PAGE[3]};

// The output, scaled to the 640 x 480 preview at the view panel's origin and cut at the surface's
// edges whatever the frame size.
void draw_preview(uint32_t* surface) {
    const FrameSlot src = OUTPUT_FRAME;
    if (!src || FRAME_WIDTH <= 0 || FRAME_HEIGHT <= 0) return;
    const int32_t x0 = LIVE_VIEW.x * 8, y0 = LIVE_VIEW.y * 8, width = gui_surface_width();
    // A view origin left of or above the surface starts the loop at the first row or column that
    // lies on it, so the sums below never go negative.
    for (int32_t y = std::max(0, -y0); y < LIVE_PREVIEW_H && y0 + y < GUI_SURFACE_HEIGHT; ++y) {
        // Nearest-pixel scaling: with a frame 1080 rows high, preview row 479 reads frame row 479
        // * 1080 / 480 = 1077. As y stays below 480, the result stays below FRAME_HEIGHT.
        const uint32_t* row =
            src + static_cast<size_t>(int64_t{y} * FRAME_HEIGHT / LIVE_PREVIEW_H) * FRAME_WIDTH;
        uint32_t* out = surface + static_cast<size_t>(y0 + y) * width;
        // The OR forces full alpha, whatever the frame holds in its top byte.
        for (int32_t x = std::max(0, -x0); x < LIVE_PREVIEW_W && x0 + x < width; ++x)
            out[x0 + x] = row[int64_t{x} * FRAME_WIDTH / LIVE_PREVIEW_W] | 0xFF000000u;
    }
}

} // namespace

LiveClock LIVE_CLOCK = local_clock;

// On a failed allocation it returns false before any panel is built and before GUI_LIVE_SURFACE is
// set.
bool live_screen_start() {
    gui_start();
    // Has to come before live_screen_build: the status bar copies some of these pictures while it
    // is built.
    live_pictures_load();
    const int32_t width = gui_surface_width();
    mem_alloc(&LIVE_SURFACE, static_cast<uint32_t>(width * GUI_SURFACE_HEIGHT * 4));
    if (!LIVE_SURFACE) return false;
    std::fill_n(LIVE_SURFACE, width * GUI_SURFACE_HEIGHT, 0xFF000000u);
    live_screen_build();
    GUI_LIVE_SURFACE = LIVE_SURFACE;
    log("> gui < live control screen built");
    return true;
}

void live_screen_draw_into(uint32_t* surface) {
    if (!surface) return;
    // Both loads come before gui_draw_all, so that the widgets paint from the edited row's and
    // channel's values. The two calls at the end are their counterparts.
    GUI_HOOKS.layer_restore(GUI_EDIT_ROW);
    GUI_HOOKS.pfx_to_edit(GUI_EDIT_CHANNEL);
    // The panels' pictures first, the changed cells over them: the painters fill their areas in the
    // same frames in which the texts printed at their opening are repainted.
    GUI.target = surface;
    GUI.pitch = gui_surface_width() * 4;
    gui_draw_all();
    gui_cells_render(surface, GUI.pitch);
    // Comes after the cells because it overwrites its whole area; the markers follow, or the
    // preview would cover them.
    draw_preview(surface);
    live_view_markers_draw();
    GUI_HOOKS.layer_save(GUI_EDIT_ROW);
    GUI_HOOKS.pfx_from_edit(GUI_EDIT_CHANNEL);
}

void live_screen_draw() {
    live_screen_draw_into(LIVE_SURFACE);
}

// Only visible panels are reopened. Cells with content get the complement of their wanted colour
// as the shown one; the two then differ in every bit, so the cell counts as changed.
void live_screen_redraw_all() {
    for (Panel* p : all_panels)
        if (p->visible) panel_open(p);
    // The cells that hold a text are painted again; the free ones (cleared by the painters, or never
    // printed) stay unpainted, or their black would cover the panels' pictures drawn under them.
    for (int32_t i = 0; i < CELLS.count; ++i)
        if (CELLS.want_char[i] != 255 || CELLS.want_colour[i] != 0)
            CELLS.shown_colour[i] = ~CELLS.want_colour[i];
    gui_report(0, 0, CELLS.cols * 8, CELLS.rows * 8);
}

// The shared surface pointer is cleared first and the memory freed near the end, so no global
// still points at the surface once it is gone.
void live_screen_release() {
    GUI_LIVE_SURFACE = nullptr;
    panel_release_all();
    for (Panel* p : all_panels) panel_release(p);
    for (SubpanelWidget& s : LIVE_SLOTS) s.panel = nullptr;
    live_module_panels_release();
    live_units_release();
    live_pictures_release();
    gui_cells_release();
    gfx_pic_free(&GUI_PATTERNS);
    // The last draw left its surface here; cleared so that the GUI keeps no pointer to freed
    // memory.
    GUI.target = nullptr;
    std::free(LIVE_SURFACE);
    // With a null surface a late live_screen_draw returns at once.
    LIVE_SURFACE = nullptr;
    LIVE_PREVIEW_DIRTY = LIVE_GUI_SWITCH = 0;
    GUI_PREVIEW_OFFSET = 0;
    LIVE_GUI_SWITCH_COUNTDOWN = 0;
    GUI_EDIT_ROW = GUI_EDIT_CHANNEL = 0;
}

void live_screen_install() {
    LIVE_SCREEN_HOOKS = LiveScreenHooks{live_screen_start, live_screen_draw, live_screen_release};
}

// The order matters: the units set the panels' positions, the wide layout shifts them, and only
// then are they prepared, registered and opened.
void live_screen_build() {
    live_view_build();
    live_faders_build();
    live_master_build();
    live_info_build();
    live_module_panels_build();
    live_menus_build();
    live_editor_build();
    live_status_build();
    // The wide layout moves everything right by a column: fader 3's slot comes onto the surface.
    GUI_PREVIEW_OFFSET = POINTER_WIDE_LAYOUT ? 1 : 0;
    // For example the top level moves from column -20 to 0 and the status bar from 81 to 101.
    // Panels in slots are left out, since they are placed through their hosts.
    if (POINTER_WIDE_LAYOUT)
        for (Panel* p : {&LIVE_VIEW, &LIVE_TOP, &LIVE_INFO, &LIVE_STATUS, &LIVE_ROW_TABS_PANEL,
                         &LIVE_ROW_FRAME[0], &LIVE_ROW_FRAME[1], &LIVE_ROW_FRAME[2], &LIVE_ROW_FRAME[3],
                         &LIVE_ROW_FRAME[4], &LIVE_CHANNEL_TABS_PANEL, &LIVE_PFX_FRAME[0], &LIVE_PFX_FRAME[1],
                         &LIVE_PFX_FRAME[2], &LIVE_PFX_FRAME[3]})
            p->x += LIVE_WIDE_CELLS;
    for (Panel* p : all_panels) panel_prepare(p);
    // Registered in drawing order; the panels in slots are reached through their hosts.
    for (Panel* p :
         {&LIVE_VIEW, &LIVE_TOP, &LIVE_INFO, &LIVE_ROW_TABS_PANEL, &LIVE_ROW_FRAME[0], &LIVE_ROW_FRAME[1],
          &LIVE_ROW_FRAME[2], &LIVE_ROW_FRAME[3], &LIVE_ROW_FRAME[4], &LIVE_CHANNEL_TABS_PANEL,
          &LIVE_PFX_FRAME[0], &LIVE_PFX_FRAME[1], &LIVE_PFX_FRAME[2], &LIVE_PFX_FRAME[3], &LIVE_STATUS})
        panel_register(p);
    // The row and channel frames are registered but not opened here; the two selections below deal
    // with the edited row and channel.
    for (Panel* p :
         {&LIVE_VIEW, &LIVE_TOP, &LIVE_INFO, &LIVE_ROW_TABS_PANEL, &LIVE_CHANNEL_TABS_PANEL, &LIVE_STATUS})
        panel_open(p);
    live_row_select(GUI_EDIT_ROW);
    live_channel_select(GUI_EDIT_CHANNEL);
}

} // namespace tv
