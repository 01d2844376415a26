#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "pfx_fixture.h"
#include "posteffects/pfx_effects.h"
#include "posteffects/pfx_keywords.h"

namespace tv::test {
namespace {

using Rng = std::mt19937;

int32_t between(Rng& rng, int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
}

// A value of any kind a line may carry: switch words, numbers in and past every range, the keyword's
// own words, and words nothing knows.
std::string random_value(Rng& rng, const PfxKeyword& k) {
    static const char* const SWITCHES[] = {"", "on", "off", "0", "1", "x"};
    switch (between(rng, 0, 4)) {
    case 0: return SWITCHES[between(rng, 0, 5)];
    case 1:
    case 2: return std::to_string(between(rng, -600, 1200));
    default: {
        if (!k.words) return std::to_string(between(rng, -5, 70));
        int32_t n = 0;
        while (k.words[n]) ++n;
        return k.words[between(rng, 0, n - 1)];
    }
    }
}

std::string random_line(Rng& rng) {
    const PfxKeyword& k = PFX_KEYWORDS[between(rng, 0, PFX_KEYWORD_COUNT - 1)];
    std::string line = k.keyword;
    if (between(rng, 0, 9) == 0)
        for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (k.form == PF_GEN) {
        static const char* const WORDS[] = {"rand", "sin", "freq", "hold", "delay", "spin"};
        return line + "," + std::to_string(between(rng, 0, 5)) + "," + WORDS[between(rng, 0, 5)] + "," +
               std::to_string(between(rng, -20, 200));
    }
    if (k.form == PF_PIPELINE)
        return line + "," + PFX_EFFECTS[between(rng, 0, PFX_EFFECT_COUNT - 1)].id + "," +
               std::to_string(between(rng, -50, 400)) + " ," + std::to_string(between(rng, -50, 400));
    if (k.form == PF_INIT && between(rng, 0, 3) != 0) return "nega"; // keep most records busy
    return line + "," + random_value(rng, k) + ", " + random_value(rng, k) + "," + random_value(rng, k);
}

// Records made by random lines, written, and read back into a record full of garbage on another
// channel: every field the writer writes comes back. The angle generator's axis is written only with a
// generator selected, the chained channel only with the chain on, and the LENS/TWIRL levels only for
// the variant that is on.
void round_trips(int32_t width, int32_t height, uint32_t seed) {
    PFX_FONT_COUNT = 4;
    PFX_OFFSET_COUNT = 3;
    Rng rng(seed);
    for (int record = 0; record < 120; ++record) {
        PfxSettings made;
        pfx_settings_defaults(&made);
        std::vector<std::string> made_by;
        for (int i = 0; i < 60; ++i) {
            made_by.push_back(random_line(rng));
            pfx_parse_line(&made, 0, made_by.back());
        }
        const int32_t lens = PFX_LENS_LEVEL, twirl = PFX_TWIRL_LEVEL;
        std::vector<std::string> lines = PfxTest::serialize(made);

        PfxSettings back;
        std::memset(&back, 0xA5, sizeof back);
        PFX_LENS_LEVEL = PFX_TWIRL_LEVEL = 7777;
        PfxTest::parse(&back, lines, 3);

        PfxSettings want = made;
        if (!made.plane3d_angle_gen) want.plane3d_angle_control = 2;
        if (!made.plusfx) want.plusfx_pos = 0;
        std::string context;
        for (const std::string& l : made_by) context += l + "\n";
        ASSERT_TRUE(PfxTest::same(back, want))
            << width << "x" << height << differing_bytes(back, want) << ", made by:\n"
            << context;
        if (made.lens_twirl && made.twirl_mode == 0) EXPECT_EQ(PFX_LENS_LEVEL, lens);
        if (made.lens_twirl && made.twirl_mode != 0) EXPECT_EQ(PFX_TWIRL_LEVEL, twirl);
        EXPECT_EQ(PfxTest::serialize(back), lines);
        // Every written line is one of the language, with its words and numbers where numbers are
        // read: the script's "posteffect" event says nothing about it.
        for (const std::string& l : lines) {
            PfxSettings again = back;
            LineFault fault{};
            EXPECT_TRUE(pfx_parse_line(&again, 3, l, &fault)) << l;
            EXPECT_EQ(fault.kind, LINE_FAULT_NONE) << l;
        }
        PFX_LENS_LEVEL = lens;
        PFX_TWIRL_LEVEL = twirl;
    }
}

TEST_F(PfxTest, WrittenSettingsReadBackAt640x480) {
    start(640, 480);
    round_trips(640, 480, 20);
}

TEST_F(PfxTest, WrittenSettingsReadBackAt1280x720) {
    start(1280, 720);
    round_trips(1280, 720, 7);
}

} // namespace
} // namespace tv::test
