/*
 * Takes one channel's picture through its posteffects: a requested screenshot is kept first, then
 * the effect order is sorted, then each effect whose check accepts the settings runs its kernel.
 * All kernels get the same call record, so the sorted order decides which effect sees the result
 * of which.
 */
#include "posteffects/pfx_chain.h"

#include <cstring>

#include "base/startup_state.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_effects.h"

namespace tv {

namespace {

bool effect_valid(int32_t e) {
    return e >= 0 && e < PFX_EFFECT_COUNT;
}

void take_screenshot(PfxSettings* s, int32_t channel, const uint32_t* frame) {
    if (!s->screenshot_take) return;
    if (PFX_SCREENSHOT[channel])
        std::memcpy(PFX_SCREENSHOT[channel], frame,
                    static_cast<size_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT) * 4);
    s->screenshot_present = 1;
    s->screenshot_take = 0;
}

} // namespace

int32_t pfx_order_compare(const PfxSettings* s, int32_t a, int32_t b) {
    // An invalid effect number counts as height 0, so it can be sorted without reading outside the
    // pipeline array; the render loop skips it later.
    const int32_t ya = effect_valid(a) ? s->pipeline[a].y : 0, yb = effect_valid(b) ? s->pipeline[b].y : 0;
    return ya < yb ? -1 : ya > yb ? 1 : 0;
}

void pfx_order_sort(PfxSettings* s) {
    // Insertion sort: stable, in place and without allocating, over 51 entries.
    for (int32_t i = 1; i < PFX_EFFECT_COUNT; ++i) {
        const int32_t e = s->order[i];
        int32_t j = i;
        for (; j > 0 && pfx_order_compare(s, s->order[j - 1], e) > 0; --j) s->order[j] = s->order[j - 1];
        s->order[j] = e;
    }
}

void pfx_render(ModuleCall* call) {
    auto* s = static_cast<PfxSettings*>(call->layer_state);
    if (!s) return;
    const int32_t channel = call->layer;
    const bool frame = call->frame && *call->frame && channel < PFX_CHANNELS;
    if (frame && (s->allfx || call->next_layer != -1)) {
        take_screenshot(s, channel, *call->frame);
        // Sorting on each rendered frame lets a moved box count at once; an order already sorted
        // costs just 50 comparisons.
        pfx_order_sort(s);
        for (int32_t e : s->order) {
            if (!effect_valid(e)) continue;
            const PfxEffect& effect = PFX_EFFECTS[e];
            if (effect.check(s) && effect.kernel) effect.kernel(call);
        }
    }
    // Outside the condition above, so the further chain is named even when this one ran nothing.
    if (s->plusfx) call->next_layer = s->plusfx_pos;
}

} // namespace tv
