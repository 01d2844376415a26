/*
 * Compares the frame with a stored one and writes to both buffers, so the store carries state from
 * call to call. The first kernel leaves the difference in the frame and the unchanged input in the
 * store; the grey one shows the stored pixel and leaves its grey result in the store.
 */
#include "pfx_kernels/pfx_difference.h"

#include <emmintrin.h>

#include <algorithm>

#include "gfx/blend.h"
#include "pfx_kernels/pfx_pixels.h"

namespace tv {

namespace {

inline uint8_t difference_byte(int32_t v, int32_t p, int32_t type) {
    const int32_t d = std::max(v - p, 0);
    if (type == 1) return static_cast<uint8_t>(std::min(v + d, 255));
    if (type == 2) return static_cast<uint8_t>(std::max(v - d, 0));
    return static_cast<uint8_t>(d);
}

} // namespace

void pfx_difference(uint32_t* store, int32_t type, uint32_t* pixels) {
    const int64_t n = pfx_frame_pixels();
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* f = reinterpret_cast<__m128i*>(pixels + i);
        __m128i* s = reinterpret_cast<__m128i*>(store + i);
        const __m128i v = _mm_loadu_si128(f);
        // The subtraction saturates at 0, giving max(v - p, 0) for sixteen bytes at once: v = 200
        // and p = 150 give d = 50, hence 250 for type 1 and 150 for type 2.
        const __m128i d = _mm_subs_epu8(v, _mm_loadu_si128(s));
        const __m128i out = type == 1 ? _mm_adds_epu8(v, d) : type == 2 ? _mm_subs_epu8(v, d) : d;
        _mm_storeu_si128(s, v);
        _mm_storeu_si128(f, out);
    }
    for (; i < n; ++i) {
        const uint32_t v = pixels[i], p = store[i];
        uint32_t out = 0;
        for (int b = 0; b < 4; ++b)
            out |= uint32_t{difference_byte(pfx_byte(v, b), pfx_byte(p, b), type)} << (8 * b);
        store[i] = v;
        pixels[i] = out;
    }
}

void pfx_difference_grey(uint32_t* pixels, uint32_t* store, int32_t type) {
    // Types 1 and 2 read the blend table; without it both buffers stay as they are.
    if ((type == 1 || type == 2) && !ColtabTable) return;
    const int64_t n = pfx_frame_pixels();
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t s = store[i];
        const int32_t sb = pfx_byte(s, 0);
        const int32_t g = std::max(sb - pfx_byte(pixels[i], 0), 0);
        int32_t grey = g;
        // g / 2 is at most 127, so type 1 stays in table rows 128..255 and type 2 in rows 0..127.
        if (type == 1) grey = ColtabTable[(128 + g / 2) * 256 + sb];
        if (type == 2) grey = ColtabTable[(127 - g / 2) * 256 + sb];
        store[i] = pfx_bgr(grey, grey, grey);
        pixels[i] = s;
    }
}

} // namespace tv
