// Custom-drawn widgets, picture tabs, sub-panels, animations, callbacks, icon grids and hot zones.
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/panel.h"
#include "gui/widgets.h"

namespace tv {

namespace {

// Runs widgets that draw pictures or pass their messages on to callbacks or a nested panel. Most
// drawing is driven by countdowns: opening or a change of state sets one to GUI_REDRAW_FRAMES, and
// updates draw and count it down until it reaches 0. Input tests the pointer in pixels relative to
// the widget, while blits add GUI_ORIGIN, which is in cells, times 8. Selection and hover state
// live in the record, where input writes them and the next update reads them.
inline bool point_in(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return gui_mouse_in_rect(x0, y0, x1, y1) != 0;
}

void icon_position(const IconGridWidget* g, int32_t i, int32_t* x, int32_t* y) {
    // Icons run row by row: with 4 columns, icon 6 lands in column 2 of row 1. The guards avoid a
    // division by zero.
    const int32_t col = g->columns > 0 ? i % g->columns : 0, row = g->columns > 0 ? i / g->columns : 0;
    *x = g->x_offset + col * g->column_pitch;
    *y = g->y_offset + row * g->row_pitch;
}

} // namespace

// The two drawing callbacks use different units: paint gets the origin in cells, draw and input
// get it in pixels.
void wk_custom(uint8_t msg, void* record) {
    auto* c = static_cast<CustomWidget*>(record);
    switch (msg) {
    case WIDGET_OPEN:
        // Cleared before paint runs, so a paint callback can set it again to ask for repaints.
        c->paint_countdown = 0;
        if (c->paint) c->paint(GUI_ORIGIN.x, GUI_ORIGIN.y, c);
        c->draw_countdown = GUI_REDRAW_FRAMES;
        break;
    case WIDGET_UPDATE:
        if (c->draw_countdown > 0) {
            if (c->draw) c->draw(GUI_ORIGIN.x * 8, GUI_ORIGIN.y * 8, c);
            --c->draw_countdown;
        }
        // Nothing in this function raises paint_countdown; a callback or the owner of the record
        // sets it to get that many more paint calls.
        if (c->paint_countdown > 0) {
            if (c->paint) c->paint(GUI_ORIGIN.x, GUI_ORIGIN.y, c);
            --c->paint_countdown;
        }
        break;
    case WIDGET_INPUT:
        if (c->input) c->input(GUI_ORIGIN.x * 8, GUI_ORIGIN.y * 8, c);
        break;
    default: break;
    }
}

// Takes the arguments that wk_custom passes to paint, so the position is in cells, and starts one
// column right of the origin.
void panel_clear_cells(int32_t cx, int32_t cy, CustomWidget*) {
    gui_cells_clear(cx + 1, cy, 45, 22);
}

void wk_pics(uint8_t msg, void* record) {
    auto* p = static_cast<PicsWidget*>(record);
    switch (msg) {
    case WIDGET_OPEN: p->countdown = GUI_REDRAW_FRAMES; break;
    case WIDGET_UPDATE:
        if (p->countdown <= 0) break;
        for (int32_t i = 0; p->entries && i < p->count; ++i) {
            const PicsEntry& e = p->entries[i];
            // The picture holds two versions of the tabs: the selected look at the entry's own
            // place and the other one row_step lower.
            const int32_t dy = i == p->selected ? 0 : p->row_step;
            // Entry corners are inclusive, hence the + 1: x0 = 10 and x1 = 25 give a width of 16.
            gui_blit(GUI_ORIGIN.x * 8 + p->x_offset + e.x0, GUI_ORIGIN.y * 8 + p->y_offset + e.y0,
                     e.x1 - e.x0 + 1, e.y1 - e.y0 + 1, p->picture, e.x0, e.y0 + dy);
        }
        --p->countdown;
        break;
    case WIDGET_INPUT:
        if (!GUI_MOUSE.left_pressed) break;
        // The loop goes on after a hit, so where entries overlap, each newly hit one calls
        // on_select and the last stays selected.
        for (int32_t i = 0; p->entries && i < p->count; ++i) {
            const PicsEntry& e = p->entries[i];
            if (i == p->selected ||
                !point_in(p->x_offset + e.x0, p->y_offset + e.y0, p->x_offset + e.x1, p->y_offset + e.y1))
                continue;
            // Stored before the callback, so on_select already sees the new selection in the
            // record.
            p->selected = i;
            if (p->on_select) p->on_select(i);
            p->countdown = GUI_REDRAW_FRAMES;
        }
        break;
    default: break;
    }
}

void wk_subpanel(uint8_t msg, void* record) {
    Panel* sub = static_cast<SubpanelWidget*>(record)->panel;
    if (!sub) return;
    // The sub-panel sits where the hosting widget is, with the hosting panel's size.
    sub->x = GUI_ORIGIN.x;
    // Position and size are refreshed on every message, before the switch, so that drawing and
    // pointer tests in the sub-panel use the current origin.
    sub->y = GUI_ORIGIN.y;
    sub->w = GUI_ORIGIN.w;
    sub->h = GUI_ORIGIN.h;
    switch (msg) {
    case WIDGET_OPEN: panel_open(sub); break;
    case WIDGET_UPDATE: panel_draw(sub); break;
    case WIDGET_INPUT: panel_input(sub); break;
    case WIDGET_HIDE: panel_close(sub); break;
    default: break;
    }
}

void wk_anim(uint8_t msg, void* record) {
    auto* a = static_cast<AnimWidget*>(record);
    switch (msg) {
    case WIDGET_OPEN: a->countdown = GUI_REDRAW_FRAMES; break;
    case WIDGET_UPDATE:
        // Runs even after the countdown has ended, and before the draw, so a tick that restarts
        // the countdown or changes the picture takes effect in this same update.
        if (a->tick) a->tick(a);
        if (a->countdown > 0) {
            gui_draw_picture(0, 0, a->picture);
            --a->countdown;
        }
        break;
    case WIDGET_INPUT:
        if (a->input) a->input(a);
        break;
    default: break;
    }
}

void wk_callback(uint8_t msg, void* record) {
    auto* c = static_cast<CallbackWidget*>(record);
    // Bit number msg of flags enables that message, so message 2 needs flag value 4. The range
    // test comes first because shifting a 32-bit value by 32 or more is undefined.
    if (msg <= WIDGET_HIDE && (c->flags & (1u << msg)) && c->callback) c->callback(msg);
}

void wk_icon_grid(uint8_t msg, void* record) {
    auto* g = static_cast<IconGridWidget*>(record);
    const int32_t count = g->columns > 0 && g->rows > 0 ? g->columns * g->rows : 0;
    switch (msg) {
    case WIDGET_OPEN:
        // -11 marks a grid that still needs a full drawing, unlike -1, which means no icon.
        g->hovered = g->previous = -11;
        g->countdown = GUI_REDRAW_FRAMES;
        break;
    case WIDGET_UPDATE: {
        // Without a draw callback the countdown stays up, so input still delivers clicks but does
        // not track hovering.
        if (g->countdown <= 0 || !g->draw) break;
        const bool last_step = g->countdown == 1;
        auto draw_one = [g](int32_t i, int32_t look) {
            int32_t x, y;
            icon_position(g, i, &x, &y);
            x += GUI_ORIGIN.x * 8;
            y += GUI_ORIGIN.y * 8;
            // A negative look means that hit decides it; the hover passes give 1 or 0 directly.
            g->draw(i, g->enabled ? g->enabled(i) : 1, x, y,
                    look < 0 ? (g->hit ? g->hit(i, x, y) : 0) : look);
        };
        if (g->previous == -11) {
            for (int32_t i = 0; i < count; ++i) draw_one(i, -1);
            // The full pass ends here: both markers become -1, and later updates draw just the
            // hovered icon and the one just left.
            if (last_step) g->hovered = g->previous = -1;
        } else {
            if (g->hovered >= 0 && g->hovered < count) draw_one(g->hovered, 1);
            if (g->previous >= 0 && g->previous < count) draw_one(g->previous, 0);
            if (last_step) g->previous = -1;
        }
        --g->countdown;
        break;
    }
    case WIDGET_INPUT: {
        int32_t under = -1, code = 0;
        // The first enabled icon with a nonzero hit result wins, and that result is handed to
        // click as its code.
        for (int32_t i = 0; i < count && g->hit; ++i) {
            if (g->enabled && !g->enabled(i)) continue;
            int32_t x, y;
            icon_position(g, i, &x, &y);
            if (const int32_t c = g->hit(i, x, y)) {
                under = i;
                code = c;
                break;
            }
        }
        if (under >= 0 && g->click) {
            if (GUI_MOUSE.left_pressed) g->click(under, code, 0);
            if (GUI_MOUSE.right_pressed) g->click(under, code, 1);
        }
        // Hover changes wait until the running redraw ends. Otherwise previous could be
        // overwritten before the icon it names has been drawn without its highlight.
        if (g->countdown > 0) break;
        if (under < 0) {
            if (g->hovered >= 0) {
                g->previous = g->hovered;
                g->hovered = -1;
                g->countdown = GUI_REDRAW_FRAMES;
                GUI_CAPTURE.held = 0;
            }
        } else {
            // Moving from icon 3 to 5 stores previous = 3 and hovered = 5, so the coming updates
            // draw 5 with look 1 and 3 with look 0.
            if (g->hovered >= 0 && g->hovered != under) g->previous = g->hovered;
            g->hovered = under;
            g->countdown = GUI_REDRAW_FRAMES;
            // Held for as long as an icon is hovered, not just during a press; leaving the icons
            // releases it above.
            GUI_CAPTURE.held = 1;
        }
        break;
    }
    default: break;
    }
}

void wk_zones(uint8_t msg, void* record) {
    auto* z = static_cast<ZonesWidget*>(record);
    switch (msg) {
    case WIDGET_OPEN:
        for (int32_t i = 0; z->entries && i < z->count; ++i) z->entries[i].last_look = -1;
        z->hovered = -1;
        break;
    case WIDGET_UPDATE:
        for (int32_t i = 0; z->entries && i < z->count; ++i) {
            ZoneEntry& e = z->entries[i];
            // Hovering adds 2 to the state, so a state of 1 becomes look 3 and the blit reads 3 *
            // row_step below the entry's own place.
            const int32_t look = (z->state ? z->state(i) : 0) + (i == z->hovered ? 2 : 0);
            // Each zone has its own countdown, so a change redraws that zone and leaves the
            // settled ones alone.
            if (look != e.last_look) e.countdown = GUI_REDRAW_FRAMES;
            e.last_look = look;
            if (e.countdown <= 0) continue;
            gui_blit(GUI_ORIGIN.x * 8 + z->x_offset + e.x0, GUI_ORIGIN.y * 8 + z->y_offset + e.y0,
                     e.x1 - e.x0 + 1, e.y1 - e.y0 + 1, z->picture, e.x0, e.y0 + look * z->row_step);
            --e.countdown;
        }
        break;
    case WIDGET_INPUT:
        // Reset first, so a pointer outside the zones leaves -1 and a click there does nothing.
        // Where zones overlap, the lowest index wins.
        z->hovered = -1;
        for (int32_t i = 0; z->entries && i < z->count; ++i) {
            const ZoneEntry& e = z->entries[i];
            if (point_in(z->x_offset + e.x0, z->y_offset + e.y0, z->x_offset + e.x1, z->y_offset + e.y1)) {
                z->hovered = i;
                break;
            }
        }
        if (GUI_MOUSE.left_pressed && z->hovered >= 0 && z->on_click) z->on_click(z->hovered);
        break;
    default: break;
    }
}

} // namespace tv
