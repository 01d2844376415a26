// A row's frame: the clip's frame at the row's position, deinterlaced, placed into the frame (stretched
// keeping its aspect, doubled or centred), handed between the paired rows, cross-faded from the previous
// clip after a switch and blended with the previous frame at slow speeds.
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/packed_forms.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "gfx/scale.h"
#include "gui/panel.h"
#include "modules/picture/aviplay/aviplay_parts.h"
#include "platform/input_context.h"

namespace tv {

using namespace aviplay;

namespace {

void clear_rows(uint32_t* frame, int64_t first, int64_t end) {
    if (end > first)
        std::memset(frame + first * FRAME_WIDTH, 0, static_cast<size_t>((end - first) * FRAME_WIDTH * 4));
}

// The clip unscaled in the middle of a black frame, cut where it is larger.
void place_centred(const uint32_t* src, int32_t cw, int32_t ch, uint32_t* target) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    gfx_clear(target);
    const int32_t x0 = (W - cw) / 2, y0 = (H - ch) / 2;
    const int32_t out_x = x0 > 0 ? x0 : 0, src_x = x0 < 0 ? -x0 : 0;
    const int32_t cols = cw < W ? cw : W;
    for (int32_t y = y0 > 0 ? y0 : 0; y < H && y - y0 < ch; ++y) {
        const int32_t r = y - y0; // clip row from the top
        std::memcpy(target + int64_t{y} * W + out_x, src + int64_t{ch - 1 - r} * cw + src_x,
                    static_cast<size_t>(cols) * 4);
    }
}

// A clip of half the frame width: every pixel a 2 x 2 block, H / 2 clip rows shown in the middle (a
// taller clip cut evenly at both ends).
void place_doubled(const uint32_t* src, int32_t cw, int32_t ch, uint32_t* target) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    if (cw == 320 && ch == 240 && W == 640 && H >= 480) {
        gfx_upscale_320(target, src);
        clear_rows(target, 480, H);
        return;
    }
    const int32_t shown = H / 2 < ch ? H / 2 : ch;
    const int32_t skip = (ch - shown) / 2;
    const int32_t top = (H - 2 * shown) / 2;
    clear_rows(target, 0, top);
    clear_rows(target, top + 2 * shown, H);
    for (int32_t k = 0; k < shown; ++k) {
        const uint32_t* s = src + int64_t{ch - 1 - (skip + k)} * cw;
        uint32_t* d = target + int64_t{top + 2 * k} * W;
        for (int32_t x = 0; x < cw; ++x) d[2 * x] = d[2 * x + 1] = s[x];
        std::memcpy(d + W, d, static_cast<size_t>(W) * 4);
    }
}

void place(const ClipEntry* c, const uint32_t* src, uint32_t* target) {
    if (c->stretch_table) {
        const int64_t first = c->stretch_first, rows = c->stretch_rows, W = FRAME_WIDTH;
        clear_rows(target, 0, first);
        clear_rows(target, first + rows, FRAME_HEIGHT);
        packed_forms().remap(src, target + first * W, c->stretch_table + first * W, rows * W);
    } else if (!c->nostretch && c->width == FRAME_WIDTH / 2) {
        place_doubled(src, c->width, c->height, target);
    } else {
        place_centred(src, c->width, c->height, target);
    }
}

size_t frame_bytes_shown() {
    return static_cast<size_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4);
}

// Row 1 takes the frame row 0 decoded when it is the one it shows.
bool take_share(int32_t clip, int32_t p, uint32_t* target) {
    std::lock_guard<std::mutex> lock(share.lock);
    if (!share.ready || !share.buffer || share.ready_clip != clip || share.ready_frame != p) return false;
    std::memcpy(target, share.buffer, frame_bytes_shown());
    share.ready = 0;
    return true;
}

void give_share(int32_t clip, int32_t p, const uint32_t* target) {
    std::lock_guard<std::mutex> lock(share.lock);
    if (!share.requested || !share.buffer || share.clip != clip || share.frame != p) return;
    std::memcpy(share.buffer, target, frame_bytes_shown());
    share.requested = 0;
    share.ready = 1;
    share.ready_clip = clip;
    share.ready_frame = p;
}

// The switch fade from the previous clip's last picture, else the blend with the previous frame; the
// picture is then kept as the row's last one.
void fade_and_keep(AviplayState* st, int32_t row, uint32_t* target) {
    if (!CHANNEL_SCRATCH[row] || !CHANNEL_HELD[row]) return;
    const int32_t now = SHOW_TIME_MS.load();
    const size_t bytes = frame_bytes_shown();
    const int32_t since = now - st->switch_time;
    if (st->switch_time != -1 && (!st->crossfade || since < 0 || since >= st->fade_ms)) {
        st->switch_time = -1;
        st->last_shown = -1;
    }
    if (st->switch_time != -1) {
        if (st->last_shown == -1) {
            std::memcpy(CHANNEL_SCRATCH[row], CHANNEL_HELD[row], bytes);
            st->last_shown = st->position;
        }
        mmx_crossfade(target, CHANNEL_SCRATCH[row], 255 - util_div0(since * 255, st->fade_ms), -1);
    } else {
        if (st->last_shown != -1 && st->last_shown != st->position)
            mem_swap(&CHANNEL_SCRATCH[row], &CHANNEL_HELD[row]);
        if (st->last_shown != -1 && st->position_f - st->prev_position_f < 0.5f) {
            const float frac = st->position_f - std::floor(st->position_f);
            mmx_crossfade(target, CHANNEL_SCRATCH[row], 255 - util_float_to_int(frac * 255.0f), -1);
        }
        if (st->last_shown == -1) std::memcpy(CHANNEL_SCRATCH[row], target, bytes);
        st->last_shown = st->position;
    }
    std::memcpy(CHANNEL_HELD[row], target, bytes);
    st->prev_position_f = st->position_f;
}

} // namespace

void aviplay_render(ModuleCall* call, AviplayState* st) {
    FrameSlot* slot = call->frame;
    const int32_t row = call->layer;
    if (!slot || !*slot || row < 0 || row >= AVIPLAY_ROWS) return;
    uint32_t* target = *slot;
    aviplay_sound_volume(st, row);
    if (st->clip < 0 || st->clip >= bank.clip_count) {
        gfx_clear(target);
        return;
    }
    ClipEntry* c = &bank.clips[st->clip];
    const int32_t lo = aviplay_lo(st), hi = aviplay_hi(st);
    int32_t p = st->position;
    if (st->rand_frame) p = p - 16 - rand_next() % 32;
    p = p < lo ? lo : p > hi ? hi : p;
    if (st->mouse_pos) {
        const int64_t x = mixer_pointer()->x;
        p = lo + static_cast<int32_t>(x * (hi - lo) / (FRAME_WIDTH - 1));
        p = p < lo ? lo : p > hi ? hi : p;
    }
    std::atomic_ref<int32_t>(c->shown).store(p);
    if (row == 1 && take_share(st->clip, p, target)) return;
    const uint32_t* src = frame_fetch(&st->reader, (c->deinterlace ? p / 2 : p) + st->start_offset);
    if (!src) return; // the frame keeps what it shows
    st->frame = src;
    if (c->deinterlace && c->field_buffer) {
        // The clip's field buffer is shared by the rows playing it.
        std::lock_guard<std::mutex> lock(bank.lock);
        if ((p & 1) != c->even_field)
            mmx_rows_interpolate(src, c->field_buffer, c->width, c->height);
        else
            mmx_rows_duplicate(src, c->field_buffer, c->width, c->height);
        place(c, c->field_buffer, target);
    } else {
        place(c, src, target);
    }
    if (row == 0) give_share(st->clip, p, target);
    if (GUI_SHOWN && row == GUI_EDIT_ROW && preview[row]) {
        gfx_thumb_80x60(preview[row], target);
        preview_made[row] = 1;
    }
    fade_and_keep(st, row, target);
}

} // namespace tv
