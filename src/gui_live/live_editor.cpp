// The posteffects editor: the channel tabs and their key hook, one frame per channel with its page
// tabs, page key hook and page slot, and the pages: effects pages 1 and 2 (the shared column and the
// generator rows; page 1's groups are built by their own units), the pipeline page with its draggable
// effect boxes, and the combos page's frame.
#include <algorithm>
#include <cstring>

#include "base/module_call.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/gui_hooks.h"
#include "gui_live/live_effects_page2.h"
#include "gui_live/live_gen_row.h"
#include "gui_live/live_layout.h"
#include "gui_live/live_pictures.h"
#include "gui_live/live_screen.h"
#include "posteffects/pfx_dispatch.h"
#include "posteffects/pfx_effects.h"
#include "posteffects/pfx_settings.h"

namespace tv {

namespace {

// The frame bytes go to the line and rectangle calls as one colour, the tint goes to
// gui_cells_set_fg as a packed value, and hatch is the pattern number for gui_fill_pattern.
struct ChannelLook {
    uint8_t frame[3];
    uint32_t tint;
    int32_t hatch;
};
// Indexed by edit_channel(), so the rows must stay in the order of the channel tabs: sources 1 to
// 3, then the master.
const ChannelLook CHANNEL_LOOKS[4] = {{{192, 0, 0}, 0xFFD8D8, 3},
                                      {{0, 128, 0}, 0xD8FFD8, 4},
                                      {{0, 0, 192}, 0xD8D8FF, 5},
                                      {{192, 192, 192}, 0xC8C8C8, 9}};

// Gives an index that fits the tables of four here, whatever GUI_EDIT_CHANNEL holds: -1 gives 0
// and 7 gives 3.
int32_t edit_channel() {
    return std::clamp(GUI_EDIT_CHANNEL, 0, 3);
}

const PicsEntry CHANNEL_TAB_ENTRIES[4] = {{0, 0, 91, 7, "source 1"},
                                          {96, 0, 187, 7, "source 2"},
                                          {192, 0, 283, 7, "source 3"},
                                          {288, 0, 317, 7, "master"}};

void channel_key_input(uint8_t, KeyHookWidget*) {
    live_tab_key(&LIVE_CHANNEL_TABS, 5, 4);
}
KeyHookWidget CHANNEL_KEYS{channel_key_input, 0};

// The frames: page tabs (one record per frame, each remembering its page), the page slot.
// Channel k's entries lie in band 16 k of the tab picture; the y offset of its frame's strip brings
// them to the same place.
struct PageBand {
    PicsEntry e[4];
};
// For k = 2 the entries lie in rows 32..39, and the offset of -32 in PAGE_TABS[2] brings them back
// to rows 0..7. The two must change together.
constexpr PageBand page_band(int32_t k) {
    return PageBand{{{0, 16 * k, 39, 16 * k + 7, "effects 1"},
                     {44, 16 * k, 83, 16 * k + 7, "effects 2"},
                     {88, 16 * k, 147, 16 * k + 7, "pipeline"},
                     {152, 16 * k, 195, 16 * k + 7, "combos"}}};
}
const PageBand PAGE_TAB_ENTRIES[4] = {page_band(0), page_band(1), page_band(2), page_band(3)};
// Each frame has its own slot, but all the slots point into the same four LIVE_PAGE panels. This
// works because live_channel_select closes the other frames before it opens one.
SubpanelWidget PAGE_SLOT[4]{};
// The slot is hidden while it still points to the old page, and only then gets the new one, so the
// hide and the show each act on the right panel. A page outside 0..3 keeps the old panel and just
// shows it again.
void page_select_in(int32_t frame, int32_t page) {
    Panel* f = &LIVE_PFX_FRAME[frame];
    widget_hide(f, &PAGE_SLOT[frame]);
    if (page >= 0 && page < 4) PAGE_SLOT[frame].panel = &LIVE_PAGE[page];
    widget_show(f, &PAGE_SLOT[frame]);
}
// The tab callback receives only a page number, so the frame's index is fixed in the template
// argument, one instance per entry of PAGE_TABS.
template <int K> void page_select(int32_t page) {
    page_select_in(K, page);
}
PicsWidget PAGE_TABS[4] = {
    {4, 4, 0, &LIVE_PICS.page_tabs, 8, 0, page_select<0>, 0, PAGE_TAB_ENTRIES[0].e},
    {4, 4, -16, &LIVE_PICS.page_tabs, 8, 0, page_select<1>, 0, PAGE_TAB_ENTRIES[1].e},
    {4, 4, -32, &LIVE_PICS.page_tabs, 8, 0, page_select<2>, 0, PAGE_TAB_ENTRIES[2].e},
    {4, 4, -48, &LIVE_PICS.page_tabs, 8, 0, page_select<3>, 0, PAGE_TAB_ENTRIES[3].e},
};

// Function keys 9..12 pick pages 0..3 of the edited channel's frame, so 11 gives page 2. The tab
// strip is not clicked here, so its selection and its redraw countdown are set by hand before the
// page is swapped. A key for the page already showing does nothing.
void page_key_input(uint8_t, KeyHookWidget*) {
    const int32_t f = live_key_down_function();
    if (f < 9 || f > 12) return;
    const int32_t k = edit_channel(), page = f - 9;
    if (PAGE_TABS[k].selected == page) return;
    PAGE_TABS[k].selected = page;
    PAGE_TABS[k].countdown = GUI_REDRAW_FRAMES;
    page_select_in(k, page);
}
KeyHookWidget PAGE_KEYS{page_key_input, 0};

// The box starts 8 pixels down, one cell row, which leaves the page tabs above it untouched. Its
// size of 376 x 424 is 47 x 53 cells.
void frame_draw(int32_t x, int32_t y, CustomWidget*) {
    const uint8_t black[3] = {0, 0, 0};
    gui_fill_rect(x, y + 8, 376, 424, black);
    gui_rect(x, y + 8, 376, 424, CHANNEL_LOOKS[edit_channel()].frame);
}
// Clears the cells within the border of frame_draw: 47 x 53 cells less one on each side gives 45 x
// 51.
void frame_paint(int32_t cx, int32_t cy, CustomWidget*) {
    gui_cells_clear(cx + 1, cy + 2, 45, 51);
}
CustomWidget FRAME_PAINTER{0, frame_draw, frame_paint, nullptr, 0};

// The shared column and the reset button.
ToggleWidget PLUS_ON{
    &PFX_EDIT.plusfx, -1, "+#0e#~159~~166~#05#~160~~161~", "chain after", "+#0e#~159~~166~#01#~162~~163~",
    "chain after"};
const ChoiceEntry PLUS_POS_ENTRIES[4] = {{"#09#~175~p~159~1~134~", "source 1"},
                                         {"#09#~175~p~159~2~134~", "source 2"},
                                         {"#09#~175~p~159~3~134~", "source 3"},
                                         {"#09#~175~mpe~134~", "master"}};
// The mask keeps the stored position in 0..3, the range of the four entries, so a value of 4 would
// be stored as 0.
ChoiceWidget PLUS_POS{4, 0, [] { return int32_t{PFX_EDIT.plusfx_pos}; },
                      [](int32_t v) { PFX_EDIT.plusfx_pos = static_cast<uint8_t>(v & 3); }, PLUS_POS_ENTRIES};
ToggleWidget ALL_OFF{
    &PFX_EDIT.allfx, -1, "p#0e#~159~~166~#05#~160~~161~", "chain", "p#0e#~159~~166~#01#~162~~163~", "chain"};
// Only the layer is set and the rest of the call stays zero, so the reset goes to the channel
// being edited.
void reset_click() {
    ModuleCall call{};
    call.layer = static_cast<uint8_t>(edit_channel());
    pfx_dispatch(PFXCMD_RESET, &call);
}
ButtonWidget RESET{"#09#~175~RST~134~", reset_click, "reset the chain"};

LiveGenRow PAGE_GENS[2][2]{};

// Each list must hold its page's entries plus the end marker. The add functions advance a plain
// pointer, so raise the size when a page outgrows it.
WidgetLayoutEntry PAGE_LISTS[2][200]{};

// Both pages list the same widget objects, so a toggle changed on one page shows the same state on
// the other. The cursor is passed by reference and ends after the last entry written, ready for
// the caller's end marker.
void add_common(WidgetLayoutEntry*& e, int32_t page) {
    *e++ = {WK_TOGGLE, 41, 47, &PLUS_ON};
    *e++ = {WK_CHOICE, 41, 48, &PLUS_POS};
    *e++ = {WK_TOGGLE, 41, 50, &ALL_OFF};
    *e++ = {WK_BUTTON, 41, 52, &RESET};
    for (int32_t g = 0; g < 2; ++g) live_gen_row_add(e, PAGE_GENS[page][g], 20 * g + 1, 47);
}

// The pipeline page.
struct PipelineDrag {
    // The effect being dragged, or -1 when there is none. The grab offsets are the pointer's place
    // within the box, measured from its upper left corner.
    int32_t effect;
    int32_t grab_x, grab_y;
};
PipelineDrag DRAG{-1, 0, 0};
// Empty until live_editor_build fills it, because its draw and input functions are defined further
// down while pipeline_changed already needs the object.
CustomWidget PIPELINE_AREA{};

// The exchange reads and clears the flag in one step, so each raised flag starts one redraw
// countdown and a change raised just afterwards is still seen next time.
void pipeline_changed(uint8_t) {
    if (PFX_PIPELINE_CHANGED.exchange(0)) PIPELINE_AREA.draw_countdown = GUI_REDRAW_FRAMES;
}
CallbackWidget PIPELINE_WATCH{1u << WIDGET_UPDATE, pipeline_changed};

} // namespace

// Points to three bytes in the constant table. The pointer stays valid, but it names the channel
// edited at the time of the call, so fetch it anew for each draw.
const uint8_t* live_channel_colour() {
    return CHANNEL_LOOKS[edit_channel()].frame;
}

namespace {

// Four strips, each 4 pixels thick, run inside the border. The bottom one ends at x + 319 and the
// right one at y + 410, which leaves the lower right corner to reset_box, starting at x + 320, y +
// 411.
void hatch(int32_t x, int32_t y) {
    const int32_t p = CHANNEL_LOOKS[edit_channel()].hatch;
    gui_fill_pattern(x + 1, y + 1, 374, 4, p);
    gui_fill_pattern(x + 1, y + 418, 319, 4, p);
    gui_fill_pattern(x + 1, y + 1, 4, 422, p);
    gui_fill_pattern(x + 370, y + 1, 4, 410, p);
}

// The upper and left edges are drawn in the channel's colour, while the black lines wipe out the
// border of frame_draw along the right and bottom, so the outline steps around the reset button.
void reset_box(int32_t x, int32_t y) {
    const uint8_t* c = CHANNEL_LOOKS[edit_channel()].frame;
    const uint8_t black[3] = {0, 0, 0};
    gui_line(x + 320, y + 411, x + 375, y + 411, c);
    gui_line(x + 320, y + 411, x + 320, y + 423, c);
    gui_line(x + 321, y + 423, x + 375, y + 423, black);
    gui_line(x + 375, y + 412, x + 375, y + 423, black);
}

} // namespace

// The fill stays one pixel inside the page, which keeps the border that frame_draw made. It must
// come first, as it would erase the hatch and the reset corner.
void live_page_frame(int32_t x, int32_t y) {
    const uint8_t black[3] = {0, 0, 0};
    gui_fill_rect(x + 1, y + 1, 374, 422, black);
    hatch(x, y);
    reset_box(x, y);
}

// Takes one row more than frame_paint, since the page starts one row lower and its last row, 52,
// holds the reset button.
void live_page_paint(int32_t cx, int32_t cy, CustomWidget*) {
    gui_cells_clear(cx + 1, cy + 1, 45, 52);
}

namespace {

// The chain's lines in pipeline_area_draw start at x + 186, y + 23 and end at x + 186, y + 401, by
// these two pictures; move them together.
void pipeline_page_draw(int32_t x, int32_t y, CustomWidget*) {
    live_page_frame(x, y);
    gui_blit8_key(x + 166, y + 2, LIVE_PICS.pipe_in.width, LIVE_PICS.pipe_in.height, &LIVE_PICS.pipe_in, 0, 0,
                  0);
    gui_blit8_key(x + 166, y + 401, LIVE_PICS.pipe_out.width, LIVE_PICS.pipe_out.height, &LIVE_PICS.pipe_out,
                  0, 0, 0);
    gui_blit8_key(x + 334, y + 7, LIVE_PICS.pipe_mark.width, LIVE_PICS.pipe_mark.height, &LIVE_PICS.pipe_mark,
                  0, 0, 0);
}
CustomWidget PIPELINE_PAGE_PAINTER{0, pipeline_page_draw, live_page_paint, nullptr, 0};

// The minimum of 1 keeps a box whose picture has no width yet from having an empty hit area.
int32_t box_width(int32_t effect) {
    return std::max(1, LIVE_EFFECT_NAMES[effect].width);
}

// Where a box shows: a position read from a file may lie up to 360, so a box is kept inside the
// area (the drag keeps it there too); the hit test takes the same place.
int32_t shown_x(const PfxSettings& s, int32_t effect) {
    // A box 60 wide with a stored x of 340 shows at 300. The inner maximum keeps the limit from
    // going below zero when a picture is wider than the area.
    return std::min(s.pipeline[effect].x, std::max(0, 360 - box_width(effect)));
}

// Clears the whole area, since a moved box leaves its old lines behind, then draws the links and
// last the boxes, which therefore cover the lines.
void pipeline_area_draw(int32_t x, int32_t y, CustomWidget*) {
    const uint8_t black[3] = {0, 0, 0}, line[3] = {200, 200, 200}, tint[3] = {255, 160, 0};
    gui_fill_rect(x + 8, y + 23, 360, 378, black);
    const PfxSettings& s = PFX_EDIT;
    // The order may hold any number, so it is clamped before it indexes the boxes and the name
    // pictures.
    auto at = [&s](int32_t i) { return std::clamp(s.order[i], 0, PFX_EFFECT_COUNT - 1); };
    const int32_t first = at(0);
    // Boxes start at y + 31 plus their position and are 9 pixels high, so + 30 is the pixel just
    // above a box, + 40 the one just below and + 35 its middle row.
    gui_dotted_line(x + 186, y + 23, x + 8 + shown_x(s, first) + box_width(first) / 2,
                    y + 30 + s.pipeline[first].y, 2, line);
    const int32_t last = at(PFX_EFFECT_COUNT - 1);
    gui_dotted_line(x + 8 + shown_x(s, last) + box_width(last) / 2, y + 40 + s.pipeline[last].y, x + 186,
                    y + 401, 2, line);
    // Boxes that stand apart sideways are joined at their facing sides: with x 10, width 50 and a
    // next box at 100, the line runs from 60 to 100. Otherwise it runs from the bottom of the
    // first to the top of the second, which relies on the order being sorted by y.
    for (int32_t k = 0; k + 1 < PFX_EFFECT_COUNT; ++k) {
        const int32_t h = at(k), t = at(k + 1);
        const int32_t xh = shown_x(s, h), xt = shown_x(s, t), yh = s.pipeline[h].y, yt = s.pipeline[t].y;
        const int32_t wh = box_width(h), wt = box_width(t);
        if (xh + wh < xt)
            gui_dotted_line(x + 8 + xh + wh, y + 35 + yh, x + 8 + xt, y + 35 + yt, 2, line);
        else if (xt + wt < xh)
            gui_dotted_line(x + 8 + xt + wt, y + 35 + yt, x + 8 + xh, y + 35 + yh, 2, line);
        else
            gui_dotted_line(x + 8 + xh + wh / 2, y + 40 + yh, x + 8 + xt + wt / 2, y + 30 + yt, 2, line);
    }
    for (int32_t i = 0; i < PFX_EFFECT_COUNT; ++i) {
        const EffectNamePicture& n = LIVE_EFFECT_NAMES[i];
        const int32_t bx = x + 8 + shown_x(s, i), by = y + 31 + s.pipeline[i].y;
        // An effect without a check function is drawn as inactive; the pointer is tested before
        // the call.
        const bool active = PFX_EFFECTS[i].check && PFX_EFFECTS[i].check(&PFX_EDIT);
        if (active)
            gui_blit8_tint(bx, by, -1, -1, &n.lit, 0, 0, tint);
        else
            gui_blit8(bx, by, -1, -1, &n.normal, 0, 0);
    }
}

} // namespace

// Tells whether the moved box may not stand at nx, ny: it shares its y with another box, or a
// corner test finds the two too close. Only the others' positions are read, so the caller tests
// first and stores afterwards.
bool live_pipeline_conflict(const PfxSettings& s, int32_t moved, int32_t nx, int32_t ny) {
    const int32_t w = box_width(moved);
    auto inside = [](int32_t px, int32_t py, int32_t rx, int32_t ry, int32_t rw, int32_t rh) {
        return px >= rx && px < rx + rw && py >= ry && py < ry + rh;
    };
    for (int32_t j = 0; j < PFX_EFFECT_COUNT; ++j) {
        if (j == moved) continue;
        const PfxBox& b = s.pipeline[j];
        // The same y is refused even far apart sideways, because y alone decides the chain's order
        // and a tie would leave it open.
        if (ny == b.y) return true;
        // The other box is grown by one pixel on each side, so 9 rows become 11. With it at y 100,
        // a lower corner from ny = 90 falls on 99 and is refused, while ny = 89 passes.
        const int32_t gx = b.x - 1, gy = b.y - 1, gw = box_width(j) + 2, gh = 11;
        const int32_t mx[4] = {nx, nx + w, nx, nx + w}, my[4] = {ny, ny, ny + 9, ny + 9};
        const int32_t cx[4] = {gx, gx + gw, gx, gx + gw}, cy[4] = {gy, gy, gy + gh, gy + gh};
        // Both directions are needed: a moved box wider than the other can have all its own
        // corners outside while the other's lie within it.
        for (int32_t c = 0; c < 4; ++c)
            if (inside(mx[c], my[c], gx, gy, gw, gh) || inside(cx[c], cy[c], nx, ny, w, 9)) return true;
    }
    return false;
}

// Puts the order from top to bottom. The stable sort keeps boxes with equal y, as a file may hold,
// in their former order. Clamping serves the lookup only; the stored numbers are moved but not
// altered.
void live_pipeline_sort(PfxSettings* s) {
    std::stable_sort(s->order, s->order + PFX_EFFECT_COUNT, [s](int32_t a, int32_t b) {
        return s->pipeline[std::clamp(a, 0, PFX_EFFECT_COUNT - 1)].y <
               s->pipeline[std::clamp(b, 0, PFX_EFFECT_COUNT - 1)].y;
    });
}

namespace {

// Handles a release first, then a press that may start a drag, then the movement of a running
// drag. The offsets 8 and 31 are those of the boxes in pipeline_area_draw, so ax and ay compare
// directly with stored positions.
void pipeline_area_input(int32_t, int32_t, CustomWidget* c) {
    if (GUI_MOUSE.mode != GUI_IN_POINTER) return;
    const int32_t ax = GUI_MOUSE.x - 8, ay = GUI_MOUSE.y - 31;
    PfxSettings& s = PFX_EDIT;
    // Letting go only ends the drag; the box already has its last accepted position.
    if (GUI_CAPTURE.held && DRAG.effect >= 0 && !GUI_MOUSE.left && !GUI_MOUSE.right) {
        GUI_CAPTURE.held = 0;
        DRAG.effect = -1;
        return;
    }
    // Without a drag, only a fresh press counts, so sliding onto a box with the button down does
    // not pick it up.
    if (!GUI_CAPTURE.held || DRAG.effect < 0) {
        if (!(GUI_MOUSE.left_pressed || GUI_MOUSE.right_pressed)) return;
        if (GUI_MOUSE.x < 8 || GUI_MOUSE.x > 368 || GUI_MOUSE.y < 31 || GUI_MOUSE.y > 392) return;
        for (int32_t i = 0; i < PFX_EFFECT_COUNT; ++i) {
            const int32_t bx = shown_x(s, i), by = s.pipeline[i].y;
            if (ax >= bx && ax < bx + box_width(i) && ay >= by && ay < by + 9) {
                // Keeps the box from jumping to the pointer: a press at ax 105 on a box at 100
                // stores 5, and moving to 125 then gives 120.
                DRAG = PipelineDrag{i, ax - bx, ay - by};
                GUI_CAPTURE.held = 1;
                return;
            }
        }
        return;
    }
    const int32_t i = DRAG.effect;
    const int32_t nx = std::clamp(ax - DRAG.grab_x, 0, std::max(0, 360 - box_width(i)));
    // At 353 the box's last row is 361, which is pointer row 392, the lowest that the press test
    // accepts.
    const int32_t ny = std::clamp(ay - DRAG.grab_y, 0, 353);
    // A refused place leaves the box where it was but keeps the drag going, so the box can hop
    // past another once the pointer reaches a free place.
    if (live_pipeline_conflict(s, i, nx, ny)) return;
    s.pipeline[i] = PfxBox{nx, ny};
    // Must follow the new position and precede the redraw, as the links are drawn in this order.
    live_pipeline_sort(&s);
    c->draw_countdown = GUI_REDRAW_FRAMES;
}

// The combos page's frame.
void combos_page_draw(int32_t x, int32_t y, CustomWidget*) {
    live_page_frame(x, y);
    gui_dotted_line(x, y + 371, x + 375, y + 371, 2, CHANNEL_LOOKS[edit_channel()].frame);
}
CustomWidget COMBOS_PAGE_PAINTER{0, combos_page_draw, live_page_paint, nullptr, 0};

} // namespace

PicsWidget LIVE_CHANNEL_TABS{
    4, 0, 0, &LIVE_PICS.channel_tabs, 8, 0, live_channel_select, 0, CHANNEL_TAB_ENTRIES};

// The first hook gets the old channel number and the second the new one, so the assignment must
// stay between them. A number outside 0..3 keeps the current channel, and both hooks then get the
// same one.
void live_channel_select(int32_t ch) {
    GUI_HOOKS.pfx_from_edit(GUI_EDIT_CHANNEL);
    if (ch >= 0 && ch < 4) GUI_EDIT_CHANNEL = ch;
    GUI_HOOKS.pfx_to_edit(GUI_EDIT_CHANNEL);
    const int32_t k = edit_channel();
    gui_cells_set_fg(14, CHANNEL_LOOKS[k].tint);
    // The other frames are closed before this one opens, because their slots share the page
    // panels.
    for (int32_t j = 0; j < 4; ++j)
        if (j != k) panel_close(&LIVE_PFX_FRAME[j]);
    panel_open(&LIVE_PFX_FRAME[k]);
}

// Fills the widgets that cannot be set up statically, then the layout lists that point to them,
// then the panels built from those lists.
void live_editor_build() {
    static const char* const GEN_LABELS[2][2] = {{"#0e#GN~1~~241~", "#0e#GN~2~~241~"},
                                                 {"#0e#GN~3~~241~", "#0e#GN~4~~241~"}};
    // Page p has generators 2p and 2p + 1, so the second page's first row edits gen[2] and carries
    // the label for the third.
    for (int32_t p = 0; p < 2; ++p)
        for (int32_t g = 0; g < 2; ++g)
            live_gen_row(PAGE_GENS[p][g], PFX_EDIT.gen[2 * p + g], GEN_LABELS[p][g]);
    PIPELINE_AREA = CustomWidget{0, pipeline_area_draw, nullptr, pipeline_area_input, 0};
    DRAG = PipelineDrag{-1, 0, 0};

    WidgetLayoutEntry* e = PAGE_LISTS[0];
    live_effects_page1_add(e);
    add_common(e, 0);
    *e = {LAYOUT_END_KIND, 0, 0, nullptr};
    e = PAGE_LISTS[1];
    add_common(e, 1);
    *e = {LAYOUT_END_KIND, 0, 0, nullptr};

    live_panel_build(&LIVE_PAGE[0], "EFFECTS 1", 0, 0, 48, 54, PAGE_LISTS[0]);
    live_effects_page2_build(&LIVE_PAGE[1], PAGE_LISTS[1]);
    live_panel_build(&LIVE_PAGE[2], "PIPELINE", 0, 0, 48, 54, nullptr);
    panel_add_widget(&LIVE_PAGE[2], 0, 0, &PIPELINE_WATCH, WK_CALLBACK);
    // Added ahead of the area, as the painter's black fill covers the area's place too.
    panel_add_widget(&LIVE_PAGE[2], 0, 0, &PIPELINE_PAGE_PAINTER, WK_CUSTOM);
    panel_add_widget(&LIVE_PAGE[2], 0, 0, &PIPELINE_AREA, WK_CUSTOM);
    // The same button object as in add_common, at the same cell, so it falls in the corner that
    // reset_box leaves open.
    panel_add_widget(&LIVE_PAGE[2], 41, 52, &RESET, WK_BUTTON);
    live_combos_build(&LIVE_PAGE[3], &COMBOS_PAGE_PAINTER, &RESET);

    live_panel_build(&LIVE_CHANNEL_TABS_PANEL, "CHANNEL TABS", LIVE_RIGHT_X, LIVE_CHANNEL_TABS_Y, 48, 1,
                     nullptr);
    panel_add_widget(&LIVE_CHANNEL_TABS_PANEL, 0, 0, &LIVE_CHANNEL_TABS, WK_PICS);
    panel_add_widget(&LIVE_CHANNEL_TABS_PANEL, 0, 0, &CHANNEL_KEYS, WK_KEY_HOOK);
    // The key hook and the painter are shared by the four frames because they look up the edited
    // channel when they run. The tabs and the slot hold state and are therefore separate.
    for (int32_t k = 0; k < 4; ++k) {
        // The slot's panel and the selected tab must name the same page, here the first for each
        // frame.
        PAGE_SLOT[k].panel = &LIVE_PAGE[0];
        PAGE_TABS[k].selected = 0;
        live_panel_build(&LIVE_PFX_FRAME[k], "POSTEFFECTS", LIVE_RIGHT_X, LIVE_CHANNEL_FRAME_Y, 48, 55,
                         nullptr);
        panel_add_widget(&LIVE_PFX_FRAME[k], 0, 0, &PAGE_KEYS, WK_KEY_HOOK);
        panel_add_widget(&LIVE_PFX_FRAME[k], 22, 0, &PAGE_TABS[k], WK_PICS);
        panel_add_widget(&LIVE_PFX_FRAME[k], 0, 0, &FRAME_PAINTER, WK_CUSTOM);
        panel_add_widget(&LIVE_PFX_FRAME[k], 0, 1, &PAGE_SLOT[k], WK_SUBPANEL);
    }
    // Only marks the tab; opening the channel's frame is left to live_channel_select.
    LIVE_CHANNEL_TABS.selected = edit_channel();
}

} // namespace tv
