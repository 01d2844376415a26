#include "pfx_kernels/pfx_sphere3d.h"

#include <algorithm>
#include <bit>

#include "pfx_kernels/pfx_pixels.h"

namespace tv {

namespace {

// The parts of a channel's sphere buffer: per ray and distance the frame pixel that distance shows
// (-1 none); and for the ray being worked on its displaced radii, its steps grouped by radius and the
// steps whose radius reaches the distance being looked at, as bits.
struct SphereParts {
    int32_t* shown;  // PFX_RAYS x steps
    int32_t* radius; // steps
    int32_t* first;  // steps: the first step whose radius (at most steps - 1) is this, or -1
    int32_t* next;   // steps: the next step of the same radius, or -1
    uint64_t* bits;  // (steps + 63) / 64 words
    SphereParts(int32_t* buffer, int32_t steps)
        : shown(buffer), radius(shown + int64_t{PFX_RAYS} * steps), first(radius + steps),
          next(first + steps), bits(reinterpret_cast<uint64_t*>(next + steps + (steps & 1))) {}
};

int32_t bit_words(int32_t steps) {
    return (steps + 63) / 64;
}

// The first set bit at or after `from`, or -1.
int32_t first_bit(const uint64_t* bits, int32_t words, int32_t from) {
    int32_t w = from / 64;
    if (w >= words) return -1;
    uint64_t v = bits[w] & (~uint64_t{0} << (from % 64));
    while (v == 0) {
        if (++w >= words) return -1;
        v = bits[w];
    }
    return w * 64 + std::countr_zero(v);
}

} // namespace

int64_t pfx_sphere_words(int32_t steps) {
    return int64_t{PFX_RAYS} * steps + 3 * int64_t{steps} + (steps & 1) + 2 * int64_t{bit_words(steps)};
}

void pfx_sphere3d(FrameSlot* slot, int32_t channel, int32_t level, int32_t type, const PfxPolarMaps* maps,
                  int32_t* sphere) {
    FrameSlot* scratch = pfx_scratch_slot(channel);
    if (!scratch || !*slot || !maps || !maps->direction || !maps->distance || !maps->rays || !sphere ||
        level < 1)
        return;
    const int32_t l = std::min(level, 255), steps = maps->steps, words = bit_words(steps);
    // Height by brightness (blue + green + red, 0..765).
    int32_t height[768];
    for (int32_t k = 0; k < 768; ++k) height[k] = type == 0 ? (l - 1) * k / 767 : (l - 1) * (767 - k) / 767;
    const uint32_t* src = *slot;
    uint32_t* dst = *scratch;
    SphereParts parts(sphere, steps);
    // Each pixel shows the first step k from half its distance d onwards whose displaced radius reaches d.
    // That depends only on the ray and d, so it is found once per ray and distance: walking d downwards,
    // the steps whose radius reaches d join a set, and d shows the set's first step from d / 2.
    for (int32_t a = 0; a < PFX_RAYS; ++a) {
        const int32_t* ray = maps->rays + int64_t{a} * steps;
        const int32_t length = std::min(maps->ray_length[a], steps);
        std::fill_n(parts.first, steps, -1);
        std::fill_n(parts.bits, words, 0);
        for (int32_t r = 0; r < length; ++r) {
            const int32_t h = height[pfx_sum3(src[ray[r]])];
            // h <= l - 1, so the divisor is at least 1.
            const int32_t radius = r + (l * r / 511) * h / (l - h);
            const int32_t bucket = std::min(radius, steps - 1);
            parts.next[r] = parts.first[bucket];
            parts.first[bucket] = r;
        }
        int32_t* shown = parts.shown + int64_t{a} * steps;
        for (int32_t d = steps - 1; d >= 0; --d) {
            for (int32_t k = parts.first[d]; k >= 0; k = parts.next[k])
                parts.bits[k / 64] |= uint64_t{1} << (k % 64);
            const int32_t k = first_bit(parts.bits, words, d / 2);
            shown[d] = k < 0 ? -1 : ray[k];
        }
    }
    const int64_t pixels = pfx_frame_pixels();
    for (int64_t p = 0; p < pixels; ++p) {
        const int32_t a = maps->direction[p] / 512, d = std::min(maps->distance[p], steps - 1);
        const int32_t at = parts.shown[int64_t{a} * steps + d];
        dst[p] = at < 0 ? 0 : src[at];
    }
    pfx_exchange(slot, scratch);
}

} // namespace tv
