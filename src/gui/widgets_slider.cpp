// Sliders, numbers, counters, integer fields and float fields.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/numeric.h"
#include "gfx/picture_ops.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/widgets.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

// The value comes in as 64 bits, so a 32-bit value plus a wheel step cannot overflow before it is
// limited. Reversed limits are swapped first, because std::clamp is undefined when the low limit
// exceeds the high one: 300 with limits 255 and 0 gives 255.
inline int32_t clamp_value(int64_t v, int32_t lo, int32_t hi) {
    if (hi < lo) std::swap(lo, hi);
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

// With a factor of 4, a wheel movement of -2 stays -2 on its own and becomes -8 while left Ctrl is
// down.
inline int32_t wheel_times(int32_t factor) {
    return GUI_MOUSE.wheel * (INPUT_EVENT.lctrl ? factor : 1);
}

// The slider kinds share everything but how they reach the value.
template <class R, class Get, class Set> void slider_message(uint8_t msg, R* s, Get get, Set set) {
    // The two low bits of the flags hold the style; SLIDER_INACTIVE is tested on its own in the
    // input case.
    const uint8_t style = s->flags & 3;
    const int32_t W = s->width * 8, H = s->height * 8;
    switch (msg) {
    // The picture made here lives until WIDGET_FREE. A custom slider gets the gfx_pic_alloc kind
    // for its draw callback, the bar styles get the 8-bit kind that the update case fills, and a
    // label slider gets none.
    case WIDGET_PREPARE:
        if (style == SLIDER_CUSTOM)
            gfx_pic_alloc(&s->picture, W, H);
        else if (style != SLIDER_LABEL)
            gfx_pic_alloc8(&s->picture, W, H);
        break;
    case WIDGET_FREE: gfx_pic_free(&s->picture); break;
    case WIDGET_OPEN:
        s->last = get();
        if (style == SLIDER_HORIZONTAL && s->label && *s->label)
            gui_print(-gui_text_width(s->label), 0, "%s", s->label);
        else if (style != SLIDER_LABEL && s->label && *s->label)
            gui_print(0, s->height, "%s", s->label);
        s->countdown = GUI_REDRAW_FRAMES;
        break;
    case WIDGET_UPDATE: {
        // The redraw test takes the addresses of last and countdown, so it can change both. The
        // bar below is drawn from s->last, not from a second call of get.
        if (style == SLIDER_LABEL || !widget_redraw_due(get(), &s->last, &s->countdown)) break;
        if (style == SLIDER_CUSTOM) {
            if (s->draw) s->draw(s);
        } else if (s->picture.pixels && s->picture.kind == PIC_8) {
            const int64_t range = int64_t{s->max} - s->min;
            const int64_t span = style == SLIDER_HORIZONTAL ? W : H;
            // Length of the lit part in pixels. With limits 0 and 255, a 64 pixel span and the
            // value 128 it is 128 * 64 / 255 = 32. Equal limits give an empty bar instead of a
            // division by zero, and a value outside the limits stays within the span.
            const int32_t e = range ? static_cast<int32_t>(std::clamp<int64_t>(
                                          (int64_t{s->last} - s->min) * span / range, 0, span))
                                    : 0;
            uint8_t* px = s->picture.pixels;
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x) {
                    // A horizontal bar grows from the left edge, a vertical one from the bottom
                    // row upwards.
                    const bool lit = style == SLIDER_HORIZONTAL ? x < e : y >= H - e;
                    px[y * W + x] = lit ? 255 : 64;
                }
        }
        gui_draw_picture(0, 0, &s->picture);
        break;
    }
    case WIDGET_INPUT: {
        if ((s->flags & SLIDER_INACTIVE) || style == SLIDER_LABEL) break;
        // The first input event after the button is let go ends the drag and does nothing else, so
        // the release itself never moves the value.
        if (GUI_CAPTURE.held && !GUI_MOUSE.left) {
            GUI_CAPTURE.held = 0;
            break;
        }
        const int64_t range = int64_t{s->max} - s->min;
        const bool horizontal = style == SLIDER_HORIZONTAL;
        // The pointer's pixel turned into a value, with both end pixels reaching the limits
        // exactly. For W = 64 and limits 0 to 255, x = 0 gives 0, x = 32 gives 32 * 255 / 63 = 129
        // and x = 63 gives 255. Vertically the bottom row is the minimum. A length of one pixel
        // gives the minimum and avoids dividing by zero.
        auto mapped = [&]() -> int64_t {
            if (horizontal) return s->min + (W > 1 ? GUI_MOUSE.x * range / (W - 1) : 0);
            return s->min + (H > 1 ? range * (H - 1 - GUI_MOUSE.y) / (H - 1) : 0);
        };
        if (gui_mouse_in_rect(0, 0, W - 1, H - 1)) {
            // v starts as the current value and is set on each input event over the slider, so a
            // value outside the limits is pulled in even without a click or wheel turn.
            int64_t v = get();
            if (GUI_MOUSE.left) {
                // Taking the capture lets the branch for a pointer outside the slider continue the
                // drag.
                GUI_CAPTURE.held = 1;
                v = mapped();
            }
            if (const int32_t d = GUI_MOUSE.wheel) {
                // A wheel notch moves the value by about one pixel: 256 values on 64 pixels give
                // steps of 4, or 16 with left Ctrl. Left Alt makes it single values. A vertical
                // slider with fewer values than rows also moves by one, since the division would
                // round to zero.
                int64_t step;
                if (INPUT_EVENT.lalt)
                    step = d;
                else if (horizontal)
                    step = int64_t{d} * ((range + 1) / std::max(W, 1)) * (INPUT_EVENT.lctrl ? 4 : 1);
                else if (range + 1 < H)
                    step = d;
                else
                    step = int64_t{d} * ((range + 1) / std::max(H, 1)) * (INPUT_EVENT.lctrl ? 4 : 1);
                v += step;
            }
            set(clamp_value(v, s->min, s->max));
        } else if (GUI_CAPTURE.held) {
            // A drag that has left the slider sticks to the limit on the side it left by. If the
            // pointer is off only across the slider, its position along it still counts.
            int64_t v;
            if (horizontal)
                v = GUI_MOUSE.x < 0 ? s->min : GUI_MOUSE.x > W - 1 ? s->max : mapped();
            else
                v = GUI_MOUSE.y < 0 ? s->max : GUI_MOUSE.y > H - 1 ? s->min : mapped();
            set(clamp_value(v, s->min, s->max));
        }
        break;
    }
    default: break;
    }
}

template <class Get, class Set>
void number_message(uint8_t msg, const char* label, int32_t lo, int32_t hi, int32_t* last, Get get, Set set) {
    switch (msg) {
    case WIDGET_OPEN:
        *last = get();
        // The label is printed once, behind the three digits; updates rewrite the digits alone, so
        // 7 appears as 007 in the same place.
        gui_print(0, 0, "%03d%s", *last, label ? label : "");
        break;
    case WIDGET_UPDATE:
        if (get() != *last) {
            *last = get();
            gui_print(0, 0, "%03d", *last);
        }
        break;
    case WIDGET_INPUT:
        // Just the three digit cells, 24 pixels, react to the wheel, not the label behind them.
        if (GUI_MOUSE.wheel && gui_mouse_in_rect(0, 0, 24, 7))
            set(clamp_value(int64_t{get()} + wheel_times(4), lo, hi));
        break;
    default: break;
    }
}

// Number of characters of an integer printed with "%d".
int32_t int_chars(float v) {
    char text[32];
    // snprintf returns the length, sign included: 255 counts 3 and -100 counts 4.
    return std::snprintf(text, sizeof text, "%d", util_float_to_int(v));
}

// Prints the value as signed whole part, fraction and label. For 2.25 with an int_width of 3 and
// two fraction digits, the whole part is "+02", the fraction "0.25000000" is cut to ".25", and
// "+02.25" appears. With no fraction digits the point still shows.
void float_print(FloatFieldWidget* f) {
    const float v = *f->value;
    const int32_t ip = util_float_to_int(v);
    char format[16], whole[48], fraction[48], text[128];
    std::snprintf(format, sizeof format, "%%+0%dd", std::clamp(f->int_width, 1, 16));
    std::snprintf(whole, sizeof whole, format, ip);
    // Between -1 and 0 the whole part can be 0, which prints with a plus sign. For -0.25 this
    // turns "+00" into "-00".
    if (v < 0) whole[0] = '-';
    std::snprintf(fraction, sizeof fraction, "%.8f", std::fabs(static_cast<double>(v) - ip));
    // The fraction from its point, cut after the fraction digits.
    const char* point = std::strchr(fraction, '.');
    std::string cut =
        point ? std::string(point, std::min<size_t>(std::strlen(point), 1 + f->frac_digits)) : "";
    std::snprintf(text, sizeof text, "%s%s", whole, cut.c_str());
    gui_print(0, 0, "%s%s", text, f->label ? f->label : "");
}

} // namespace

void wk_slider(uint8_t msg, void* record) {
    auto* s = static_cast<SliderWidget*>(record);
    // The value is reached through s->value without a null test, so it must point to an integer
    // before the widget opens.
    slider_message(
        msg, s, [s] { return *s->value; }, [s](int32_t v) { *s->value = v; });
}

void wk_slider_cb(uint8_t msg, void* record) {
    auto* s = static_cast<SliderCbWidget*>(record);
    // get may run more than once for one message, so it should be cheap and free of side effects;
    // set is called from the input case only.
    slider_message(
        msg, s, [s] { return s->get(); }, [s](int32_t v) { s->set(v); });
}

void wk_number(uint8_t msg, void* record) {
    auto* n = static_cast<NumberWidget*>(record);
    number_message(
        msg, n->label, n->min, n->max, &n->last, [n] { return *n->value; },
        [n](int32_t v) { *n->value = v; });
}

void wk_counter(uint8_t msg, void* record) {
    auto* n = static_cast<CounterWidget*>(record);
    number_message(
        msg, n->label, n->min, n->max, &n->last, [n] { return n->get(); }, [n](int32_t v) { n->set(v); });
}

void wk_field(uint8_t msg, void* record) {
    auto* f = static_cast<FieldWidget*>(record);
    const char* format = f->format ? f->format : "%d";
    switch (msg) {
    case WIDGET_OPEN:
        f->last = *f->value;
        // The value is passed twice so that a format may show it in two ways; "%d" uses the first
        // and ignores the other. A format must not ask for more than two integers.
        gui_print(0, 0, format, f->last, f->last);
        break;
    case WIDGET_UPDATE:
        if (*f->value != f->last) {
            f->last = *f->value;
            gui_print(0, 0, format, f->last, f->last);
        }
        break;
    case WIDGET_INPUT:
        if (GUI_MOUSE.wheel && gui_mouse_in_rect(0, 0, f->width * 8, 7))
            *f->value = clamp_value(int64_t{*f->value} + wheel_times(4), f->min, f->max);
        break;
    default: break;
    }
}

int32_t gui_float_digits(float step) {
    if (step >= 0.1f) return 0;
    const double tenth = static_cast<double>(0.1f);
    double l = tenth;
    int32_t count = 0;
    // A step of 0 or below would never reach the limit: eight digits at most.
    while (count < 8) {
        l *= tenth;
        ++count;
        if (static_cast<double>(step) >= l) break;
    }
    return count;
}

void wk_float(uint8_t msg, void* record) {
    auto* f = static_cast<FloatFieldWidget*>(record);
    switch (msg) {
    case WIDGET_OPEN:
        // Both widths must be known before float_print runs. They are worked out on opening only,
        // so limits or a step changed later do not alter the layout until the widget opens again.
        f->int_width = std::max(int_chars(f->min), int_chars(f->max));
        f->frac_digits = gui_float_digits(f->step);
        f->last = *f->value;
        float_print(f);
        break;
    case WIDGET_UPDATE:
        if (*f->value != f->last) {
            f->last = *f->value;
            float_print(f);
        }
        break;
    case WIDGET_INPUT: {
        const int32_t d = GUI_MOUSE.wheel;
        if (!d) break;
        const int32_t n = f->int_width;
        float v = *f->value;
        // The wheel acts on the part under the pointer: whole units over the integer digits, steps
        // over the point and fraction. With 3 integer characters and 2 fraction digits the parts
        // are pixels 0 to 24 and 24 to 48. Left Ctrl multiplies either by ten, and the sum is then
        // held between the limits in whichever order they are given.
        if (gui_mouse_in_rect(0, 0, n * 8, 7))
            v += static_cast<float>(d * (INPUT_EVENT.lctrl ? 10 : 1));
        else if (gui_mouse_in_rect(n * 8, 0, (n + f->frac_digits) * 8 + 8, 7))
            v += static_cast<float>(d) * f->step * (INPUT_EVENT.lctrl ? 10.0f : 1.0f);
        else
            break;
        *f->value = std::clamp(v, std::min(f->min, f->max), std::max(f->min, f->max));
        break;
    }
    default: break;
    }
}

} // namespace tv
