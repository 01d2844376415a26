// The map transitions: B shows where a fader map (or channel 2's luminance) selects it.
#include <cstring>

#include "base/startup_state.h"
#include "gfx/packed_ops.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_getters.h"
#include "mixer/trans_table.h"

namespace tv {

namespace {
// The map of this frame: channel 2's luminance with the third map, else the fader map; null when there
// is no map (A then stays).
const uint8_t* map_bytes() {
    if (MIXER.fader_map_3rd) {
        uint8_t* luma = reinterpret_cast<uint8_t*>(CHANNEL_SCRATCH[0]);
        mmx_luma_map(luma, mixer_third_map_frame());
        return luma;
    }
    const Picture* map = fader_map_at(MIXER.fader_map);
    return map ? map->pixels : nullptr;
}

uint8_t* weights(const TransCtx* ctx) {
    return FADERS.map_weights[ctx->ramp_slot > 2 ? 2 : ctx->ramp_slot];
}

// Moves a weight table by the position: up for the upper half, down for the lower.
void weights_by_position(uint8_t* q, int32_t v) {
    for (int k = 0; k < 256; ++k) {
        const int32_t w = v >= 128 ? q[k] + 2 * v - 256 : q[k] + 2 * v - 255;
        q[k] = static_cast<uint8_t>(w < 0 ? 0 : w > 255 ? 255 : w);
    }
}

void crossfade_by_map(uint8_t command, TransCtx* ctx) {
    if (command != TRANSCMD_RENDER) return;
    uint32_t *a, *b;
    if (!trans_fetch(ctx, &a, &b)) return;
    const uint8_t* m = map_bytes();
    if (m) mmx_crossfade_mask(a, b, m, weights(ctx));
}
} // namespace

void trans_map(uint8_t command, TransCtx* ctx) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command != TRANSCMD_RENDER) return;
    uint8_t* mask = weights(ctx);
    const int32_t angle = MIXER.fader[0].angle_byte & 0xFF;
    std::memset(mask, 0, 256);
    for (int32_t i = 0; i <= ctx->value; ++i) mask[(angle + 255 - i) & 0xFF] = 1;
    uint32_t *a, *b;
    if (!trans_fetch(ctx, &a, &b)) return;
    const uint8_t* m = map_bytes();
    if (!m) return;
    const int64_t w = FRAME_WIDTH, n = w * FRAME_HEIGHT;
    if (MIXER.fader[0].outline) {
        const uint8_t* c = MIXER.outline_now[0];
        const uint32_t colour = rgb_pixel(Rgb{c[0], c[1], c[2]});
        for (int64_t i = w + 1; i <= n - w - 2; ++i)
            if (mask[m[i - 1]] | mask[m[i + 1]] | mask[m[i - w]] | mask[m[i + w]]) a[i] = colour;
    }
    for (int64_t i = 0; i < n; ++i)
        if (mask[m[i]]) a[i] = b[i];
}

void trans_mapalfa(uint8_t command, TransCtx* ctx) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command == TRANSCMD_RENDER) {
        uint8_t* q = weights(ctx);
        const int32_t angle = MIXER.fader[0].angle_byte & 0xFF;
        for (int32_t k = 0; k < 256; ++k) q[(angle + k) & 0xFF] = static_cast<uint8_t>(k);
        weights_by_position(q, ctx->value);
    }
    crossfade_by_map(command, ctx);
}

void trans_mapalfarot(uint8_t command, TransCtx* ctx) {
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command == TRANSCMD_RENDER) {
        uint8_t* q = weights(ctx);
        const int32_t angle = MIXER.fader[0].angle_byte & 0xFF;
        for (int32_t k = 0; k < 128; ++k) {
            q[(angle + k) & 0xFF] = static_cast<uint8_t>(2 * k);
            q[(angle + 255 - k) & 0xFF] = static_cast<uint8_t>(2 * k);
        }
        weights_by_position(q, ctx->value);
    }
    crossfade_by_map(command, ctx);
}

} // namespace tv
