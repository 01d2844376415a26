// The frame memory effects through the channel chain, on frames numbered by their render: the gapper's
// held pictures, the merge and feedback blends in both directions, the difference from the last render,
// the screenshot and the fader map snap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_state.h"
#include "mixer/trans_key.h"
#include "pfx_effect_fixture.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_fx_memory.h"

namespace tv::test {
namespace {

uint32_t grey(int32_t v) {
    return uint32_t(v) * 0x010101u;
}

class PfxMemoryEffects : public PfxEffectTest {
  protected:
    void SetUp() override { start_effects(160, 120); }
    // One render of a flat frame of grey v; the grey the chain leaves at a pixel.
    int32_t render_grey(int32_t v) {
        fill([v](int32_t, int32_t) { return grey(v); });
        render();
        return byte_of(at(17, 9), 0);
    }
};

// N = 2 without the cross-fade: the first four renders show the live picture; from then on the picture
// changes every second render and lags two behind.
TEST_F(PfxMemoryEffects, GapperHoldsEachPairForItsFrames) {
    lines({"gapper,2", "gapper_xfd,off"});
    std::vector<int32_t> shown;
    for (int32_t r = 1; r <= 12; ++r) shown.push_back(render_grey(r));
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 4, 3, 3, 5, 5, 7, 7, 9, 9}));
}

// With the cross-fade each frame of the pair collects the mean of its half's frames.
TEST_F(PfxMemoryEffects, GapperCrossFadeKeepsTheMeans) {
    lines({"gapper,2", "gapper_xfd,on"});
    const int32_t frames[] = {40, 80, 100, 120, 10, 30};
    std::vector<int32_t> shown;
    for (int32_t v : frames) shown.push_back(render_grey(v));
    EXPECT_EQ(shown, (std::vector<int32_t>{40, 80, 100, 120, 110, 110}));
    EXPECT_EQ(byte_of(PFX_GAPPER[C][0][0], 0), 20);
}

// A frame count made smaller while GAPPER runs leaves the count beyond the new cycle: the cycle starts
// again, showing the live picture until the pair is filled anew.
TEST_F(PfxMemoryEffects, GapperRestartsWhenItsCycleShrinks) {
    lines({"gapper,4", "gapper_xfd,off"});
    for (int32_t r = 1; r <= 7; ++r) render_grey(r);
    EXPECT_EQ(records[C].gapper_count, 7);
    lines({"gapper_frames,2"});
    std::vector<int32_t> shown;
    for (int32_t r = 8; r <= 14; ++r) shown.push_back(render_grey(r));
    EXPECT_EQ(shown, (std::vector<int32_t>{8, 9, 10, 11, 10, 10, 12}));
    EXPECT_EQ(records[C].gapper_frames, 2);
}

// MERGE OUT at 255 up with "cross" gives back the picture MERGE IN kept at the start of the chain (to
// within the crossfade's 1/256).
TEST_F(PfxMemoryEffects, MergeOutAtFullGivesMergeInsPicture) {
    fill(coded);
    const std::vector<uint32_t> kept = picture();
    lines({"merge,255", "nega,on"});
    render();
    for (int64_t i = 0; i < pixels(); ++i)
        for (int b = 0; b < 3; ++b) ASSERT_NEAR(byte_of(slot[i], b), byte_of(kept[i], b), 1) << i;
}

// FEEDBACK OUT on the first render blends with a black store; FEEDBACK IN then keeps the result.
TEST_F(PfxMemoryEffects, FeedbackStartsFromBlack) {
    lines({"feedback,128"});
    EXPECT_EQ(render_grey(100), 50);
    EXPECT_EQ(render_grey(100), 75);
    EXPECT_EQ(byte_of(PFX_FEEDBACK[C][0], 0), 75);
}

// DIFFERENCE on a still picture: the first render compares with the black store, the next are black.
TEST_F(PfxMemoryEffects, DifferenceOfAStillPictureIsBlack) {
    lines({"difference,on"});
    EXPECT_EQ(render_grey(90), 90);
    EXPECT_EQ(render_grey(90), 0);
    EXPECT_EQ(render_grey(90), 0);
    lines({"difference,light"});
    EXPECT_EQ(render_grey(100), 110);
}

// A screenshot taken in this render shows at once, and keeps showing while it is held.
TEST_F(PfxMemoryEffects, AHeldScreenshotShows) {
    records[C].screenshot_take = 1;
    EXPECT_EQ(render_grey(33), 33);
    EXPECT_EQ(render_grey(44), 33);
    records[C].screenshot_present = 0;
    EXPECT_EQ(render_grey(55), 55);
}

// MERGE SWAP continues the chain on the kept picture; the kept slot takes the frame the chain had.
TEST_F(PfxMemoryEffects, MergeSwapExchangesTheKeptPicture) {
    std::fill(PFX_MERGE[C], PFX_MERGE[C] + pixels(), grey(7));
    lines({"merge_swap,on"});
    EXPECT_EQ(render_grey(60), 7);
    EXPECT_EQ(PFX_MERGE[C][0], grey(60));
    EXPECT_TRUE(slots_distinct());
}

using Blend = std::function<void(uint32_t* a, const uint32_t* b, int32_t v)>;

// The ten blend modes by number, each as the packed operation it stands for.
const std::pair<const char*, Blend> MODES[] = {
    {"cross", [](uint32_t* a, const uint32_t* b, int32_t v) { mmx_crossfade(a, b, v, -1); }},
    {"lumakey",
     [](uint32_t* a, const uint32_t* b, int32_t v) {
         fader_build_ramp(PfxEffectTest::C, 0);
         mmx_crossfade_keyed(PfxEffectTest::C, a, b, v, -1);
     }},
    {"lumashade",
     [](uint32_t* a, const uint32_t* b, int32_t v) {
         fader_build_ramp(PfxEffectTest::C, 0);
         trans_lumashade_luma(PfxEffectTest::C, a, b, v);
     }},
    {"colorize", [](uint32_t* a, const uint32_t* b, int32_t v) { mmx_multiply_fade(a, b, v); }},
    {"add", [](uint32_t* a, const uint32_t* b, int32_t v) { mmx_add_fade(a, b, v, -1); }},
    {"addsatur", [](uint32_t* a, const uint32_t* b, int32_t v) { mmx_addsat_fade(a, b, v, -1); }},
    {"dif", [](uint32_t* a, const uint32_t* b, int32_t v) { mmx_dif_fade(a, b, v); }},
    {"offset",
     [](uint32_t* a, const uint32_t* b, int32_t v) {
         std::vector<uint32_t> out(size_t(FRAME_WIDTH) * FRAME_HEIGHT);
         mmx_displace(out.data(), a, b, v < 128 ? v : 255 - v);
         if (v >= 128) mmx_crossfade(out.data(), b, 2 * v - 256, -1);
         std::copy(out.begin(), out.end(), a);
     }},
    {"lumacut", [](uint32_t* a, const uint32_t* b, int32_t v) { trans_lumakey_copy(a, b, v); }},
    {"lumacutinv", [](uint32_t* a, const uint32_t* b, int32_t v) { trans_lumacut_copy(a, b, 255 - v); }},
};

// MERGE IN keeps the picture F, NEGA turns the frame into N: up blends N towards F at v; down blends F
// towards N at 255 - v ("lumashade" at v) and makes that the frame, the kept slot then holding N.
TEST_F(PfxMemoryEffects, TheTenBlendModesUpAndDown) {
    PixelNoise noise(3);
    fill([&](int32_t, int32_t) { return noise.next() & 0x00FFFFFFu; });
    const std::vector<uint32_t> f = picture();
    std::vector<uint32_t> n = f;
    for (uint32_t& p : n) p ^= 0x00FFFFFFu;
    for (int32_t mode = 0; mode < 10; ++mode)
        for (int32_t down = 0; down < 2; ++down)
            for (int32_t v : {100, 200}) {
                std::copy(f.begin(), f.end(), slot);
                records[C] = defaults();
                lines({"merge,on", std::string("merge_fader,") + MODES[mode].first,
                       "merge_level," + std::to_string(v),
                       down ? "merge_level_dir,down" : "merge_level_dir,up", "nega,on"});
                render();
                std::vector<uint32_t> want = down ? f : n;
                const std::vector<uint32_t>& other = down ? n : f;
                MODES[mode].second(want.data(), other.data(), down && mode != 2 ? 255 - v : v);
                ASSERT_TRUE(slots_distinct()) << MODES[mode].first;
                ASSERT_EQ(picture(), want) << MODES[mode].first << (down ? " down " : " up ") << v;
                if (down) {
                    ASSERT_TRUE(std::equal(n.begin(), n.end(), PFX_MERGE[C])) << MODES[mode].first;
                }
            }
}

// The offset blend's two halves meet at 128: level 127 and level 128 give the same picture.
TEST_F(PfxMemoryEffects, TheOffsetBlendIsWholeAcrossItsMiddle) {
    std::vector<uint32_t> a(static_cast<size_t>(pixels())), b(a.size());
    PixelNoise noise(5);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = noise.next() & 0x00FFFFFFu, b[i] = noise.next() & 0x00FFFFFFu;
    std::vector<uint32_t> results[2];
    for (int32_t k = 0; k < 2; ++k) {
        std::vector<uint32_t> x = a;
        ASSERT_TRUE(pfx_blend_mode(7, C, x.data(), b.data(), 127 + k));
        results[k].assign(CHANNEL_SCRATCH[C], CHANNEL_SCRATCH[C] + pixels());
    }
    EXPECT_EQ(results[0], results[1]);
}

// FADER SNAP writes the grey picture into the map fader 1 uses (and, with the GUI, its thumbnail), once;
// without a map of the frame size it does nothing, says so once, and still clears its request.
TEST_F(PfxMemoryEffects, FaderSnapWritesTheFaderMapOnce) {
    fill([](int32_t x, int32_t y) { return uint32_t(x) << 16 | uint32_t(y) << 8 | 30u; });
    records[C].fader_snap = 1;
    testing::internal::CaptureStderr();
    render();
    records[C].fader_snap = 1;
    render();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(records[C].fader_snap, 0);
    const size_t told = err.find("no fader map");
    EXPECT_NE(told, std::string::npos) << err;
    EXPECT_EQ(told, err.rfind("no fader map"));

    for (Picture* p : {&FADERS.maps[0].map, &FADERS.maps[1].map}) ASSERT_NE(gfx_pic_alloc8(p, w, h), nullptr);
    ASSERT_NE(gfx_pic_alloc8(&FADERS.maps[1].thumb, 32, 24), nullptr);
    FADERS.map_count = 2;
    MIXER.fader_map = 1;
    GUI_SHOWN = 1;
    records[C].fader_snap = 1;
    render();
    GUI_SHOWN = 0;
    EXPECT_EQ(records[C].fader_snap, 0);
    const Picture& map = FADERS.maps[1].map;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(map.pixels[y * w + x], (x + y + 30) / 3) << x << "," << y;
    EXPECT_EQ(FADERS.maps[0].map.pixels[w * 5 + 5], 0);
    uint8_t thumb[32 * 24];
    gfx_thumb_32x24(map.pixels, thumb);
    EXPECT_TRUE(std::equal(thumb, thumb + 32 * 24, FADERS.maps[1].thumb.pixels));
    // Left alone until asked again.
    map.pixels[0] = 99;
    render();
    EXPECT_EQ(map.pixels[0], 99);
    MIXER.fader_map = 0;
    fader_release();
}

} // namespace
} // namespace tv::test
