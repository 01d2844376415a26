#include "pfx_kernels/pfx_countour.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/packed_ops.h"
#include "gfx/pixel_forms.h"
#include "pfx_kernels/pfx_pixels.h"

namespace tv {

namespace {

// For each value v, the lowest level s, 2s, 3s, ... at or above v. Some level lies in [lo, hi) exactly when
// the one above lo does: the values around it are then neither all above it nor all at or below it.
struct Levels {
    int32_t at_or_above[768];
    Levels(int32_t s, int32_t count) {
        for (int32_t v = 0; v < count; ++v) at_or_above[v] = std::max(s, (v + s - 1) / s * s);
    }
    bool crossed(int32_t lo, int32_t hi) const { return at_or_above[lo] < hi; }
};

// The contour in the scratch becomes the frame (mode 0), or is added to it (1) or taken from it (2).
void combine(FrameSlot* slot, FrameSlot* scratch, int32_t mode) {
    switch (mode) {
    case 0: pfx_exchange(slot, scratch); break;
    case 1: mmx_add(*slot, *scratch); break;
    case 2: mmx_sub(*slot, *scratch); break;
    default: break;
    }
}

// Runs keep(src, p, out) over the scanned pixels: from (1, 1) on for W x (H - 2) - 2 pixels in memory
// order (a row's last pixel sees the next row's first as its right neighbour), into the cleared scratch;
// then combines by mode.
template <class Keep> void contour(FrameSlot* slot, int32_t channel, int32_t mode, Keep keep) {
    FrameSlot* scratch = pfx_scratch_slot(channel);
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    if (!scratch || w < 3 || h < 3) return;
    std::memset(*scratch, 0, static_cast<size_t>(w * h) * 4);
    const uint32_t* src = *slot;
    uint32_t* out = *scratch;
    const int64_t first = w + 1, last = first + w * (h - 2) - 2;
    for (int64_t p = first; p < last; ++p) keep(src, p, out);
    combine(slot, scratch, mode);
}

// The luma contour without per-pixel branches: each pixel's sum and its level at or above are found
// once (the level of the lowest of three sums is the lowest of their levels, the table rising with the
// sum), then every scanned pixel is kept or cleared by a compare the compiler vectorises.
void contour_luma_fast(FrameSlot* slot, FrameSlot* scratch, const Levels& levels, int32_t mode) {
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT, n = w * h;
    // signed words: the values stay below 2^15, and SSE2 has their minimum and maximum
    thread_local std::vector<int16_t> sums, above;
    sums.resize(static_cast<size_t>(n));
    above.resize(static_cast<size_t>(n));
    const uint32_t* src = *slot;
    uint32_t* out = *scratch;
    int16_t* sum = sums.data();
    int16_t* up = above.data();
    for (int64_t p = 0; p < n; ++p) {
        const uint32_t c = src[p];
        sum[p] = static_cast<int16_t>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
    }
    for (int64_t p = 0; p < n; ++p) up[p] = static_cast<int16_t>(levels.at_or_above[sum[p]]);
    const int64_t first = w + 1, last = first + w * (h - 2) - 2;
    std::memset(out, 0, static_cast<size_t>(first) * 4);
    std::memset(out + last, 0, static_cast<size_t>(n - last) * 4);
    int64_t p = first;
    auto words = [](const int16_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    for (; p + 8 <= last; p += 8) {
        const __m128i lo =
            _mm_min_epi16(words(up + p + 1), _mm_min_epi16(words(up + p - w), words(up + p + w)));
        const __m128i hi =
            _mm_max_epi16(words(sum + p + 1), _mm_max_epi16(words(sum + p - w), words(sum + p + w)));
        const __m128i keep = _mm_cmplt_epi16(lo, hi);
        __m128i* o = reinterpret_cast<__m128i*>(out + p);
        const __m128i* in = reinterpret_cast<const __m128i*>(src + p);
        _mm_storeu_si128(o, _mm_and_si128(_mm_loadu_si128(in), _mm_unpacklo_epi16(keep, keep)));
        _mm_storeu_si128(o + 1, _mm_and_si128(_mm_loadu_si128(in + 1), _mm_unpackhi_epi16(keep, keep)));
    }
    for (; p < last; ++p) {
        const int16_t lo = std::min(up[p + 1], std::min(up[p - w], up[p + w]));
        const int16_t hi = std::max(sum[p + 1], std::max(sum[p - w], sum[p + w]));
        out[p] = lo < hi ? src[p] : 0;
    }
    combine(slot, scratch, mode);
}

} // namespace

void pfx_countour_luma(FrameSlot* slot, int32_t channel, int32_t step, int32_t mode) {
    // The sums reach 765; the levels stop below 768.
    const Levels levels(3 * std::clamp(step, PFX_COUNTOUR_STEP_MIN, 255), 766);
    const int64_t w = FRAME_WIDTH;
    if (pixel_form() != FORM_SCALAR) {
        FrameSlot* scratch = pfx_scratch_slot(channel);
        if (scratch && w >= 3 && FRAME_HEIGHT >= 3) contour_luma_fast(slot, scratch, levels, mode);
        return;
    }
    contour(slot, channel, mode, [&levels, w](const uint32_t* src, int64_t p, uint32_t* out) {
        const int32_t right = pfx_sum3(src[p + 1]), up = pfx_sum3(src[p - w]), down = pfx_sum3(src[p + w]);
        const int32_t lo = std::min(right, std::min(up, down)), hi = std::max(right, std::max(up, down));
        if (levels.crossed(lo, hi)) out[p] = src[p];
    });
}

void pfx_countour_rgb(FrameSlot* slot, int32_t channel, int32_t step, int32_t mode) {
    // The bytes reach 255; the levels stop below 256.
    const Levels levels(std::clamp(step, PFX_COUNTOUR_STEP_MIN, 255), 256);
    const int64_t w = FRAME_WIDTH;
    contour(slot, channel, mode, [&levels, w](const uint32_t* src, int64_t p, uint32_t* out) {
        uint32_t kept = 0;
        for (int b = 0; b < 3; ++b) {
            const int32_t l = pfx_byte(src[p - 1], b), r = pfx_byte(src[p + 1], b);
            const int32_t u = pfx_byte(src[p - w], b), d = pfx_byte(src[p + w], b);
            const int32_t lo = std::min(std::min(l, r), std::min(u, d)),
                          hi = std::max(std::max(l, r), std::max(u, d));
            kept |= (0u - static_cast<uint32_t>(levels.crossed(lo, hi))) & (0xFFu << (8 * b));
        }
        out[p] = src[p] & kept;
    });
}

} // namespace tv
