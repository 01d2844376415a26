/*
 * Moves and draws the bubbles or adds the credits picture, and answers the host's module commands
 * through one dispatcher. The reset command builds a seeded TEMPLATE, whose address and size go
 * back to the host with each call. Ticks, input, parsing, saving and rendering instead work on the
 * row state that arrives in the call, and are skipped when there is none. A tick only moves
 * bubbles and reseeds those that have left the top; sway, pulse and fading are worked out from the
 * show time and position at drawing.
 */
#include "modules/presentation/pemrin/pemrin.h"

#include <cmath>

#include "base/fields.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blit.h"
#include "gfx/picture_ops.h"
#include "gfx/shapes.h"
#include "modules/module_lines.h"
#include "modules/module_panel.h"
#include "modules/module_pictures.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

Picture PEMRIN_CREDITS{};

namespace {

constexpr double TWO_PI = 6.283185306;
constexpr Rgb BLUE{0, 64, 255};

PemrinState TEMPLATE{};
struct PemrinPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget level;
};
PemrinPanel PANEL{};

// Relaxed order is enough, as only the time value itself is read and no other data depends on it.
int32_t now() {
    return SHOW_TIME_MS.load(std::memory_order_relaxed);
}

// The slider is bound to TEMPLATE.level, so it edits the template and not a row's state directly.
void build_panel(ModuleCall* call) {
    module_panel_begin(&PANEL.panel, "BLACK", &PANEL.background);
    PANEL.level = module_slider("l", 0, 255, &TEMPLATE.level, 1, 8);
    panel_add_widget(&PANEL.panel, 1, 1, &PANEL.level, WK_SLIDER);
    module_panel_finish(&PANEL.panel, call);
}

// All bubbles get almost the same birth time here, so they pulse together until they are reseeded
// one by one.
void reset() {
    TEMPLATE = PemrinState{};
    for (PemrinBubble& b : TEMPLATE.bubbles) pemrin_seed(&b, now());
}

void tick(PemrinState* st, int32_t t) {
    for (PemrinBubble& b : st->bubbles) {
        // Speed divides, so a larger value rises more slowly: a 14 ms tick moves a bubble 2 pixels
        // at speed 7 and 1.75 at speed 8.
        b.by -= t / b.speed;
        // The centre goes 64 pixels past the top before the bubble is reused. It then reappears on
        // a random row, not necessarily at the bottom.
        if (b.by < -64) pemrin_seed(&b, now());
    }
}

// Bubbles fade in from the bottom edge and out at the top, grow as they rise and pulse every 2 s.
void draw_bubbles(uint32_t* frame, const PemrinState* st) {
    const int32_t H = FRAME_HEIGHT, T = now();
    for (const PemrinBubble& b : st->bubbles) {
        const double y = b.by;
        int32_t alpha = 255;
        // The bottom ramp is tested before the top one, so it wins where they overlap in a frame
        // under 512 rows. With 1080 rows, y = 1000 gives 80, y = 500 stays at 255 and y = 100
        // gives 100.
        if (y < 0)
            alpha = 0;
        else if (y > H - 256)
            alpha = util_float_to_int(H - y);
        else if (y < 256)
            alpha = util_float_to_int(y);
        const int32_t row = util_float_to_int(y);
        // A zeroed state has period 0, which would otherwise divide by zero below.
        const int32_t period = b.period > 0 ? b.period : 1;
        const int32_t column =
            util_float_to_int(b.bx + b.swing * std::sin(TWO_PI * util_mod0(T, period) / period));
        // The pulse adds up to 8 pixels either way, with 0.0005 turning 2000 ms into one full
        // turn. The growth term is 1.28 at the bottom edge and, with 1080 rows, 22.88 at the top.
        const int32_t radius = util_float_to_int(
            8 * std::sin(TWO_PI * ((int64_t{T} - b.born) % 2000) * 0.0005) + 0.02 * (H + 64 - y));
        // The clamp comes before the narrowing: an alpha of 256 would wrap to 0 and blank a bubble
        // that should be solid.
        gfx_disc_aa(frame, column, row, radius, &BLUE,
                    static_cast<uint8_t>(alpha < 0     ? 0
                                         : alpha > 255 ? 255
                                                       : alpha));
    }
}

// For other types the frame is not even cleared, so what it held before stays.
void render(uint32_t* frame, const PemrinState* st) {
    if (st->type == 0) {
        gfx_clear(frame);
        draw_bubbles(frame, st);
    } else if (st->type == 2) {
        gfx_clear(frame);
        gfx_blit_add_level(frame, st->x, st->y, -1, -1, &PEMRIN_CREDITS, 0, 0, st->level & 0xFF);
    }
}

void input(const ModuleCall* call, PemrinState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev) return;
    // Keys 1 to 3 give types 0 to 2, so key 2 selects type 1, which draws nothing.
    if (ev->type == INPUT_KEY_DOWN && !ev->ctrl && ev->key >= '1' && ev->key <= '3') {
        st->type = ev->key - '1';
    } else if (ev->type == INPUT_POINTER) {
        const InputPointer* p = mixer_pointer();
        if (p->button || p->button2) {
            st->x = p->x;
            st->y = p->y;
        }
    }
}

// The names must match those written by MODCMD_SAVE, or saved settings would not load again.
// Negative positions let the picture hang over the left or top edge.
void parse(ModuleCall* call, PemrinState* st) {
    const ModuleLine l = module_line_split(call);
    if (l.name == "type")
        st->type = module_line_clamped(call, l.value, 0, 255);
    else if (l.name == "x")
        st->x = module_line_clamped(call, l.value, -200, FRAME_WIDTH);
    else if (l.name == "y")
        st->y = module_line_clamped(call, l.value, -200, FRAME_HEIGHT);
    else if (l.name == "level")
        st->level = module_line_clamped(call, l.value, 0, 255);
    else
        module_line_unknown(call);
}

} // namespace

void pemrin_seed(PemrinBubble* b, int32_t born) {
    b->bx = static_cast<float>(rand_next() % FRAME_WIDTH);
    b->by = static_cast<float>(rand_next() % FRAME_HEIGHT);
    b->period = rand_next() % 1000 + 3000;
    b->born = born;
    b->swing = rand_next() % 16 + 16;
    const int32_t r = rand_next() % 16;
    // Integer division makes this 8 only for r = 0 and 7 for 1 to 15, since (8 - 15) / 8 is also
    // 0.
    b->speed = static_cast<float>(7 + (8 - r) / 8);
}

void pemrin_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<PemrinState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: module_picture_load(&PEMRIN_CREDITS, "pemrin\\credits.tga"); break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_TICK:
        if (row) tick(row, call->time_ms);
        break;
    case MODCMD_INPUT:
        if (row) input(call, row);
        break;
    case MODCMD_RENDER:
        if (row && call->frame && *call->frame) render(*call->frame, row);
        break;
    case MODCMD_SAVE:
        if (row) {
            module_writef(call, "type,%d", row->type);
            module_writef(call, "x,%d", row->x);
            module_writef(call, "y,%d", row->y);
            module_writef(call, "level,%d", row->level);
        }
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_RELEASE:
        gfx_pic_free(&PEMRIN_CREDITS);
        TEMPLATE = PemrinState{};
        break;
    case MODCMD_BUILD_PANEL: build_panel(call); break;
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
