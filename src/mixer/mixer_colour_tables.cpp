// The colour stage's fixed tables, drawn as straight pieces between their anchor points.
#include <array>
#include <cstddef>
#include <cstdint>

#include "mixer/mixer_colour.h"

namespace tv {

namespace {
struct Anchor {
    int32_t at;
    uint8_t v[3];
};

// Linear pieces between consecutive anchors of n channels; the first anchor is at 0 and the last
// one at 255 (the ring closes at 256 onto the first).
template <int N, std::size_t A>
constexpr std::array<std::array<uint8_t, N>, 256> pieces(const Anchor (&a)[A]) {
    std::array<std::array<uint8_t, N>, 256> out{};
    for (std::size_t k = 0; k + 1 < A; ++k)
        for (int32_t i = a[k].at; i <= a[k + 1].at; ++i)
            for (int c = 0; c < N; ++c) {
                const int32_t span = a[k + 1].at - a[k].at;
                const int32_t d = a[k + 1].v[c] - a[k].v[c];
                out[i][c] = static_cast<uint8_t>(a[k].v[c] + (span ? d * (i - a[k].at) / span : 0));
            }
    return out;
}

constexpr Anchor HUES[] = {
    {0, {255, 0, 0}},     {16, {255, 93, 0}},   {32, {255, 211, 0}},  {41, {255, 255, 0}},
    {42, {251, 255, 0}},  {64, {118, 255, 0}},  {84, {1, 255, 0}},    {85, {0, 255, 1}},
    {128, {0, 255, 247}}, {130, {0, 255, 254}}, {131, {0, 253, 255}}, {160, {0, 60, 255}},
    {171, {0, 1, 255}},   {172, {2, 0, 255}},   {208, {215, 0, 255}}, {217, {253, 0, 255}},
    {218, {255, 0, 254}}, {240, {255, 0, 101}}, {255, {255, 0, 4}},
};
constexpr Anchor UP[] = {{0, {0}},     {16, {23}},   {32, {46}},   {64, {98}},   {96, {157}}, {128, {206}},
                         {160, {236}}, {192, {249}}, {224, {254}}, {241, {255}}, {255, {255}}};
constexpr Anchor DOWN[] = {{0, {0}},    {52, {0}},    {64, {2}},    {96, {16}},   {128, {45}},
                           {160, {93}}, {192, {153}}, {224, {212}}, {240, {237}}, {255, {255}}};

// One channel of a table of anchors.
template <std::size_t A> constexpr std::array<uint8_t, 256> curve(const Anchor (&a)[A]) {
    std::array<uint8_t, 256> out{};
    const auto t = pieces<1>(a);
    for (int i = 0; i < 256; ++i) out[i] = t[i][0];
    return out;
}
} // namespace

const std::array<std::array<uint8_t, 3>, 256> HUE_WHEEL = pieces<3>(HUES);
const std::array<uint8_t, 256> BRIGHTNESS_CURVE_UP = curve(UP);
const std::array<uint8_t, 256> BRIGHTNESS_CURVE_DOWN = curve(DOWN);

} // namespace tv
