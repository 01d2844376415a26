// Knobs, the toggle, pads, the colour picker, the scrolling meter and the drag handle.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/numeric.h"
#include "gfx/picture_ops.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/gui_resources.h"
#include "gui/widgets.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

// Runs widgets that edit numbers with the mouse: knobs, a toggle, two-axis pads, a colour picker,
// a scrolling meter and a drag handle. Most of them own a small picture, allocated on
// WIDGET_PREPARE and released on WIDGET_FREE, which updates paint into and then draw. Input writes
// the bound value directly or through a callback, and where a last value is kept, the next update
// compares against it and redraws. GUI_CAPTURE.held is shared by these widgets and marks a drag
// that may leave the widget's area, so the input code must also clear it on release.
inline int32_t clamp_value(int64_t v, int32_t lo, int32_t hi) {
    if (hi < lo) std::swap(lo, hi);
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

void knob_paint(Picture* pic, int32_t value, int32_t lo, int32_t hi) {
    if (!pic->pixels || pic->kind != PIC_8) return;
    const int64_t range = int64_t{hi} - lo;
    // Scales the value to the 0 to 223 steps of the knob map: 64 in 0 to 127 gives 112. The 64-bit
    // product cannot overflow, and an empty range gives 0.
    const int64_t p = range ? (int64_t{value} - lo) * 223 / range : 0;
    const uint8_t* map = gui_knob_map();
    for (int32_t y = 0; y < KNOB_SIZE; ++y)
        for (int32_t x = 0; x < KNOB_SIZE; ++x) {
            const int32_t i = x - 11, j = y - 11, m = map[y * KNOB_SIZE + x];
            uint8_t v = 0;
            // Ring pixels whose map step is below p are painted 255 and the rest 64, so the lit
            // part grows with the value. The hub and pixels 12 or more away from (11, 11) stay 0.
            if (m < KNOB_HUB && std::sqrt(double(i * i + j * j)) < 12.0) v = m >= p ? 64 : 255;
            pic->pixels[y * KNOB_SIZE + x] = v;
        }
}

// Shared by both knobs; get and set hide whether the value sits behind a pointer or behind
// callbacks.
template <class R, class Get, class Set> void knob_message(uint8_t msg, R* k, Get get, Set set) {
    switch (msg) {
    case WIDGET_PREPARE: gfx_pic_alloc8(&k->picture, KNOB_SIZE, KNOB_SIZE); break;
    case WIDGET_FREE: gfx_pic_free(&k->picture); break;
    case WIDGET_OPEN:
        k->last = get();
        knob_paint(&k->picture, k->last, k->min, k->max);
        k->countdown = GUI_REDRAW_FRAMES;
        break;
    case WIDGET_UPDATE: {
        // Kept because widget_redraw_due is given k->last to update. The comparison below then
        // repaints the pixels on a new value alone, while other due redraws reuse the picture.
        const int32_t before = k->last;
        if (!widget_redraw_due(get(), &k->last, &k->countdown)) break;
        if (k->last != before) knob_paint(&k->picture, k->last, k->min, k->max);
        gui_draw_picture(0, 0, &k->picture);
        break;
    }
    case WIDGET_INPUT: {
        // Letting the button go ends the drag wherever the pointer is.
        if (GUI_CAPTURE.held && !GUI_MOUSE.left) GUI_CAPTURE.held = 0;
        if (!gui_mouse_in_rect(0, 0, KNOB_SIZE - 1, KNOB_SIZE - 1)) break;
        const int64_t range = int64_t{k->max} - k->min;
        int64_t v = get();
        if (GUI_MOUSE.left) {
            GUI_CAPTURE.held = 1;
            // The rectangle test above keeps the pointer inside the knob, which makes this index
            // valid.
            const int32_t m = gui_knob_map()[GUI_MOUSE.y * KNOB_SIZE + GUI_MOUSE.x];
            if (m >= KNOB_HUB) {
                // The hub snaps to a nearby end: in 0 to 127, a value of 12 goes to 0, 115 goes to
                // 127, and 60 stays.
                if (v < int64_t{k->min} + 16) v = k->min;
                if (v > int64_t{k->max} - 16) v = k->max;
            } else {
                // The reverse of the scaling in knob_paint: step 112 in 0 to 127 gives 63, rounded
                // down.
                const int64_t target = k->min + m * range / 223;
                // A new press may jump anywhere, but a drag must stay within a quarter of the
                // range, which stops it from leaping between the two ends. In 0 to 127 the limit
                // is 31, so dragging from 120 to a target of 5 is ignored. With a range below 4
                // the limit is 0 and just a press moves the ring.
                if (std::llabs(v - target) < range / 4 || GUI_MOUSE.left_pressed) v = target;
            }
        }
        if (const int32_t d = GUI_MOUSE.wheel)
            v += (!INPUT_EVENT.lalt && range > 64) ? int64_t{d} * 4 * (INPUT_EVENT.lctrl ? 4 : 1) : d;
        // Wheel steps may pass the ends, so the result is limited here. clamp_value also accepts
        // min above max by swapping them, as std::clamp requires ordered limits.
        const int32_t c = clamp_value(v, k->min, k->max);
        if (c != get()) set(c);
        break;
    }
    default: break;
    }
}

// Halves go up for negative numbers too: -2.5 becomes -2.
inline int32_t round_half_up(double v) {
    return util_float_to_int(std::floor(v + 0.5));
}

// The pad's marker position of a value: round((v - lo) x (size - 1) / (hi - lo)).
int32_t pad_marker(int32_t v, int32_t lo, int32_t hi, int32_t size) {
    // An empty range would divide by zero below. For other ranges, 64 in 0 to 127 on a 64-pixel
    // pad gives 31.75, so pixel 32.
    if (hi == lo) return 0;
    return round_half_up((double(v) - lo) * (size - 1) * (1.0 / (double(hi) - lo)));
}

// Reverse of pad_marker, rounded toward lo: pixel 32 of 64 in 0 to 127 gives 64. Pixel 0 gives lo
// and the last pixel exactly hi; a pad of size 1 stays at lo.
int32_t pad_value(int32_t px, int32_t lo, int32_t hi, int32_t size) {
    return static_cast<int32_t>(lo + (size > 1 ? (int64_t{hi} - lo) * px / (size - 1) : 0));
}

// Draws a dot with four more at a distance of two pixels, each clipped on its own near an edge. It
// does not check the pixel buffer, so the caller must have done so, as pad_redraw does.
void pad_paint(Picture* pic, int32_t w, int32_t h, int32_t px, int32_t py) {
    const int32_t dots[5][2] = {{0, 0}, {2, 0}, {-2, 0}, {0, -2}, {0, 2}};
    if (px < 0 || py < 0 || px >= w || py >= h) return;
    for (const auto& d : dots) {
        const int32_t x = px + d[0], y = py + d[1];
        if (x >= 0 && y >= 0 && x < w && y < h) pic->pixels[y * w + x] = 255;
    }
}

// The pads share their drawing and input; the plain pad reads and writes through pointers, the
// callback pad through its read and write functions.
template <class R> bool pad_picture_ready(R* p) {
    // Width and height must match the record, since the fill and the marker index the pixels by
    // the record's size.
    return p->picture.pixels && p->picture.kind == PIC_8 && p->picture.width == p->width &&
           p->picture.height == p->height;
}

template <class R> void pad_redraw(R* p, int32_t x, int32_t y) {
    if (pad_picture_ready(p)) {
        std::fill_n(p->picture.pixels, static_cast<size_t>(p->width) * p->height, uint8_t{64});
        // Called between the background fill and the marker, so that decorations survive the fill
        // and the marker lies on top.
        if (p->decorate) p->decorate(p);
        pad_paint(&p->picture, p->width, p->height, pad_marker(x, p->x_min, p->x_max, p->width),
                  pad_marker(y, p->y_min, p->y_max, p->height));
    }
    gui_draw_picture(0, 0, &p->picture);
}

// The pad's input on values x and y; true when they changed.
template <class R> bool pad_input(R* p, int32_t* x, int32_t* y) {
    if (gui_mouse_in_rect(0, 0, p->width - 1, p->height - 1)) {
        if (GUI_MOUSE.left) {
            // Lets the drag stay captured when the pointer leaves the pad; the values then rest
            // until it returns, and a release outside is caught by the last branch.
            GUI_CAPTURE.held = 1;
            *x = pad_value(GUI_MOUSE.x, p->x_min, p->x_max, p->width);
            *y = pad_value(GUI_MOUSE.y, p->y_min, p->y_max, p->height);
            // Returned for as long as the button is down over the pad, even if the values come out
            // the same, so wk_pad_cb calls write on each of those messages.
            return true;
        }
        GUI_CAPTURE.held = 0;
        // Centres both axes, rounding toward the minimum: 0 to 127 gives 63. Taking half of a
        // 64-bit difference avoids overflow in the sum of the limits.
        if (GUI_MOUSE.right) {
            *x = static_cast<int32_t>(p->x_min + (int64_t{p->x_max} - p->x_min) / 2);
            *y = static_cast<int32_t>(p->y_min + (int64_t{p->y_max} - p->y_min) / 2);
            return true;
        }
    } else if (GUI_CAPTURE.held && !GUI_MOUSE.left) {
        GUI_CAPTURE.held = 0;
    }
    return false;
}

inline uint32_t rgb_of(uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

void colour_gradient(ColourWidget* c) {
    if (!c->picture.pixels || c->picture.kind != PIC_32) return;
    uint8_t hue[3];
    gui_hue(c->hue, hue);
    const uint32_t* base = gui_picker_base();
    uint32_t* px = c->picture.pixels32();
    for (int32_t r = 0; r < 32; ++r)
        for (int32_t col = 0; col < 32; ++col) {
            // The low byte of the base picture serves twice: at the column as the grey part, and
            // mirrored as the weight of the hue.
            const uint32_t g = base[r * PICKER_SIZE + col] & 0xFF,
                           w = base[r * PICKER_SIZE + 31 - col] & 0xFF;
            // A grey part of 40 with a weight of 128 and a hue part of 200 gives 40 + 100 = 140.
            // The sum is capped at 255 so that it cannot spill into the neighbouring channel.
            const uint32_t red = std::min<uint32_t>(255, g + hue[0] * w / 256);
            const uint32_t green = std::min<uint32_t>(255, g + w * hue[1] / 256);
            const uint32_t blue = std::min<uint32_t>(255, g + w * hue[2] / 256);
            px[r * PICKER_SIZE + col] = (red << 16) | (green << 8) | blue;
        }
}

// The hue moves by the wheel and wraps by adding or subtracting 255.
void colour_wheel(ColourWidget* c) {
    const int32_t d = GUI_MOUSE.wheel;
    if (!d) return;
    int64_t h = c->hue + (INPUT_EVENT.lalt ? int64_t{d} : int64_t{d} * 4 * (INPUT_EVENT.lctrl ? 4 : 1));
    // 0 and 255 count as the same point of the circle: 256 becomes 1, and on the line below -1
    // becomes 254.
    if (h > 255) h = (h - 256) % 255 + 1;
    if (h < 0) h = 255 - ((-h - 1) % 255 + 1);
    c->hue = static_cast<int32_t>(h);
    // The colour itself does not change here, so the countdown must be started by hand for the
    // gradient to be rebuilt.
    c->countdown = GUI_REDRAW_FRAMES;
}

} // namespace

void wk_knob(uint8_t msg, void* record) {
    auto* k = static_cast<KnobWidget*>(record);
    knob_message(
        msg, k, [k] { return *k->value; }, [k](int32_t v) { *k->value = v; });
}

void wk_knob_cb(uint8_t msg, void* record) {
    auto* k = static_cast<KnobCbWidget*>(record);
    knob_message(
        msg, k, [k] { return k->get(); }, [k](int32_t v) { k->set(v); });
}

void wk_toggle(uint8_t msg, void* record) {
    auto* t = static_cast<ToggleWidget*>(record);
    // Chosen before the switch, so open and update print the label of the value as it is on entry.
    const char* shown = *t->value ? t->on_label : t->off_label;
    switch (msg) {
    case WIDGET_OPEN:
        t->last = *t->value;
        gui_print(0, 0, "%s", shown ? shown : "");
        break;
    case WIDGET_UPDATE:
        if (*t->value != t->last) {
            t->last = *t->value;
            gui_print(0, 0, "%s", shown ? shown : "");
        }
        break;
    case WIDGET_INPUT:
        // Flips the lowest bit alone, so the value should be 0 or 1; a 2 would become 3 and still
        // show on_label.
        if (GUI_MOUSE.left_pressed && gui_mouse_in_rect(0, 0, 8 * gui_text_width(shown) - 1, 7))
            *t->value ^= 1;
        break;
    default: break;
    }
}

void wk_pad(uint8_t msg, void* record) {
    auto* p = static_cast<PadWidget*>(record);
    switch (msg) {
    case WIDGET_PREPARE: gfx_pic_alloc8(&p->picture, p->width, p->height); break;
    case WIDGET_FREE: gfx_pic_free(&p->picture); break;
    // Opening draws nothing itself; it arms the countdown, and the following updates paint the
    // pad.
    case WIDGET_OPEN:
        p->last_x = *p->x;
        p->last_y = *p->y;
        p->countdown = GUI_REDRAW_FRAMES;
        break;
    case WIDGET_UPDATE: {
        // Must be worked out before last_x and last_y are overwritten below, or a change would go
        // unnoticed.
        const bool changed = *p->x != p->last_x || *p->y != p->last_y;
        if (changed) p->countdown = GUI_REDRAW_FRAMES;
        p->last_x = *p->x;
        p->last_y = *p->y;
        if (p->countdown <= 0) break;
        --p->countdown;
        pad_redraw(p, *p->x, *p->y);
        break;
    }
    // Writes straight through the record's pointers, and the next update finds the difference.
    case WIDGET_INPUT: pad_input(p, p->x, p->y); break;
    default: break;
    }
}

void wk_pad_cb(uint8_t msg, void* record) {
    auto* p = static_cast<PadCbWidget*>(record);
    switch (msg) {
    case WIDGET_PREPARE: gfx_pic_alloc8(&p->picture, p->width, p->height); break;
    case WIDGET_FREE: gfx_pic_free(&p->picture); break;
    case WIDGET_OPEN:
        if (p->read) p->read(p);
        p->last_x = p->cur_x;
        p->last_y = p->cur_y;
        p->countdown = GUI_REDRAW_FRAMES;
        break;
    case WIDGET_UPDATE: {
        // Refreshes cur_x and cur_y before the comparison, so changes made elsewhere show up as
        // well.
        if (p->read) p->read(p);
        const bool changed = p->cur_x != p->last_x || p->cur_y != p->last_y;
        if (changed) p->countdown = GUI_REDRAW_FRAMES;
        p->last_x = p->cur_x;
        p->last_y = p->cur_y;
        if (p->countdown <= 0) break;
        --p->countdown;
        pad_redraw(p, p->cur_x, p->cur_y);
        break;
    }
    case WIDGET_INPUT:
        // The new position goes into cur_x and cur_y first, where write can pick it up. If write
        // does not store it, the next read may replace it.
        if (pad_input(p, &p->cur_x, &p->cur_y) && p->write) p->write(p);
        break;
    default: break;
    }
}

void wk_colour(uint8_t msg, void* record) {
    auto* c = static_cast<ColourWidget*>(record);
    switch (msg) {
    case WIDGET_PREPARE: gfx_pic_alloc(&c->picture, PICKER_SIZE, PICKER_SIZE); break;
    case WIDGET_FREE: gfx_pic_free(&c->picture); break;
    case WIDGET_OPEN:
        // A packed 24-bit colour is never negative, so -1 makes the first update count as a
        // change.
        c->last = -1;
        c->hue = gui_hue_nearest(*c->red, *c->green, *c->blue);
        // The whole base picture is copied because colour_gradient rewrites just the top left 32
        // by 32 pixels.
        if (c->picture.pixels && c->picture.kind == PIC_32)
            std::copy(gui_picker_base(), gui_picker_base() + PICKER_SIZE * PICKER_SIZE,
                      c->picture.pixels32());
        colour_gradient(c);
        c->countdown = GUI_REDRAW_FRAMES;
        c->drag = 0;
        break;
    case WIDGET_UPDATE: {
        const int32_t colour = static_cast<int32_t>(rgb_of(*c->red, *c->green, *c->blue));
        const bool changed = colour != c->last;
        if (changed) c->countdown = GUI_REDRAW_FRAMES;
        if (c->countdown <= 0) break;
        --c->countdown;
        if (c->picture.pixels && c->picture.kind == PIC_32) {
            // A new hue (the colour unchanged while the countdown runs) rebuilds the gradient.
            if (!changed || c->last == -1) colour_gradient(c);
            uint32_t* px = c->picture.pixels32();
            // Shows the current colour in an 8-pixel strip to the right of the gradient.
            for (int32_t r = 0; r < 32; ++r) std::fill_n(px + r * PICKER_SIZE + 32, 8, uint32_t(colour));
        }
        c->last = colour;
        gui_draw_picture(0, 0, &c->picture);
        break;
    }
    case WIDGET_INPUT:
        // Released before the area tests, so the same message can already act on either area
        // again.
        if (GUI_CAPTURE.held && !GUI_MOUSE.left) {
            c->drag = 0;
            GUI_CAPTURE.held = 0;
        }
        // drag is 1 for a drag begun in the gradient and 2 for one begun in the hue strip. A drag
        // that wanders into the other area is ignored there.
        if (gui_mouse_in_rect(0, 0, 31, 31) && c->drag != 2) {
            if (GUI_MOUSE.left && c->picture.pixels && c->picture.kind == PIC_32) {
                // Picks the colour from the drawn gradient. The hue is not derived again from it,
                // so the gradient stays as it is under the pointer during the drag.
                const uint32_t p = c->picture.pixels32()[GUI_MOUSE.y * PICKER_SIZE + GUI_MOUSE.x];
                *c->red = static_cast<uint8_t>(p >> 16);
                *c->green = static_cast<uint8_t>(p >> 8);
                *c->blue = static_cast<uint8_t>(p);
                GUI_CAPTURE.held = 1;
                c->drag = 1;
            }
            colour_wheel(c);
        } else if (gui_mouse_in_rect(0, 32, 39, 39) && c->drag != 1) {
            if (GUI_MOUSE.left) {
                // Maps the strip's 40 pixels to 0 to 255: x = 20 gives 130 and x = 39 gives 255.
                c->hue = GUI_MOUSE.x * 255 / 39;
                c->countdown = GUI_REDRAW_FRAMES;
                GUI_CAPTURE.held = 1;
                c->drag = 2;
            }
            colour_wheel(c);
        }
        break;
    default: break;
    }
}

void wk_meter(uint8_t msg, void* record) {
    auto* m = static_cast<MeterWidget*>(record);
    const int32_t W = m->width * 8, H = m->height * 8, mid = H / 2;
    // Width and height are given in cells and the picture in pixels. A picture of another size
    // counts as not ready, since the loops below index it by W and H.
    const bool ready = m->picture.pixels && m->picture.kind == PIC_8 && m->picture.width == W &&
                       m->picture.height == H && W > 0 && H > 0;
    switch (msg) {
    case WIDGET_PREPARE: gfx_pic_alloc8(&m->picture, W, H); break;
    case WIDGET_FREE: gfx_pic_free(&m->picture); break;
    case WIDGET_OPEN:
        if (!ready) break;
        std::fill_n(m->picture.pixels, static_cast<size_t>(W) * H, uint8_t{64});
        std::fill_n(m->picture.pixels + static_cast<size_t>(mid) * W, W, uint8_t{255});
        break;
    case WIDGET_UPDATE: {
        if (!ready) break;
        uint8_t* px = m->picture.pixels;
        // Scrolls each row left by one pixel. std::copy allows this overlap because the
        // destination begins before the source; the last column is then rewritten with the new
        // sample.
        for (int32_t y = 0; y < H; ++y) std::copy(px + y * W + 1, px + (y + 1) * W, px + y * W);
        const int32_t v = *m->shown, scale = m->scale;
        int32_t top = mid, bottom = mid;
        // Positive values grow up from the middle and negative ones down: with H = 32, a value of
        // 3000 at scale 500 lights rows 10 to 16.
        if (v >= 0)
            top = std::max(0, mid - util_div0(v, scale));
        else
            bottom = std::min(H - 1, static_cast<int32_t>(mid + util_div0(-std::max(v, -INT32_MAX), scale)));
        for (int32_t y = 0; y < H; ++y) px[y * W + W - 1] = (y >= top && y <= bottom) ? 255 : 64;
        // Drawn on every update without a countdown, since each update scrolls the picture.
        gui_draw_picture(0, 0, &m->picture);
        break;
    }
    case WIDGET_INPUT:
        if (gui_mouse_in_rect(0, 0, W - 1, H - 1) && GUI_MOUSE.left) {
            // While held, the row sets the output by its distance from the middle: row 10 with mid
            // 16 gives 6 * scale, and rows below the middle give negative values. The product is
            // taken in 64 bits and limited to the int32_t range.
            GUI_CAPTURE.held = 1;
            *m->output = static_cast<int32_t>(
                std::clamp<int64_t>(int64_t{mid - GUI_MOUSE.y} * m->scale, INT32_MIN, INT32_MAX));
        } else if (!GUI_MOUSE.left && (GUI_CAPTURE.held || gui_mouse_in_rect(0, 0, W - 1, H - 1))) {
            // The output springs back to 0 on release, inside or outside the meter. With the
            // button still down outside, it keeps its last value.
            GUI_CAPTURE.held = 0;
            *m->output = 0;
        }
        break;
    default: break;
    }
}

void wk_drag(uint8_t msg, void* record) {
    auto* d = static_cast<DragWidget*>(record);
    switch (msg) {
    case WIDGET_UPDATE: {
        if (!d->position) break;
        // position returns -1 when there is nothing to draw. During a drag the cached position is
        // frozen, because input measures the pointer's movement from it.
        if (!d->dragging) d->cached = d->position(d->range);
        if (d->cached != -1 && d->draw) d->draw(d->cached + GUI_ORIGIN.x * 8, GUI_ORIGIN.y * 8);
        break;
    }
    case WIDGET_INPUT: {
        if (!d->position) break;
        const bool held = GUI_CAPTURE.held;
        // A held drag goes on while the button is down and position still gives a place; otherwise
        // the last branch ends it.
        if (!held || (GUI_MOUSE.left && d->position(d->range) != -1)) {
            if (d->cached == -1) break;
            if (!held) {
                // hit is asked before the press is tested, so it also runs while the pointer
                // merely moves, as long as a cached position exists.
                if (d->hit && d->hit(d->cached, 0) && GUI_MOUSE.left_pressed) {
                    GUI_CAPTURE.held = 1;
                    // Remembers where on the handle it was grabbed, so it does not jump to the
                    // pointer when the move starts.
                    d->grab_x = GUI_MOUSE.x;
                    d->dragging = 1;
                }
                break;
            }
            const int32_t x = GUI_MOUSE.x;
            // With cached = 40 and a grab at 45, a pointer at 60 gives 55. A pointer beyond either
            // end gives that end exactly.
            const int64_t pos = x < 0 ? 0 : x >= d->range ? d->range - 1 : int64_t{x} + d->cached - d->grab_x;
            // Inside the range the offset can still push the result out: a pointer at 3 in the
            // same example gives -2, and set is not called.
            if (pos >= 0 && pos < d->range && d->set) d->set(static_cast<int32_t>(pos), d->range);
        } else {
            GUI_CAPTURE.held = 0;
            d->dragging = 0;
        }
        break;
    }
    default: break;
    }
}

} // namespace tv
