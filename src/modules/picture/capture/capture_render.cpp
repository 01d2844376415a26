// A row's frame: the chosen ring frame enlarged to the channel frame, then flipped, letterboxed or
// cropped, and once per show time copied into the published live picture.
#include <cstring>
#include <mutex>

#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/mem.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "gfx/scale.h"
#include "gui/panel.h"
#include "modules/picture/capture/capture_parts.h"

namespace tv {

using namespace capture;

namespace {

constexpr int32_t SW = 320, SH = 240, DW = 640, DH = 480;

// Every source pixel doubled across and down.
void show_norm(const uint32_t* src, uint32_t* dst) {
    for (int32_t y = 0; y < DH; ++y) {
        const uint32_t* s = src + (SH - 1 - y / 2) * SW;
        uint32_t* d = dst + y * DW;
        for (int32_t x = 0; x < DW; ++x) d[x] = s[x / 2];
    }
}

// Each pair (a, b) of a row becomes the block a b b a over b a a b.
void show_mesh2(const uint32_t* src, uint32_t* dst) {
    for (int32_t r = 0; r < SH; ++r) {
        const uint32_t* s = src + (SH - 1 - r) * SW;
        uint32_t* d0 = dst + 2 * r * DW;
        uint32_t* d1 = d0 + DW;
        for (int32_t j = 0; j < SW / 2; ++j) {
            const uint32_t a = s[2 * j], b = s[2 * j + 1];
            uint32_t* u = d0 + 4 * j;
            uint32_t* l = d1 + 4 * j;
            u[0] = a, u[1] = b, u[2] = b, u[3] = a;
            l[0] = b, l[1] = a, l[2] = a, l[3] = b;
        }
    }
}

// Each 2 x 2 block (c d over a b, as shown) becomes a 4 x 4 block of the four pixels in turn.
void show_mesh4(const uint32_t* src, uint32_t* dst) {
    for (int32_t k = 0; k < SH / 2; ++k) {
        const uint32_t* up = src + (SH - 1 - 2 * k) * SW;
        const uint32_t* lo = up - SW;
        for (int32_t j = 0; j < SW / 2; ++j) {
            const uint32_t c = up[2 * j], d = up[2 * j + 1], a = lo[2 * j], b = lo[2 * j + 1];
            const uint32_t block[4][4] = {{a, c, b, d}, {b, d, a, c}, {c, a, d, b}, {d, b, c, a}};
            for (int32_t r = 0; r < 4; ++r) std::memcpy(dst + (4 * k + r) * DW + 4 * j, block[r], 16);
        }
    }
}

void show_size_mode(const uint32_t* src, uint32_t* out, const CaptureState* st, uint32_t* work) {
    if (size_mode == 0) {
        switch (st->display_mode) {
        case 0: show_norm(src, out); break;
        case 2: show_mesh2(src, out); break;
        case 3: show_mesh4(src, out); break;
        default: gfx_upscale_320(out, src); break;
        }
    } else if (size_mode == 1) {
        for (int32_t y = 0; y < DH; ++y) std::memcpy(out + y * DW, src + (DH - 1 - y) * DW, DW * 4);
    } else {
        mmx_rows_interpolate(src, work, capture_width, capture_height);
        mmx_remap(work, out, remap_table);
    }
}

// The rows exchanged top to bottom, through the row's held frame as the row buffer.
void flip_rows(uint32_t* frame, uint32_t* row_buffer) {
    if (!row_buffer) return;
    const size_t bytes = static_cast<size_t>(FRAME_WIDTH) * 4;
    for (int32_t y = 0; y < FRAME_HEIGHT / 2; ++y) {
        uint32_t* a = frame + int64_t{y} * FRAME_WIDTH;
        uint32_t* b = frame + int64_t{FRAME_HEIGHT - 1 - y} * FRAME_WIDTH;
        std::memcpy(row_buffer, a, bytes);
        std::memcpy(a, b, bytes);
        std::memcpy(b, row_buffer, bytes);
    }
}

// The frame squeezed into a 16:9 band between black bars, in the row's spare frame, which then
// becomes the row's frame.
void letterbox(FrameSlot* slot, int32_t layer) {
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    int32_t band = static_cast<int32_t>(int64_t{w} * 9 / 16);
    if (band >= h || !CHANNEL_SCRATCH[layer]) return; // the frame is 16:9 already, or taller
    const int32_t top = (h - band) / 2;
    uint32_t* spare = CHANNEL_SCRATCH[layer];
    std::memset(spare, 0, static_cast<size_t>(int64_t{w} * top * 4));
    const int64_t below = int64_t{top} + band;
    std::memset(spare + below * w, 0, static_cast<size_t>((h - below) * w * 4));
    gfx_scale_box2(spare + int64_t{top} * w, w, band, *slot, w, h, w);
    mem_swap(slot, &CHANNEL_SCRATCH[layer]);
}

// The centre three quarters across and down enlarged to the whole frame.
void crop_to_fill(FrameSlot* slot, int32_t layer) {
    if (!CHANNEL_SCRATCH[layer]) return;
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    const int32_t cw = w * 3 / 4, ch = h * 3 / 4;
    const uint32_t* from = *slot + int64_t{(h - ch) / 2} * w + (w - cw) / 2;
    gfx_scale(CHANNEL_SCRATCH[layer], w, h, from, cw, ch, w, 0);
    mem_swap(slot, &CHANNEL_SCRATCH[layer]);
}

void copy_live(const uint32_t* frame) {
    uint32_t* live = live_picture.pixels32();
    if (!live) return;
    const int64_t n = int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
    for (int64_t i = 0; i < n; ++i) live[i] = frame[i] | 0xFF000000u;
}

} // namespace

void capture_render(ModuleCall* call, CaptureState* st) {
    FrameSlot* slot = call->frame;
    if (!slot || !*slot) return;
    const int32_t layer = call->layer;
    if (!ready || layer < 0 || layer >= CAPTURE_ROWS) {
        gfx_clear(*slot);
        return;
    }
    const int32_t i = capture_ring_index(st, write_index.load(), ring_size);
    uint32_t* shown = row_copy[layer];
    {
        // The source waits only while the slot is copied out.
        std::lock_guard<std::mutex> lock(ring_lock);
        std::memcpy(shown, ring[i], static_cast<size_t>(capture::frame_bytes));
    }
    show_size_mode(shown, *slot, st, shown);
    if (flip) flip_rows(*slot, CHANNEL_HELD[layer]);
    if (letterbox_16_9) letterbox(slot, layer);
    if (wide_full) crop_to_fill(slot, layer);
    if (GUI_SHOWN && layer == GUI_EDIT_ROW && preview[layer]) {
        gfx_thumb_80x60(preview[layer], *slot);
        preview_made[layer] = 1;
    }
    // The first render of each show time publishes its picture.
    const int32_t now = SHOW_TIME_MS.load();
    if (live_time.exchange(now) != now) copy_live(*slot);
}

} // namespace tv
