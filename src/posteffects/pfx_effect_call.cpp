/*
 * Turns a raw call record into the view the effect kernels work with and holds the steps they have
 * in common. A kernel calls pfx_effect_call first and stops when it fails, because the other
 * helpers use the slot and channel without testing them. The fade pair brackets the drawing: the
 * save goes before the first write to the frame, the apply after the last one.
 */
#include "posteffects/pfx_effect_call.h"

#include <cstring>

#include "base/frames.h"
#include "base/generator.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "control/midi_mapper.h"
#include "gfx/packed_ops.h"

namespace tv {

namespace {
constexpr uint8_t TOUCHPAD_X = 76, TOUCHPAD_Y = 77;
} // namespace

bool pfx_effect_call(ModuleCall* call, PfxEffectCall* out) {
    // The order matters: each pointer is tested before it is followed. On failure out is not
    // written.
    if (!call || !call->layer_state || !call->frame || !*call->frame || call->layer >= PFX_CHANNELS)
        return false;
    *out = {static_cast<PfxSettings*>(call->layer_state), call->layer, call->frame};
    return true;
}

void pfx_swap_scratch(const PfxEffectCall& c) {
    mem_swap(c.slot, &CHANNEL_SCRATCH[c.channel]);
}

Picture pfx_frame_picture(uint32_t* frame) {
    Picture p{};
    p.kind = PIC_32;
    p.width = FRAME_WIDTH;
    p.height = FRAME_HEIGHT;
    p.pixels = reinterpret_cast<uint8_t*>(frame);
    return p;
}

int32_t pfx_effective_level(PfxSettings* s, int32_t channel, int32_t* field, uint8_t selector, int32_t lo,
                            int32_t hi) {
    // Read before the touchpad call below, which gets a pointer to the same field.
    const int32_t value = *field;
    // Selector 1 reads gen[0]. Only this branch applies lo..hi to the result; elsewhere a stored
    // value outside the range is returned as it is, so a caller that depends on the range clamps
    // again.
    if (selector >= 1 && selector <= PFX_GENERATORS)
        return util_clamp_offset(value, &s->gen[selector - 1], lo, hi);
    if (selector == TOUCHPAD_X || selector == TOUCHPAD_Y)
        midi_touchpad_axis(channel, field, selector, lo, hi);
    return value;
}

void pfx_fade_save(uint8_t direction, const uint32_t* frame, uint32_t* spare) {
    if (direction == 0 || !spare) return;
    std::memcpy(spare, frame, static_cast<size_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT) * 4);
}

void pfx_fade_apply(const PfxSettings* s, uint8_t direction, uint32_t* frame, const uint32_t* spare) {
    if (direction == 0 || !spare) return;
    // A fade_level of 200 gives 200 for direction 1 and 55 for direction 2.
    mmx_crossfade(frame, spare, direction == 1 ? s->fade_level : 255 - s->fade_level, -1);
}

} // namespace tv
