// The colour and tone effects through the channel chain, driven by command lines, on flat, ramp and
// two-colour frames whose answers are plain.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "pfx_effect_fixture.h"
#include "posteffects/pfx_fx_colour.h"
#include "posteffects/pfx_tables.h"

namespace tv::test {
namespace {

using Picture = std::function<uint32_t(int32_t x, int32_t y, int32_t w, int32_t h)>;
using Want = std::function<uint32_t(uint32_t p, int32_t x, int32_t y, int32_t w, int32_t h)>;
using Set = std::function<void(PfxSettings&)>;

int32_t b_of(uint32_t p) {
    return int32_t(p & 255);
}
int32_t g_of(uint32_t p) {
    return int32_t((p >> 8) & 255);
}
int32_t r_of(uint32_t p) {
    return int32_t((p >> 16) & 255);
}
uint32_t bgr(int32_t b, int32_t g, int32_t r, uint32_t fourth = 0) {
    return fourth << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Blue and green ramps across and down, red along the diagonal, and a fourth byte the colour effects
// must keep.
const Picture RAMP = [](int32_t x, int32_t y, int32_t w, int32_t h) {
    return bgr(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) & 255, 0x5A);
};
// Dark on the left half, bright on the right.
const Picture TWO = [](int32_t x, int32_t, int32_t w, int32_t) {
    return x < w / 2 ? bgr(10, 20, 30) : bgr(200, 220, 240);
};
// Greys 0..255 across.
const Picture GREYS = [](int32_t x, int32_t, int32_t w, int32_t) {
    const int32_t v = x * 255 / (w - 1);
    return bgr(v, v, v);
};

uint32_t per_byte3(uint32_t p, const std::function<int32_t(int32_t)>& f) {
    return (p & 0xFF000000u) | bgr(f(b_of(p)), f(g_of(p)), f(r_of(p)));
}

struct ColourCase {
    const char* label;
    std::vector<std::string> lines;
    Set set;
    Picture picture;
    Want want;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.label;
}

const ColourCase CASES[] = {
    {"gray",
     {"gray,on"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) {
         const uint32_t y = uint32_t(((28 * b_of(p) + 151 * g_of(p)) >> 8) + ((76 * r_of(p)) >> 8));
         return y * 0x01010101u;
     }},
    {"nega", {"nega,on"}, {}, RAMP, [](uint32_t p, int, int, int, int) { return p ^ 0x00FFFFFFu; }},
    {"posterize 1",
     {"posterize,on", "posterize_level,1"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) { return p; }},
    {"posterize 255",
     {"posterize,255"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) { return per_byte3(p, [](int v) { return v == 255 ? 255 : 0; }); }},
    {"posterize 64",
     {"posterize,64"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) { return per_byte3(p, [](int v) { return v / 64 * 64; }); }},
    {"dither 128 is a threshold at grey 128",
     {"dither,on"},
     [](PfxSettings& s) { s.dither_level = 128; },
     RAMP,
     [](uint32_t p, int, int, int, int) { return (b_of(p) + g_of(p) + r_of(p)) / 3 > 128 ? 0xFFFFFFu : 0u; }},
    // Level 0 keeps the 4 x 4 matrix, read at 4 (x mod 4) + (y mod 4).
    {"dither bayer on grey 128",
     {"dither,on", "dither_level,0", "dither_type,0", "high_color,10,20,30", "low_color,40,50,60"},
     {},
     [](int, int, int, int) { return bgr(128, 128, 128); },
     [](uint32_t, int x, int y, int, int) {
         return DITHER_BAYER4[4 * (x % 4) + y % 4] < 128 ? bgr(30, 20, 10) : bgr(60, 50, 40);
     }},
    {"hue 0", {"hue,on", "hue_level,0"}, {}, RAMP, [](uint32_t p, int, int, int, int) { return p; }},
    {"hue 128",
     {"hue,128"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) { return bgr(r_of(p), b_of(p), g_of(p), 0x5A); }},
    {"hue 256",
     {"hue,256"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) { return bgr(g_of(p), r_of(p), b_of(p), 0x5A); }},
    {"gamma 128",
     {"gamma,128"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) {
         return per_byte3(p, [](int v) { return int(std::trunc(v * 0.00392156862745098 * 255.0)); });
     }},
    {"gamma 0",
     {"gamma,on", "gamma_level,0"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) { return per_byte3(p, [](int v) { return v == 255 ? 255 : 0; }); }},
    {"threshold luma",
     {"trashhold,on"},
     {},
     TWO,
     [](uint32_t p, int, int, int, int) { return b_of(p) == 10 ? 0u : 0xFFFFFFu; }},
    {"threshold in colours",
     {"trashhold,on", "high_color,1,2,3", "low_color,4,5,6"},
     {},
     TWO,
     [](uint32_t p, int, int, int, int) { return b_of(p) == 10 ? bgr(6, 5, 4) : bgr(3, 2, 1); }},
    {"levels red 0",
     {"red_off"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) {
         return uint32_t((((p >> 24) * 255) >> 8) << 24) | bgr(b_of(p) * 255 >> 8, g_of(p) * 255 >> 8, 0);
     }},
    {"levels at 255 do not run",
     {"rgb_level,255"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) { return p; }},
    {"saturation 64 does not run",
     {"saturation,64"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) { return p; }},
    {"modulo keeps black",
     {"modulo,on"},
     {},
     [](int, int, int, int) { return 0u; },
     [](uint32_t, int, int, int, int) { return 0u; }},
    {"anaglyph 0 is black",
     {"anaglyph,on", "anaglyph_level,0"},
     {},
     RAMP,
     [](uint32_t, int, int, int, int) { return 0u; }},
    // Each row's last pixel fills the row; from the right, its first pixel.
    {"copper left 255",
     {"copper,255,left"},
     {},
     RAMP,
     [](uint32_t p, int x, int y, int w, int h) { return RAMP(w - 1, y, w, h); }},
    {"copper right 255",
     {"copper,255,right"},
     {},
     RAMP,
     [](uint32_t p, int x, int y, int w, int h) { return x == 0 ? p : RAMP(0, y, w, h); }},
    {"copper top 255",
     {"copper,255,top"},
     {},
     RAMP,
     [](uint32_t p, int x, int y, int w, int h) { return RAMP(x, h - 1, w, h); }},
    {"copper bottom 255",
     {"copper,255,bottom"},
     {},
     RAMP,
     [](uint32_t p, int x, int y, int w, int h) { return y == 0 ? p : RAMP(x, 0, w, h); }},
    {"copper all draws nothing",
     {"copper,255,all"},
     {},
     RAMP,
     [](uint32_t p, int, int, int, int) { return p; }},
};

class PfxColourEffects : public PfxEffectTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(PfxColourEffects, EveryPixelAsExpected) {
    const ColourCase& c = GetParam();
    for (auto [width, height] : {std::pair{160, 120}, std::pair{176, 127}}) {
        start_effects(width, height);
        fill([&](int32_t x, int32_t y) { return c.picture(x, y, w, h); });
        lines(c.lines);
        if (c.set) c.set(records[C]);
        render();
        ASSERT_TRUE(slots_distinct());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(at(x, y), c.want(c.picture(x, y, w, h), x, y, w, h))
                    << w << "x" << h << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Colour, PfxColourEffects, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string n = info.param.label;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Without a cross-fade the picture shows plainly for delay + 1 renders and flashed for as many: at delay 0
// every second render flashes.
TEST_F(PfxEffectTest, StroboFlashesForHalfItsPeriod) {
    for (int delay : {0, 2}) {
        start_effects(160, 120);
        lines({"strobo,on", "strobo_delay," + std::to_string(delay)});
        std::string seen;
        for (int r = 0; r < 4 * (delay + 1); ++r) {
            fill([](int32_t, int32_t) { return bgr(10, 10, 10); });
            render();
            seen += at(5, 5) == bgr(10, 10, 10) ? '.' : '*';
        }
        EXPECT_EQ(seen, delay == 0 ? "*.*." : "..***...***.") << delay;
    }
}

// With the cross-fade the step climbs to n = 2 x delay + 2 and back down; the step is a byte, so at delay
// 127 (n = 256) it never reaches n and starts again from 0.
TEST_F(PfxEffectTest, StroboFadeTurnsAtItsPeriod) {
    start_effects(160, 120);
    lines({"strobo,on", "strobo_delay,1", "strobo_xfd,on"});
    std::vector<int> steps;
    for (int r = 0; r < 10; ++r) {
        render();
        steps.push_back(records[C].strobo_fade_step);
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 0, 1, 2}));
    // Off, the fade runs down to 0 and the effect stops.
    lines({"strobo,off"});
    for (int r = 0; r < 3; ++r) render();
    EXPECT_EQ(records[C].strobo_fade_step, 0);
    render();
    EXPECT_EQ(records[C].strobo_fade_step, 0);

    lines({"strobo,on", "strobo_delay,127"});
    records[C].strobo_fade_step = 250;
    std::vector<int> wrapped;
    for (int r = 0; r < 8; ++r) {
        render();
        wrapped.push_back(records[C].strobo_fade_step);
    }
    EXPECT_EQ(wrapped, (std::vector<int>{251, 252, 253, 254, 255, 0, 1, 2}));
}

// The gamma table against doubles: level 128 keeps the bytes but for the 24 that the constant just below
// 1/255 takes one lower; level 0 (an infinite exponent) leaves only 255; above 128 the bytes rise.
TEST(PfxGamma, TablesAgainstDoubles) {
    uint8_t t[256];
    pfx_gamma_table(128, t);
    std::vector<int> lower;
    for (int i = 0; i < 256; ++i) {
        ASSERT_GE(t[i], i - 1);
        ASSERT_LE(t[i], i);
        if (t[i] != i) lower.push_back(i);
    }
    EXPECT_EQ(lower, (std::vector<int>{33, 37,  41,  45,  49,  53,  57,  61,  66,  74,  82,  90,
                                       98, 106, 114, 122, 132, 148, 164, 180, 196, 212, 228, 244}));
    pfx_gamma_table(0, t);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], i == 255 ? 255 : 0) << i;
    for (int level : {64, 200, 255}) {
        pfx_gamma_table(level, t);
        const double f = level <= 128 ? (level - 128) / 128.0 + 1 : 2 * (level - 128) / 128.0 + 1;
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(t[i], int(std::trunc(std::pow(i * 0.00392156862745098, 1.0 / f) * 255.0))) << level;
        EXPECT_EQ(level < 128, t[100] < 100) << level;
    }
}

// The dither matrices: type 4 holds every value once, drawn afresh; the level pulls the entries towards
// 128; an unknown type has none.
TEST(PfxDither, MatricesAndTheirLevel) {
    uint8_t a[256], b[256];
    ASSERT_EQ(pfx_dither_matrix(4, 0, a), 16);
    ASSERT_EQ(pfx_dither_matrix(4, 0, b), 16);
    EXPECT_EQ(std::set<int>(a, a + 256).size(), 256u);
    EXPECT_FALSE(std::equal(a, a + 256, b));
    ASSERT_EQ(pfx_dither_matrix(2, 64, a), 8);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(a[i], 128 + (DITHER_DOT8[i] - 128) * 64 / 128) << i;
    ASSERT_EQ(pfx_dither_matrix(3, 128, a), 16);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(a[i], 128);
    EXPECT_EQ(pfx_dither_matrix(5, 0, a), 0);
}

// With a fade direction the effect is blended against the frame as it came: fading out at level 255 all
// but takes the effect away.
TEST_F(PfxEffectTest, ThresholdAndDitherFadeWithTheMorph) {
    for (const char* line : {"trashhold,on", "dither,on"}) {
        start_effects(160, 120);
        fill([](int32_t x, int32_t, int32_t = 0, int32_t = 0) { return bgr(x, x, x); });
        const std::vector<uint32_t> before = picture();
        lines({line});
        records[C].threshold_fade = records[C].dither_fade = 1;
        records[C].fade_level = 255;
        render();
        for (int64_t i = 0; i < pixels(); ++i)
            for (int b = 0; b < 3; ++b)
                ASSERT_NEAR(byte_of(slot[i], b), byte_of(before[i], b), 1) << line << " at " << i;
    }
}

} // namespace
} // namespace tv::test
