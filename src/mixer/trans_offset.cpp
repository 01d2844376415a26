// The box and displacement transitions: a box of B around the pointer ("movebox") and A displaced by
// B ("offset").
#include <algorithm>

#include "base/frames.h"
#include "base/startup_state.h"
#include "gfx/packed_ops.h"
#include "gfx/shapes.h"
#include "mixer/trans_region.h"
#include "platform/input_context.h"

namespace tv {

void trans_movebox(uint8_t command, TransCtx* ctx) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command != TRANSCMD_RENDER) return;
    uint32_t *a, *b;
    if (!trans_fetch(ctx, &a, &b)) return;
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT, v = ctx->value;
    // The pointer may lie outside the frame; the box is formed around its nearest point inside.
    const InputPointer* p = mixer_pointer();
    const int32_t px = std::clamp(p->x, 0, w - 1), py = std::clamp(p->y, 0, h - 1);
    const int32_t hx = (w - 1) * v / 255, hy = (h - 1) * v / 255;
    const int32_t x0 = std::max(0, px - hx), y0 = std::max(0, py - hy);
    const int32_t x1 = px + hx >= w ? w - 1 : px + hx, y1 = py + hy >= h ? h - 1 : py + hy;
    for (int64_t y = y0; y <= y1; ++y) std::copy(b + y * w + x0, b + y * w + x1 + 1, a + y * w + x0);
    if (!region_border_on()) return;
    const Rgb c = region_border_colour();
    gfx_rect(a, x0 - 1, y0 - 1, x1 + 1, y1 + 1, &c);
}

void trans_offset(uint8_t command, TransCtx* ctx) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command != TRANSCMD_RENDER) return;
    uint32_t *a, *b;
    if (!trans_fetch(ctx, &a, &b)) return;
    const int32_t v = ctx->value;
    uint32_t* s = CHANNEL_SCRATCH[0];
    if (v < 128) {
        mmx_displace(s, a, b, v);
    } else {
        mmx_displace(s, a, b, 255 - v);
        mmx_addsat_fade(s, b, 2 * v - 256, -1);
    }
    region_take_scratch(ctx);
}

} // namespace tv
