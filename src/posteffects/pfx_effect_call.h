// What every effect kernel takes from its call record, and the two rules most kernels share: the
// effective level of a parameter and the fade of an effect during a combo morph.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"
#include "posteffects/pfx_settings.h"

namespace tv {

// A kernel's view of its call record: the settings it runs (the call's layer_state), the channel whose
// buffers it uses (the call's layer) and the frame slot it works on.
struct PfxEffectCall {
    PfxSettings* s;
    int32_t channel;
    FrameSlot* slot;
};

// The call's settings, channel and slot; false when any is missing or the channel is outside 0..3.
bool pfx_effect_call(ModuleCall* call, PfxEffectCall* out);

// The call's frame slot exchanged with the channel's scratch frame: what was drawn into the scratch
// becomes the channel frame.
void pfx_swap_scratch(const PfxEffectCall& c);
// A 32-bit picture record over a frame (not owning it), as the textured triangles take a texture.
Picture pfx_frame_picture(uint32_t* frame);

// The level of a parameter: selector 0 (and any selector without a meaning) the field as stored; 1..4
// the field plus that generator's output, kept within lo..hi; 76 and 77 the field as stored, after
// which the MIDI touchpad may rewrite the field for the next frame.
int32_t pfx_effective_level(PfxSettings* s, int32_t channel, int32_t* field, uint8_t selector, int32_t lo,
                            int32_t hi);

// The fade of an effect (direction 0 none, 1 out, 2 in): before the effect, the frame is saved into the
// spare frame; after it, the result is cross-faded towards the saved frame at fade_level (direction 1) or
// 255 - fade_level (direction 2). Both do nothing for direction 0 or without a spare frame.
void pfx_fade_save(uint8_t direction, const uint32_t* frame, uint32_t* spare);
void pfx_fade_apply(const PfxSettings* s, uint8_t direction, uint32_t* frame, const uint32_t* spare);

} // namespace tv
