#include "pfx_kernels/pfx_blur_radius.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "gfx/pixel_forms.h"
#include "pfx_kernels/pfx_pixels.h"

namespace tv {

namespace {

constexpr uint32_t EIGHTHS = 0x1F1F1F1Fu;
constexpr uint32_t FOURTH_BYTE = 0xFF000000u;

// A sample's bytes divided by 8 each; eight of them add up without a carry between bytes.
inline uint32_t eighth(uint32_t p) {
    return (p >> 3) & EIGHTHS;
}

// Byte offsets of radii 0..255 across rows, built per call for the frame width.
struct RowBytes {
    int64_t of[256];
    explicit RowBytes(int64_t w) {
        for (int32_t r = 0; r < 256; ++r) of[r] = r * w * 4;
    }
};

// The eight samples of one colour byte at radius r around byte p of pixel (x, y): left, right, up,
// up-right, up-left twice, down and down-right, each divided by 8. A side whose radius would leave the
// frame falls back to 0.
inline int32_t byte_samples(const uint8_t* p, int32_t x, int32_t y, int32_t r, int32_t w, int32_t h,
                            const RowBytes& rows) {
    const int64_t l = x >= r ? 4 * r : 0, rt = x + r < w ? 4 * r : 0;
    const int64_t u = y >= r ? rows.of[r] : 0, d = y + r < h ? rows.of[r] : 0;
    return (p[-l] >> 3) + (p[rt] >> 3) + (p[-u] >> 3) + (p[rt - u] >> 3) + 2 * (p[-u - l] >> 3) +
           (p[d] >> 3) + (p[d + rt] >> 3);
}

// The fast forms' samples: every byte of the frame divided by 8, found once per frame (a thread's
// own buffer, kept between frames).
const uint8_t* eighths_of(const uint32_t* src, int64_t n) {
    thread_local std::vector<uint32_t> frame;
    frame.resize(static_cast<size_t>(n));
    uint32_t* e = frame.data();
    for (int64_t i = 0; i < n; ++i) e[i] = eighth(src[i]);
    return reinterpret_cast<const uint8_t*>(e);
}

// byte_samples over the divided bytes: e is the byte's place in them. Inside the frame by the radius
// on every side (inner), no side falls back.
template <bool inner>
inline int32_t eighth_samples(const uint8_t* e, int32_t x, int32_t y, int32_t r, int32_t w, int32_t h,
                              int64_t pitch) {
    const int64_t across = 4 * r, down = r * pitch;
    const int64_t l = inner || x >= r ? across : 0, rt = inner || x + r < w ? across : 0;
    const int64_t u = inner || y >= r ? down : 0, d = inner || y + r < h ? down : 0;
    return e[-l] + e[rt] + e[-u] + e[rt - u] + 2 * e[-u - l] + e[d] + e[d + rt];
}

// Runs the per-byte radius blur over rows first .. last - 1 and columns first_x .. last_x - 1 of the
// frame: prepare(row, first_x, last_x) runs before each row, radius(q, x, b) is the radius of byte q
// (colour b of pixel x); pixels within `reach` of every edge skip the
// edge checks. The fourth bytes are kept.
template <class Row, class Radius>
void radius_rows(const uint8_t* src, const uint8_t* e, uint8_t* dst, int32_t w, int32_t h, int32_t first,
                 int32_t last, int32_t first_x, int32_t last_x, int32_t reach, Row prepare, Radius radius) {
    const int64_t pitch = int64_t{w} * 4;
    for (int32_t y = first; y < last; ++y) {
        const uint8_t* row = src + y * pitch;
        const uint8_t* erow = e + y * pitch;
        uint8_t* out = dst + y * pitch;
        prepare(row, first_x, last_x);
        const bool inner_row = y >= reach && y + reach < h;
        const int32_t in_lo = inner_row ? std::max(reach, first_x) : last_x;
        const int32_t in_hi = inner_row ? std::max(in_lo, std::min(w - reach, last_x)) : last_x;
        auto pixel = [&](int32_t x, auto inner) {
            const uint8_t* p = row + 4 * x;
            uint8_t* o = out + 4 * x;
            for (int b = 0; b < 3; ++b)
                o[b] = static_cast<uint8_t>(eighth_samples<decltype(inner)::value>(
                    erow + 4 * x + b, x, y, radius(p + b, x, b), w, h, pitch));
            o[3] = p[3];
        };
        for (int32_t x = first_x; x < in_lo; ++x) pixel(x, std::false_type{});
        for (int32_t x = in_lo; x < in_hi; ++x) pixel(x, std::true_type{});
        for (int32_t x = in_hi; x < last_x; ++x) pixel(x, std::false_type{});
    }
}

} // namespace

void pfx_luma_blur(FrameSlot* slot, int32_t channel, int32_t dark, int32_t level) {
    int32_t radius[768];
    pfx_level_ramp(radius, 768, 767, dark, level, 0);
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    if (pixel_form() != FORM_SCALAR) {
        FrameSlot* scratch = pfx_scratch_slot(channel);
        if (!scratch) return;
        const uint32_t* e = reinterpret_cast<const uint32_t*>(eighths_of(*slot, pfx_frame_pixels()));
        const int32_t reach = *std::max_element(radius, radius + 766);
        for (int32_t y = 0; y < h; ++y) {
            const uint32_t* row = *slot + int64_t{y} * w;
            uint32_t* out = *scratch + int64_t{y} * w;
            const uint32_t* erow = e + int64_t{y} * w;
            auto pixel = [&](int32_t x, auto inner) {
                constexpr bool in = decltype(inner)::value;
                const uint32_t c = row[x];
                const int32_t r = radius[pfx_sum3(c)];
                const int64_t l = in || x >= r ? r : 0, rt = in || x + r < w ? r : 0;
                const int64_t u = in || y >= r ? r * int64_t{w} : 0, d = in || y + r < h ? r * int64_t{w} : 0;
                const uint32_t* q = erow + x;
                const uint32_t sum =
                    q[-l] + q[rt] + q[-u] + q[-u - l] + q[-u + rt] + q[d] + q[d - l] + q[d + rt];
                out[x] = (sum & ~FOURTH_BYTE) | (c & FOURTH_BYTE);
            };
            const bool inner_row = y >= reach && y + reach < h;
            const int32_t in_lo = inner_row ? std::min(reach, w) : w;
            const int32_t in_hi = inner_row ? std::max(in_lo, w - reach) : w;
            for (int32_t x = 0; x < in_lo; ++x) pixel(x, std::false_type{});
            for (int32_t x = in_lo; x < in_hi; ++x) pixel(x, std::true_type{});
            for (int32_t x = in_hi; x < w; ++x) pixel(x, std::false_type{});
        }
        pfx_exchange(slot, scratch);
        return;
    }
    const RowBytes rows(w);
    pfx_scratch_rows(slot, channel, [&](const uint32_t* src, uint32_t* out, int32_t y) {
        const uint32_t* row = src + int64_t{y} * w;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t* p = row + x;
            const uint32_t c = *p;
            const int32_t r = radius[pfx_sum3(c)];
            const int64_t l = x >= r ? r : 0, rt = x + r < w ? r : 0;
            const int64_t u = y >= r ? rows.of[r] / 4 : 0, d = y + r < h ? rows.of[r] / 4 : 0;
            // Left, right, up, up-left, up-right, down, down-left and down-right, all bytes at once.
            const uint32_t sum = eighth(p[-l]) + eighth(p[rt]) + eighth(p[-u]) + eighth(p[-u - l]) +
                                 eighth(p[-u + rt]) + eighth(p[d]) + eighth(p[d - l]) + eighth(p[d + rt]);
            out[x] = (sum & ~FOURTH_BYTE) | (c & FOURTH_BYTE);
        }
    });
}

void pfx_luma_blur_rgb(FrameSlot* slot, int32_t channel, int32_t dark, int32_t level) {
    int32_t radius[256];
    pfx_level_ramp(radius, 256, 255, dark, level, 0);
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    if (pixel_form() != FORM_SCALAR) {
        FrameSlot* scratch = pfx_scratch_slot(channel);
        if (!scratch) return;
        const uint8_t* src = reinterpret_cast<const uint8_t*>(*slot);
        const uint8_t* e = eighths_of(*slot, pfx_frame_pixels());
        const int32_t reach = *std::max_element(radius, radius + 256);
        radius_rows(
            src, e, reinterpret_cast<uint8_t*>(*scratch), w, h, 0, h, 0, w, reach,
            [](const uint8_t*, int32_t, int32_t) {},
            [&radius](const uint8_t* q, int32_t, int) { return radius[*q]; });
        pfx_exchange(slot, scratch);
        return;
    }
    const RowBytes rows(w);
    pfx_scratch_rows(slot, channel, [&](const uint32_t* src, uint32_t* out_row, int32_t y) {
        const uint8_t* row = reinterpret_cast<const uint8_t*>(src + int64_t{y} * w);
        uint8_t* out = reinterpret_cast<uint8_t*>(out_row);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = row + 4 * x;
            uint8_t* o = out + 4 * x;
            for (int b = 0; b < 3; ++b)
                o[b] = static_cast<uint8_t>(byte_samples(p + b, x, y, radius[p[b]], w, h, rows));
            o[3] = p[3];
        }
    });
}

void pfx_emboss_blur(FrameSlot* slot, int32_t channel, int32_t level) {
    FrameSlot* scratch = pfx_scratch_slot(channel);
    const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    if (!scratch || w < 3 || h < 3) return;
    level = std::clamp(level, 0, 255);
    // Half radii over the gradients -255..255, at index gradient + 255.
    int32_t half[511];
    for (int32_t g = -255; g <= 255; ++g)
        half[g + 255] = (g >= 0 ? level * g / 255 : level * (-g - 1) / 255) / 2;
    const RowBytes rows(w);
    const int64_t pitch = int64_t{w} * 4;
    // The outer ring is not computed: it keeps the source pixels.
    std::memcpy(*scratch, *slot, static_cast<size_t>(pitch));
    std::memcpy(*scratch + int64_t{h - 1} * w, *slot + int64_t{h - 1} * w, static_cast<size_t>(pitch));
    if (pixel_form() != FORM_SCALAR) {
        const uint8_t* src = reinterpret_cast<const uint8_t*>(*slot);
        uint8_t* dst = reinterpret_cast<uint8_t*>(*scratch);
        for (int32_t y = 1; y < h - 1; ++y) {
            std::memcpy(dst + y * pitch, src + y * pitch, 4);
            std::memcpy(dst + y * pitch + pitch - 4, src + y * pitch + pitch - 4, 4);
        }
        const uint8_t* e = eighths_of(*slot, pfx_frame_pixels());
        // Each row's radii first, sixteen bytes at a time; the bytes left over at the row's end and the
        // fourth bytes take the table.
        std::vector<uint8_t> radii(static_cast<size_t>(pitch));
        const __m128i z = _mm_setzero_si128(), lv = _mm_set1_epi16(static_cast<int16_t>(level));
        auto halves = [&](__m128i a, __m128i b) {
            // level x |g| / 255 / 2 of the gradients g = a - b in words, |g| taken as -g - 1 below 0
            __m128i g = _mm_sub_epi16(a, b);
            g = _mm_xor_si128(g, _mm_srai_epi16(g, 15));
            const __m128i q =
                _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(g, lv), _mm_set1_epi16(-32639)), 7);
            return _mm_srli_epi16(q, 1);
        };
        radius_rows(
            src, e, dst, w, h, 1, h - 1, 1, w - 1, 2 * half[510],
            [&](const uint8_t* row, int32_t first, int32_t last) {
                int64_t i = int64_t{first} * 4;
                for (; i + 16 <= int64_t{last} * 4; i += 16) {
                    const uint8_t* q = row + i;
                    auto at = [q](int64_t o) {
                        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + o));
                    };
                    const __m128i l = at(-4), r = at(4), u = at(-pitch), d = at(pitch);
                    const __m128i lo =
                        _mm_add_epi16(halves(_mm_unpacklo_epi8(l, z), _mm_unpacklo_epi8(r, z)),
                                      halves(_mm_unpacklo_epi8(u, z), _mm_unpacklo_epi8(d, z)));
                    const __m128i hi =
                        _mm_add_epi16(halves(_mm_unpackhi_epi8(l, z), _mm_unpackhi_epi8(r, z)),
                                      halves(_mm_unpackhi_epi8(u, z), _mm_unpackhi_epi8(d, z)));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(radii.data() + i), _mm_packus_epi16(lo, hi));
                }
                for (; i < int64_t{last} * 4; ++i) {
                    const uint8_t* q = row + i;
                    radii[static_cast<size_t>(i)] =
                        static_cast<uint8_t>(half[q[-4] - q[4] + 255] + half[q[-pitch] - q[pitch] + 255]);
                }
            },
            [&radii](const uint8_t*, int32_t x, int b) { return radii[static_cast<size_t>(4 * x + b)]; });
        pfx_exchange(slot, scratch);
        return;
    }
    for (int32_t y = 1; y < h - 1; ++y) {
        const uint8_t* row = reinterpret_cast<const uint8_t*>(*slot + int64_t{y} * w);
        uint8_t* out = reinterpret_cast<uint8_t*>(*scratch + int64_t{y} * w);
        std::memcpy(out, row, 4);
        std::memcpy(out + pitch - 4, row + pitch - 4, 4);
        for (int32_t x = 1; x < w - 1; ++x) {
            const uint8_t* p = row + 4 * x;
            uint8_t* o = out + 4 * x;
            for (int b = 0; b < 3; ++b) {
                const uint8_t* q = p + b;
                const int32_t r = half[q[-4] - q[4] + 255] + half[q[-pitch] - q[pitch] + 255];
                o[b] = static_cast<uint8_t>(byte_samples(q, x, y, r, w, h, rows));
            }
            o[3] = p[3];
        }
    }
    pfx_exchange(slot, scratch);
}

} // namespace tv
