// The timing of the slides, the tick and the render.
#include <cstring>

#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/startup_state.h"
#include "gfx/blit.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/scale.h"
#include "mixer/fader_block.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/slider/slider_parts.h"

namespace tv {

using namespace slider;

namespace {

// A show and fade of 0 each would make a slot of no time: a slot lasts at least 1 ms.
int64_t period_of(const SliderBank& bank) {
    const int64_t p = int64_t{bank.show_ms} + bank.fade_ms;
    return p < 1 ? 1 : p;
}

// v wrapped into 0 .. n - 1; a negative v counts back from the end as n - ((-v) mod n) - 1.
int64_t wrap_back(int64_t v, int64_t n) {
    return v >= 0 ? v % n : n - ((-v) % n) - 1;
}

const SliderBank* bank_of(const SliderState* st) {
    if (st->bank < 0 || st->bank >= SLIDER_BANKS) return nullptr;
    const SliderBank& b = banks[st->bank];
    return b.count > 0 ? &b : nullptr;
}

// Loads a picture of the list into a row's picture record, fitted to the frame width; a picture
// that does not load leaves the record without pixels.
void load(Picture* pic, int32_t index) {
    gfx_pic_free(pic);
    if (index < 0 || index >= picture_count) return;
    if (file_load_picture(pictures[index].file, pic) != 0) {
        gfx_pic_free(pic); // whatever a failed load left
        return;
    }
    gfx_pic_to32(pic);
    gfx_pic_fit_screen(pic);
}

// The first row of a picture that the frame shows.
int32_t start_row(const Picture& pic, bool centre, bool pans, int64_t d, int64_t period) {
    const int32_t over = pic.height - FRAME_HEIGHT;
    if (over <= 0) return 0;
    if (centre) return over / 2;
    return pans ? static_cast<int32_t>(d * over / period) : 0;
}

// The frame-sized pixels of the next picture from its start row: the picture itself when it has the
// frame's width and rows enough, else a copy placed in the row's scratch frame; null when it has no
// pixels.
const uint32_t* frame_rows(const Picture& pic, int32_t top, int32_t row) {
    if (pic.kind != PIC_32 || !pic.pixels) return nullptr;
    if (pic.width == FRAME_WIDTH && pic.height - top >= FRAME_HEIGHT)
        return pic.pixels32() + int64_t{top} * FRAME_WIDTH;
    uint32_t* scratch = row < CHANNEL_COUNT ? CHANNEL_SCRATCH[row] : nullptr;
    if (!scratch) return nullptr;
    gfx_clear(scratch);
    gfx_blit(scratch, 0, 0, FRAME_WIDTH, FRAME_HEIGHT, &pic, 0, top);
    return scratch;
}

} // namespace

SliderTiming slider_timing(const SliderBank& bank, int32_t time, int32_t slot_offset) {
    const int64_t period = period_of(bank), count = bank.count > 0 ? bank.count : 1;
    SliderTiming t{};
    t.slot = static_cast<int32_t>(wrap_back(time / period + slot_offset, count));
    t.next_slot = static_cast<int32_t>((t.slot + 1) % count);
    t.d = static_cast<int32_t>(time % period);
    if (t.d >= bank.show_ms)
        t.level =
            bank.fade_ms > 0 ? static_cast<int32_t>((int64_t{t.d} - bank.show_ms) * 255 / bank.fade_ms) : 255;
    return t;
}

int32_t slider_advance(const SliderBank& bank, int32_t time, int32_t step) {
    const int64_t cycle = period_of(bank) * (bank.count > 0 ? bank.count : 1);
    return static_cast<int32_t>(wrap_back(int64_t{time} + step, cycle));
}

void slider_tick(ModuleCall* call, SliderState* st) {
    const SliderBank* bank = bank_of(st);
    if (!bank || st->paused) return;
    st->time = slider_advance(*bank, st->time, call->time_ms + st->drift);
}

void slider_drop_pictures(SliderState* st) {
    gfx_pic_free(&st->current);
    gfx_pic_free(&st->next);
    st->current_index = st->next_index = -1;
}

void slider_render(ModuleCall* call, SliderState* st) {
    FrameSlot* slot = call->frame;
    if (!slot || !*slot) return;
    uint32_t* frame = *slot;
    const int32_t row = call->layer;
    const SliderBank* bank = bank_of(st);
    if (!bank || row >= SLIDER_ROWS) {
        gfx_clear(frame);
        return;
    }
    const SliderTiming tm = slider_timing(*bank, st->time, st->slot_offset);
    const int32_t g = slider_slot_picture(*bank, tm.slot, row);
    if (bank->random && g != st->current_index && tm.d < bank->fade_ms) {
        slider_shuffle(*bank, tm.slot, row);
        st->next_index = -1;
    }
    if (st->next_index >= 0 && st->next_index == g) {
        gfx_pic_free(&st->current);
        st->current = st->next;
        st->current_index = g;
        st->next = Picture{};
        st->next_index = -1;
    } else if (g != st->current_index) {
        load(&st->current, g);
        st->current_index = g;
    }
    const int32_t n = slider_slot_picture(*bank, tm.next_slot, row);
    if (n != st->next_index) {
        load(&st->next, n);
        st->next_index = n;
    }

    const int64_t period = period_of(*bank);
    const int32_t top = start_row(st->current, st->centre, true, tm.d, period);
    gfx_blit(frame, 0, 0, FRAME_WIDTH, FRAME_HEIGHT, &st->current, 0, top);
    if (tm.d >= bank->show_ms) {
        // The next picture fades in over the current one.
        const uint32_t* next = frame_rows(st->next, start_row(st->next, st->centre, false, 0, period), row);
        if (next) {
            switch (bank->fade_mode) {
            case 1: mmx_addsat_fade(frame, next, tm.level, -1); break;
            case 2:
                fader_build_ramp(row, 0);
                mmx_crossfade_keyed(row, frame, next, tm.level, -1);
                break;
            default: mmx_crossfade(frame, next, tm.level, -1); break;
            }
        }
    }
    if (GUI_SHOWN && call->selected) {
        gfx_thumb_80x60(previews[row], frame);
        preview_made[row] = 1;
    }
}

} // namespace tv
