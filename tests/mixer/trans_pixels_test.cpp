#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/slot_guard.h"
#include "gfx/picture_ops.h"
#include "gfx/test_frame.h"
#include "mixer/mixer_fixture.h"
#include "mixer/trans_key.h"
#include "mixer/trans_table.h"

namespace tv::test {
namespace {

// B lives in a frame of its own; A is MIX_FRAME, the frame that holds fader 1's result.
std::vector<uint32_t> B_FRAME;
uint32_t* B_PIXELS = nullptr; // B_FRAME, or a guard-banded frame of a test
uint32_t* get_a() {
    return MIX_FRAME;
}
uint32_t* get_b() {
    return B_PIXELS;
}

class TransPixels : public MixerTest {
  protected:
    void SetUp() override {
        MixerTest::SetUp();
        B_FRAME.assign(static_cast<size_t>(frame_pixels() + FRAME_WIDTH), 0);
        B_PIXELS = B_FRAME.data();
        FADERS.getter_a = get_a;
        FADERS.getter_b = get_b;
    }
    void TearDown() override {
        fader_release();
        MixerTest::TearDown();
    }

    static uint32_t grey(int v) { return static_cast<uint32_t>(v) * 0x010101u; }

    // Renders the named transition once with the fader-1 context.
    static void render(const char* name, int32_t v, const char* param = nullptr) {
        const int32_t row = trans_find(name);
        ASSERT_GE(row, 0) << name;
        TransCtx ctx{};
        TRANSITIONS[row].handler(TRANSCMD_ACTIVATE, &ctx);
        if (param) std::strcpy(ctx.param, param);
        ctx.value = v;
        ctx.ramp_slot = 1;
        TRANSITIONS[row].handler(TRANSCMD_RENDER, &ctx);
    }

    // One loaded map of the frame size whose byte at pixel i is f(i).
    template <class F> static void one_map(F f) {
        FaderMap& m = FADERS.maps[0];
        gfx_pic_alloc8(&m.map, FRAME_WIDTH, FRAME_HEIGHT);
        for (int64_t i = 0; i < frame_pixels(); ++i) m.map.pixels[i] = static_cast<uint8_t>(f(i));
        FADERS.map_count = 1;
    }
};

TEST_F(TransPixels, BlendsGivePerByteGoldenValues) {
    struct Case {
        const char* name;
        int32_t v;
        uint32_t a, b, expected;
    } cases[] = {
        {"cross", 128, 0x00000000u, 0x00FF80FEu, 0x007F407Fu},
        {"cross", 64, 0x00402010u, 0x00C0A080u, cross_pixel(0x00402010u, 0x00C0A080u, 64)},
        {"add", 127, grey(200), grey(200), grey(111)},
        {"add", 64, grey(10), grey(100), grey(60)},
        {"addsatur", 128, grey(200), grey(200), grey(255)},
        {"addsatur", 64, grey(10), grey(100), grey(60)},
        {"dif", 64, grey(50), grey(200), grey(49)},
        {"colorize", 64, grey(200), grey(100), grey(139)},
        {"alfa", 128, 0x00000000u, 0xFFFEFEFEu, grey(126)},
        {"alfa", 200, grey(50), 0x00FEFEFEu, grey(50)},
    };
    for (const Case& c : cases) {
        fill(MIX_FRAME, c.a);
        fill(B_FRAME.data(), c.b);
        render(c.name, c.v);
        EXPECT_EQ(MIX_FRAME[7] & 0xFFFFFFu, c.expected & 0xFFFFFFu)
            << c.name << " at " << c.v << std::hex << " got " << MIX_FRAME[7];
    }
}

TEST_F(TransPixels, LumaKeyRampsFollowTheKeyLevel) {
    // Luma mode, key level 0, v = 128: weight 255 x brightness / 256.
    fill(MIX_FRAME, 0);
    fill(B_FRAME.data(), grey(128));
    render("lumakey", 128);
    EXPECT_EQ(MIX_FRAME[3] & 0xFF, uint32_t((128 * (255 * 128 / 256)) >> 8));
    // Key level 127: nothing up to p = 127, full from p = 129.
    MIXER.fader_key_level[0] = 127;
    for (int v : {127, 129}) {
        fill(MIX_FRAME, 0);
        fill(B_FRAME.data(), grey(v));
        render("lumakey", 128);
        EXPECT_EQ(MIX_FRAME[3] & 0xFF, v == 127 ? 0u : 129u * 255 / 256) << v;
    }
    // Channel mode, key level 0, v = 128: level 127 x B.c / 256 of the blend table.
    MIXER.fader_key_level[0] = 0;
    fill(MIX_FRAME, 0);
    fill(B_FRAME.data(), grey(200));
    render("lumakey", 128, "rgb");
    const int32_t l = 127 * 200 / 256;
    EXPECT_EQ(MIX_FRAME[3] & 0xFF, uint32_t(200 * l / 127));
    // Lumashade darkens A by B's brightness.
    fill(MIX_FRAME, grey(254));
    fill(B_FRAME.data(), grey(255));
    render("lumashade", 128);
    EXPECT_EQ(MIX_FRAME[3] & 0xFF, uint32_t(254 * (127 - 126) / 127));
}

TEST_F(TransPixels, LumacutCopiesOnlyPastTheThreshold) {
    fill(MIX_FRAME, grey(1));
    fill(B_FRAME.data(), grey(254)); // sum 762
    B_FRAME[10] = 0x00FFFFFF;        // sum 765
    render("lumacut", 1);
    EXPECT_EQ(MIX_FRAME[9], grey(1));
    EXPECT_EQ(MIX_FRAME[10], 0x00FFFFFFu);
    // The inverse cuts the dark pixels: sums below 3 v.
    fill(MIX_FRAME, grey(100));
    fill(B_FRAME.data(), grey(60));
    B_FRAME[4] = grey(40);
    render("lumacutinv", 45);
    EXPECT_EQ(MIX_FRAME[4], grey(40));
    EXPECT_EQ(MIX_FRAME[5], grey(100));
    // With the border, A's inner pixels next to a cut pixel take the border colour.
    MIXER.fader[0].outline = 1;
    MIXER.outline_now[0][0] = 0x11;
    MIXER.outline_now[0][1] = 0x22;
    MIXER.outline_now[0][2] = 0x33;
    fill(MIX_FRAME, 0);
    fill(B_FRAME.data(), 0);
    const int64_t c = 5 * FRAME_WIDTH + 5;
    B_FRAME[c] = 0x00FFFFFF;
    render("lumacut", 10);
    EXPECT_EQ(MIX_FRAME[c], 0x00FFFFFFu);
    EXPECT_EQ(MIX_FRAME[c + 1], 0x112233u);
    EXPECT_EQ(MIX_FRAME[c - FRAME_WIDTH], 0x112233u);
    EXPECT_EQ(MIX_FRAME[c + 2], 0u);
}

TEST_F(TransPixels, ColorkeyPicksColoursOut) {
    fill(MIX_FRAME, grey(7));
    fill(B_FRAME.data(), 0x00102030);
    B_FRAME[1] = 0x00FF0000;
    render("colorkey", 0);
    EXPECT_EQ(MIX_FRAME[0], 0x00102030u); // an empty table shows B exactly
    EXPECT_EQ(MIX_FRAME[1], 0x00FF0000u);

    TransCtx ctx{};
    MixerInput key{INPUT_KEY_DOWN, 'X', 1, &ENGINE_POINTER};
    ctx.event = &key;
    trans_colorkey(TRANSCMD_KEY, &ctx); // pick mode on
    INPUT_SETS.x[1] = 0;
    INPUT_SETS.y[1] = 0;
    INPUT_SETS.button[1] = 1;
    mixer_select_context(1);
    key = MixerInput{INPUT_POINTER, 0, 0, &ENGINE_POINTER};
    trans_colorkey(TRANSCMD_KEY, &ctx);
    fill(MIX_FRAME, grey(7));
    render("colorkey", 0);
    EXPECT_EQ(MIX_FRAME[0], grey(7)); // the picked colour shows A
    EXPECT_EQ(MIX_FRAME[1], 0x00FF0000u);

    // A pick outside the frame marks nothing and is cleared.
    ENGINE_POINTER.x = FRAME_WIDTH + 5;
    trans_colorkey(TRANSCMD_KEY, &ctx);
    fill(MIX_FRAME, grey(7));
    render("colorkey", 0);
    EXPECT_EQ(MIX_FRAME[1], 0x00FF0000u);
    key = MixerInput{INPUT_KEY_DOWN, 'C', 1, &ENGINE_POINTER};
    trans_colorkey(TRANSCMD_KEY, &ctx); // clear
    render("colorkey", 0);
    EXPECT_EQ(MIX_FRAME[0], 0x00102030u);
}

TEST_F(TransPixels, MapWindowAndWeights) {
    one_map([](int64_t i) { return i % 256; });
    fill(MIX_FRAME, grey(1));
    fill(B_FRAME.data(), grey(2));
    render("map", 254);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(MIX_FRAME[i], grey(i % 256 == 0 ? 1 : 2)) << i;
    // The window grows from 255 + angle downwards.
    MIXER.fader[0].angle_byte = 10;
    fill(MIX_FRAME, grey(1));
    render("map", 3);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(MIX_FRAME[i], grey(i >= 6 && i <= 9 ? 2 : 1)) << i;
    MIXER.fader[0].angle_byte = 0;

    // Tent weights before the position moves them: v = 128 keeps them.
    fill(MIX_FRAME, 0);
    fill(B_FRAME.data(), grey(255));
    render("mapalfarot", 128);
    const uint8_t* q = FADERS.map_weights[1];
    EXPECT_EQ(q[0], 0);
    EXPECT_EQ(q[127], 254);
    EXPECT_EQ(q[128], 254);
    EXPECT_EQ(MIX_FRAME[127] & 0xFF, uint32_t((255 * 254) >> 8));
    render("mapalfa", 128);
    EXPECT_EQ(q[200], 200);
    render("mapalfa", 64);
    EXPECT_EQ(q[200], 200 + 128 - 255);
}

TEST_F(TransPixels, MapIndexBeyondTheMapsShowsMapA) {
    one_map([](int64_t) { return 0; });
    MIXER.fader_map = 200;
    fill(MIX_FRAME, grey(1));
    fill(B_FRAME.data(), grey(2));
    render("map", 254);
    EXPECT_TRUE(all(MIX_FRAME, grey(1)));
    // Without any map the map transitions leave A.
    gfx_pic_free(&FADERS.maps[0].map);
    FADERS.map_count = 0;
    for (const char* name : {"map", "mapalfa", "mapalfarot"}) {
        render(name, 128);
        EXPECT_TRUE(all(MIX_FRAME, grey(1))) << name;
    }
}

TEST_F(TransPixels, ThirdMapRendersChannelTwoOnce) {
    MIXER.fader_map_3rd = 1;
    fill(MIX_FRAME, grey(1));
    for (const char* name : {"map", "mapalfa", "mapalfarot"}) {
        std::memset(CHANNEL_DONE, 0, sizeof CHANNEL_DONE);
        FAKES[2].calls.clear();
        render(name, 128);
        render(name, 100);
        EXPECT_EQ(renders(2), 1) << name;
        EXPECT_TRUE(all(CHANNEL_FRAME[2], colour(2))) << name;
    }
}

TEST_F(TransPixels, SweepOfEveryTransitionStaysInsideTheFrames) {
    one_map([](int64_t i) { return (i * 7) % 256; });
    MIXER.fader[0].outline = 1;
    // A and B in guard-banded frames (their spare rows inside the bands).
    tv::TestFrame a(FRAME_WIDTH, FRAME_HEIGHT, grey(1));
    tv::TestFrame b(FRAME_WIDTH, FRAME_HEIGHT, 0);
    SlotGuard<FrameSlot> a_slot(MIX_FRAME, a.pixels);
    SlotGuard<uint32_t*> b_slot(B_PIXELS, b.pixels);
    for (int i = 0; i < 64; ++i) b.pixels[i * 97 % frame_pixels()] = 0x00FFFFFF;
    for (int map : {0, 200}) {
        MIXER.fader_map = map;
        for (int t = 0; t < TRANSITION_COUNT; ++t)
            for (int32_t v = 0; v < 256; v += 17) {
                render(TRANSITIONS[t].name, v);
                ASSERT_TRUE(a.guards_intact()) << TRANSITIONS[t].name << " at " << v;
                ASSERT_TRUE(b.guards_intact()) << TRANSITIONS[t].name << " at " << v;
            }
    }
    EXPECT_GT(a.count_not(grey(1)), 0); // the sweep drew
}

} // namespace
} // namespace tv::test
