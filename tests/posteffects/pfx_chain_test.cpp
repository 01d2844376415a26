// The channel chain: the checks of the table, the order the boxes give, the chains that run, the
// screenshot step and the effective level.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "pfx_effect_fixture.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_effect_call.h"

namespace tv::test {
namespace {

// What makes each effect's check true, from the defaults (where every check is false).
const std::vector<std::pair<const char*, std::function<void(PfxSettings&)>>> ON = {
    {"rotate_90", [](PfxSettings& s) { s.rotate_90 = 1; }},
    {"screenshot", [](PfxSettings& s) { s.screenshot_present = 1; }},
    {"merge_in", [](PfxSettings& s) { s.merge = 1; }},
    {"feedback_out", [](PfxSettings& s) { s.feedback = 1, s.feedback_level_gen = 2; }},
    {"raster", [](PfxSettings& s) { s.raster = 1; }},
    {"lens_twirl", [](PfxSettings& s) { s.lens_twirl = 1; }},
    {"flip", [](PfxSettings& s) { s.flip_ver = 1; }},
    {"mirror", [](PfxSettings& s) { s.mirror_hor = 1; }},
    {"mirror_smooth", [](PfxSettings& s) { s.mirror_ver_cross = 1; }},
    {"zoom2x", [](PfxSettings& s) { s.zoom2x_step = 3; }},
    {"zoom", [](PfxSettings& s) { s.zoom_size = 4; }},
    {"mosaic", [](PfxSettings& s) { s.mosaic_size_gen = 1; }},
    {"mosaic_8/16", [](PfxSettings& s) { s.mosaic_8_16 = 1; }},
    {"vectorize", [](PfxSettings& s) { s.vectorize = 1; }},
    {"blur", [](PfxSettings& s) { s.blur = 1; }},
    {"gausian", [](PfxSettings& s) { s.gausian = 1; }},
    {"gray", [](PfxSettings& s) { s.gray = 1; }},
    {"emboss", [](PfxSettings& s) { s.emboss = 1; }},
    {"nega", [](PfxSettings& s) { s.nega = 1; }},
    {"strobo", [](PfxSettings& s) { s.strobo_fade_step = 2; }},
    {"merge_swap", [](PfxSettings& s) { s.merge_swap = 1; }},
    {"threshold", [](PfxSettings& s) { s.trashhold = 1; }},
    {"posterize", [](PfxSettings& s) { s.posterize = 1; }},
    {"dither", [](PfxSettings& s) { s.dither = 1; }},
    {"font", [](PfxSettings& s) { s.font = 1; }},
    {"modulo", [](PfxSettings& s) { s.modulo = 1; }},
    {"vertical3d", [](PfxSettings& s) { s.vertical3d = 1, s.vertical3d_size = 9; }},
    {"luma_pixel", [](PfxSettings& s) { s.luma_pixel = 1, s.luma_pixel_size_gen = 4; }},
    {"luma_blur", [](PfxSettings& s) { s.luma_blur = 1, s.luma_blur_size = 3; }},
    {"emboss_blur", [](PfxSettings& s) { s.emboss_blur = 1, s.emboss_blur_size = 3; }},
    {"pixelate_interpol", [](PfxSettings& s) { s.pixelate_interpol = 1, s.pixelate_interpol_size = 3; }},
    {"offset", [](PfxSettings& s) { s.offset = 1; }},
    {"tile", [](PfxSettings& s) { s.tile = 1, s.tile_size = 2; }},
    {"shift", [](PfxSettings& s) { s.pos_y = 1; }},
    {"difference", [](PfxSettings& s) { s.difference = 1; }},
    {"hue", [](PfxSettings& s) { s.hue = 1, s.hue_level = 3; }},
    {"saturation", [](PfxSettings& s) { s.saturation = 1, s.saturation_level = 63; }},
    {"levels", [](PfxSettings& s) { s.blue_level = 254; }},
    {"3dsphere", [](PfxSettings& s) { s.sphere3d = 1, s.sphere3d_size = 1; }},
    {"3dplane", [](PfxSettings& s) { s.plane3d = 1; }},
    {"stretch", [](PfxSettings& s) { s.stretch = 1, s.stretch_level = 129; }},
    {"countour", [](PfxSettings& s) { s.countour = 1; }},
    {"histo_dist", [](PfxSettings& s) { s.histodistort = 1, s.histodistort_level_gen = 3; }},
    {"feedback_in", [](PfxSettings& s) { s.feedback = 1; }},
    {"gapper", [](PfxSettings& s) { s.gapper = 1; }},
    {"anaglyph", [](PfxSettings& s) { s.anaglyph = 1; }},
    {"gamma", [](PfxSettings& s) { s.gamma = 1; }},
    {"kaleido", [](PfxSettings& s) { s.kaleido = 1; }},
    {"copper", [](PfxSettings& s) { s.copper = 1, s.copper_level = 1; }},
    {"merge_out", [](PfxSettings& s) { s.merge = 1, s.merge_level = 1; }},
    {"fader_snap", [](PfxSettings& s) { s.fader_snap = 1; }},
};

// A switch without its level, or a level without its switch, keeps the check false.
const std::vector<std::pair<const char*, std::function<void(PfxSettings&)>>> STILL_OFF = {
    {"zoom", [](PfxSettings& s) { s.zoom = 0, s.zoom_size = 4; }},
    {"feedback_out", [](PfxSettings& s) { s.feedback = 1; }},
    {"saturation", [](PfxSettings& s) { s.saturation = 1; }},
    {"stretch", [](PfxSettings& s) { s.stretch = 1; }},
    {"hue", [](PfxSettings& s) { s.hue_level = 9; }},
    {"merge_out", [](PfxSettings& s) { s.merge = 1; }},
    {"offset", [](PfxSettings& s) { s.offset_level = 0, s.offset = 1; }},
    {"3dsphere", [](PfxSettings& s) { s.sphere3d_size = 5; }},
};

TEST_F(PfxTest, EveryCheckReadsItsSettings) {
    start(160, 120);
    PfxSettings s = defaults();
    for (int e = 0; e < PFX_EFFECT_COUNT; ++e) EXPECT_FALSE(PFX_EFFECTS[e].check(&s)) << PFX_EFFECTS[e].id;
    ASSERT_EQ(ON.size(), size_t(PFX_EFFECT_COUNT));
    for (const auto& [id, set] : ON) {
        PfxSettings t = defaults();
        set(t);
        const int e = pfx_effect_find(id);
        ASSERT_GE(e, 0) << id;
        EXPECT_TRUE(PFX_EFFECTS[e].check(&t)) << id;
        if (std::string(id) != "gapper")
            EXPECT_TRUE(same(t, [&] {
                PfxSettings u = defaults();
                set(u);
                return u;
            }()));
    }
    for (const auto& [id, set] : STILL_OFF) {
        PfxSettings t = defaults();
        set(t);
        EXPECT_FALSE(PFX_EFFECTS[pfx_effect_find(id)].check(&t)) << id;
    }
    // GAPPER's check, when off, starts its frame count from the setting.
    PfxSettings t = defaults();
    t.gapper_frames = 20;
    EXPECT_FALSE(PFX_EFFECTS[pfx_effect_find("gapper")].check(&t));
    EXPECT_EQ(t.gapper_frames_now, 20);
}

TEST_F(PfxTest, OrderFollowsTheBoxesAndKeepsTheTableOrderOnTies) {
    start(160, 120);
    std::vector<int32_t> table(PFX_EFFECT_COUNT);
    std::iota(table.begin(), table.end(), 0);
    auto order = [](const PfxSettings& s) {
        return std::vector<int32_t>(s.order, s.order + PFX_EFFECT_COUNT);
    };
    // The default layout puts every box lower than the one before; without a GUI every box is at 0.
    PfxSettings s = defaults();
    pfx_order_sort(&s);
    EXPECT_EQ(order(s), table);
    GUI_SHOWN = 1;
    pfx_reset(0);
    s = PFX_EDIT;
    GUI_SHOWN = 0;
    std::reverse(s.order, s.order + PFX_EFFECT_COUNT);
    pfx_order_sort(&s);
    EXPECT_EQ(order(s), table);
    // A raised box comes first; boxes at the same height keep their order.
    parse(&s, {"pipeline,fader_snap,0,3", "pipeline,blur,0,3"});
    pfx_order_sort(&s);
    std::vector<int32_t> want = {0, 14, 50};
    for (int e = 1; e < PFX_EFFECT_COUNT - 1; ++e)
        if (e != 14) want.push_back(e);
    EXPECT_EQ(order(s), want);
    EXPECT_EQ(pfx_order_compare(&s, 50, 14), 0);
    EXPECT_EQ(pfx_order_compare(&s, 50, 1), -1);
    EXPECT_EQ(pfx_order_compare(&s, 1, 0), 1);
}

// allfx off skips the channel's own effects, but a chain run for another channel's picture runs
// whatever its own allfx says; plusfx on the channel itself runs its chain twice.
TEST_F(PfxEffectTest, FurtherChainsRunOverTheSamePicture) {
    struct Case {
        const char* label;
        std::vector<std::string> own, other;
        int other_channel;
        std::function<uint32_t(int, int, int, int)> want;
    } cases[] = {
        {"allfx off",
         {"allfx_off", "flip_hor,on"},
         {},
         -1,
         [](int x, int y, int, int) { return coded(x, y); }},
        {"allfx off, plusfx",
         {"allfx_off", "flip_hor,on", "plusfx_on", "plusfx_pos,1"},
         {"allfx_off", "flip_ver,on"},
         1,
         [](int x, int y, int, int h) { return coded(x, h - 1 - y); }},
        {"plusfx on itself",
         {"pos_x,5", "plusfx_on", "plusfx_pos,2"},
         {},
         -1,
         [](int x, int y, int w, int) { return coded((x - 10 + w) % w, y); }},
        {"both chains",
         {"flip_hor,on", "plusfx_on", "plusfx_pos,0"},
         {"pos_y,3"},
         0,
         [](int x, int y, int w, int h) { return coded(w - 1 - x, (y + 3) % h); }},
    };
    for (const auto& c : cases) {
        start_effects(160, 120);
        lines(c.own);
        if (c.other_channel >= 0) lines(c.other, c.other_channel);
        render();
        ASSERT_TRUE(slots_distinct()) << c.label;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(at(x, y), c.want(x, y, w, h)) << c.label << " at " << x << "," << y;
    }
}

// The screenshot holds the picture as it came, before any effect of this chain.
TEST_F(PfxEffectTest, AScreenshotKeepsTheIncomingPicture) {
    start_effects(160, 120);
    const std::vector<uint32_t> frame = picture();
    lines({"flip_hor,on"});
    records[C].screenshot_take = 1;
    render();
    EXPECT_EQ(records[C].screenshot_take, 0);
    EXPECT_EQ(records[C].screenshot_present, 1);
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), PFX_SCREENSHOT[C]));
    EXPECT_EQ(at(0, 0), coded(159, 0));
    // With allfx off and no further chain, no screenshot is taken.
    lines({"allfx_off"});
    records[C].screenshot_take = 1;
    render();
    EXPECT_EQ(records[C].screenshot_take, 1);
}

// Selector 0 and selectors without a meaning give the field as stored; 1..4 add that generator's output
// within the bounds; the touchpad selectors give the field as stored (an active MIDI touch pad writes
// the field for the next frame; here it is off, so the field stays).
TEST_F(PfxTest, EffectiveLevelOfEachSelector) {
    start(160, 120);
    PfxSettings s = defaults();
    for (int n = 0; n < PFX_GENERATORS; ++n) s.gen[n].out_y = 40 * (n + 1) - 100; // -60, -20, 20, 60
    struct Case {
        int32_t field;
        uint8_t selector;
        int32_t want;
    } cases[] = {{50, 0, 50},  {500, 0, 500}, {50, 1, 0},   {50, 2, 30},  {50, 3, 70}, {30, 4, 90},
                 {90, 4, 100}, {50, 76, 50},  {77, 77, 77}, {50, 99, 50}, {50, 5, 50}, {-4, 255, -4}};
    for (const Case& c : cases) {
        int32_t field = c.field;
        EXPECT_EQ(pfx_effective_level(&s, 1, &field, c.selector, 0, 100), c.want) << int(c.selector);
        EXPECT_EQ(field, c.field);
    }
}

} // namespace
} // namespace tv::test
