#include "pfx_kernels/pfx_sphere3d.h"

#include <algorithm>

#include "pfx_kernels/pfx_pixels.h"

namespace tv {

void pfx_sphere3d(FrameSlot* slot, int32_t channel, int32_t level, int32_t type, const PfxPolarMaps* maps,
                  int32_t* sphere) {
    FrameSlot* scratch = pfx_scratch_slot(channel);
    if (!scratch || !*slot || !maps || !maps->direction || !maps->distance || !maps->rays || !sphere ||
        level < 1)
        return;
    const int32_t l = std::min(level, 255), steps = maps->steps;
    // Height by brightness (blue + green + red, 0..765) and the radius scale by step.
    int32_t height[768];
    for (int32_t k = 0; k < 768; ++k) height[k] = type == 0 ? (l - 1) * k / 767 : (l - 1) * (767 - k) / 767;
    const uint32_t* src = *slot;
    uint32_t* dst = *scratch;
    for (int32_t a = 0; a < PFX_RAYS; ++a) {
        const int32_t* ray = maps->rays + int64_t{a} * steps;
        int32_t* out = sphere + int64_t{a} * steps;
        const int32_t length = std::min(maps->ray_length[a], steps);
        for (int32_t r = 0; r < length; ++r) {
            const int32_t h = height[pfx_sum3(src[ray[r]])];
            // h <= l - 1, so the divisor is at least 1.
            out[r] = r + (l * r / 511) * h / (l - h);
        }
    }
    const int64_t pixels = pfx_frame_pixels();
    for (int64_t p = 0; p < pixels; ++p) {
        const int32_t a = maps->direction[p] / 512, d = maps->distance[p];
        const int32_t* radii = sphere + int64_t{a} * steps;
        const int32_t length = std::min(maps->ray_length[a], steps);
        uint32_t v = 0;
        // Steps past the ray's length were never written (0), so they match no distance past 0.
        for (int32_t k = d / 2; k < length; ++k)
            if (radii[k] >= d) {
                v = src[maps->rays[int64_t{a} * steps + k]];
                break;
            }
        dst[p] = v;
    }
    pfx_exchange(slot, scratch);
}

} // namespace tv
