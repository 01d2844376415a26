// The map transitions: B shows where a fader map (or channel 2's luminance) selects it.
#include <cstring>

#include "base/startup_state.h"
#include "gfx/packed_forms.h"
#include "gfx/packed_ops.h"
#include "mixer/compose_pass.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_getters.h"
#include "mixer/mixer_kernels.h"
#include "mixer/trans_table.h"

namespace tv {

namespace {
// The map of this frame: channel 2's luminance with the third map, else the fader map; null when there
// is no map (A then stays).
const uint8_t* map_bytes() {
    if (MIXER.fader_map_3rd) {
        compose_pass_flush(); // the scratch frame is written here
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

// The pass steps: B crossfaded into A at the weight of each pixel's map byte; B taken where the map
// byte is marked; the border colour where a 4-neighbour's map byte is marked (inner pixels only).
void run_mask_fade(const PassStep& step, int64_t first, int64_t count) {
    packed_forms().crossfade_mask(step.dst + first, step.src + first, step.map + first, step.bytes, count);
}

void run_select(const PassStep& step, int64_t first, int64_t count) {
    mixer_kernels().select(step.dst + first, step.src + first, step.map + first,
                           reinterpret_cast<const int32_t*>(step.words[0]), count);
}

void run_outline(const PassStep& step, int64_t first, int64_t count) {
    const int64_t w = FRAME_WIDTH, n = w * FRAME_HEIGHT;
    const uint8_t* m = step.map;
    const uint8_t* mask = step.bytes;
    const int64_t from = first > w + 1 ? first : w + 1,
                  last = first + count - 1 < n - w - 2 ? first + count - 1 : n - w - 2;
    for (int64_t i = from; i <= last; ++i)
        if (mask[m[i - 1]] | mask[m[i + 1]] | mask[m[i - w]] | mask[m[i + w]]) step.dst[i] = step.colour;
}

void crossfade_by_map(uint8_t command, TransCtx* ctx) {
    if (command != TRANSCMD_RENDER) return;
    uint32_t *a, *b;
    if (!trans_fetch(ctx, &a, &b)) return;
    const uint8_t* m = map_bytes();
    if (!m) return;
    PassStep step;
    step.run = run_mask_fade;
    step.dst = a;
    step.src = b;
    step.map = m;
    std::memcpy(step.bytes, weights(ctx), 256);
    compose_pass_add(step);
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
    PassStep step;
    step.dst = a;
    step.src = b;
    step.map = m;
    std::memcpy(step.bytes, mask, 256);
    if (MIXER.fader[0].outline) {
        const uint8_t* c = MIXER.outline_now[0];
        step.run = run_outline;
        step.colour = rgb_pixel(Rgb{c[0], c[1], c[2]});
        compose_pass_add(step);
    }
    step.run = run_select;
    for (int k = 0; k < 256; ++k) step.words[0][k] = mask[k] ? 0xFFFFFFFFu : 0u;
    compose_pass_add(step);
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
