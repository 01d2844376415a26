/*
 * Pins the starting values of the post-effect settings and runtime records, the effect table, and
 * the box layout of the pipeline editor. One test compares the serialized defaults with a
 * handwritten list of lines, and a second reads the fields those lines leave out. The fixture's
 * start() has to run before defaults(), because the zoom centre is taken from the frame size. The
 * runtime and layout tests first fill their target with a junk byte, so a field that is not set
 * keeps a value the checks reject.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "gfx/bitmap_font.h"
#include "pfx_fixture.h"
#include "posteffects/pfx_effects.h"

namespace tv::test {
namespace {

// std::memset and std::memcpy on a whole record are only defined for trivially copyable types. A
// std::string or std::vector member added to either record stops the build here.
static_assert(std::is_trivially_copyable_v<PfxSettings>);
static_assert(std::is_trivially_copyable_v<PfxRuntime>);

// The lines of the default settings at 160 x 120, as the writer gives them.
std::vector<std::string> default_lines() {
    // The order counts, since the test compares by index. The zoom2x position 80, 60 is half of
    // 160 x 120, so this list fits that frame size alone.
    std::vector<std::string> lines = {
        "init",
        "strobo_delay,0",
        "strobo_xfd,off",
        "zoom,1",
        "zoom_size,0",
        "zoom2x_mouse,1",
        "zoom2x_pos_x,80",
        "zoom2x_pos_y,60",
        "mosaic,1",
        "mosaic_size,0",
        "vectorize_level,200",
        "vectorize_type,flat_luma",
        "blur_size,1",
        "pos_x,0",
        "pos_y,0",
        "shift_x,0",
        "shift_y,0",
        "shift_delay,0",
        "trashhold_mix,luma",
        "trashhold_level,128",
        "high_color,255,255,255",
        "low_color,0,0,0",
        "posterize_level,64",
        "dither_type,0",
        "dither_level,0",
        "font_face,0",
        "font_mix,luma",
        "hue_level,0",
        "red_on",
        "green_on",
        "blue_on",
        "vertical3d_type,line_luma",
        "vertical3d_size,0",
        "3dsphere_type,light",
        "3dsphere_size,0",
        "emboss_type,normal",
        "emboss_level,127",
        "emboss_x,0",
        "emboss_y,0",
        "difference_type,normal",
        "luma_pixel_type,light_luma",
        "luma_pixel_size,0",
        "luma_blur_type,light_luma",
        "luma_blur_size,0",
        "emboss_blur_size,0",
        "pixelate_interpol_size,0",
        "offset_antialias,on",
        "offset_map,0",
        "offset_level,255",
        "gausian_size,32",
        "gausian_type,0",
        "modulo_type,0",
        "countour_type,cntr_luma",
        "countour_step,64",
        "feedback_fader,cross",
        "feedback_level,0",
        "feedback_level_dir,up",
        "merge_fader,cross",
        "merge_level,0",
        "merge_level_dir,up",
        "gamma_level,128",
        "gapper_frames,8",
        "gapper_xfd,on",
        "saturation_level,64",
        "3dplane_angle_x,256",
        "3dplane_angle_y,256",
        "3dplane_angle_z,256",
        "3dplane_scale,64",
        "3dplane_pos_x,0",
        "3dplane_pos_y,0",
        "raster_type,0",
        "stretch_type,hor",
        "stretch_level,128",
        "tile_size,0",
        "copper_type,left",
        "copper_level,0",
        "copper_shade,off",
        "kaleido_type,v1",
        "kaleido_size,256",
        "kaleido_rot,0",
        "kaleido_pos_x,0",
        "kaleido_pos_y,0",
        "histodistort_level,0",
        "anaglyph_level,0",
        "anaglyph_type,r-b",
    };
    // Generators are numbered from 1 in the written lines, and the word changes fastest:
    // gen,1,rand,0 then gen,1,sin,0, up to gen,4,hold,0, which makes 16 lines.
    for (int n = 1; n <= 4; ++n)
        for (const char* word : {"rand", "sin", "freq", "hold"})
            lines.push_back("gen," + std::to_string(n) + "," + word + ",0");
    // Spelled out here instead of read from PFX_EFFECTS, so renaming or reordering effects in the
    // table does not quietly change the expected lines too.
    const char* ids[] = {"rotate_90",
                         "screenshot",
                         "merge_in",
                         "feedback_out",
                         "raster",
                         "lens_twirl",
                         "flip",
                         "mirror",
                         "mirror_smooth",
                         "zoom2x",
                         "zoom",
                         "mosaic",
                         "mosaic_8/16",
                         "vectorize",
                         "blur",
                         "gausian",
                         "gray",
                         "emboss",
                         "nega",
                         "strobo",
                         "merge_swap",
                         "threshold",
                         "posterize",
                         "dither",
                         "font",
                         "modulo",
                         "vertical3d",
                         "luma_pixel",
                         "luma_blur",
                         "emboss_blur",
                         "pixelate_interpol",
                         "offset",
                         "tile",
                         "shift",
                         "difference",
                         "hue",
                         "saturation",
                         "levels",
                         "3dsphere",
                         "3dplane",
                         "stretch",
                         "countour",
                         "histo_dist",
                         "feedback_in",
                         "gapper",
                         "anaglyph",
                         "gamma",
                         "kaleido",
                         "copper",
                         "merge_out",
                         "fader_snap"};
    // An effect added to the table breaks the build until its id is listed above.
    static_assert(sizeof ids / sizeof ids[0] == PFX_EFFECT_COUNT);
    for (const char* id : ids) lines.push_back(std::string("pipeline,") + id + ",0,0");
    return lines;
}

TEST_F(PfxTest, DefaultsWriteTheDefaultLines) {
    start(160, 120);
    std::vector<std::string> got = serialize(defaults());
    std::vector<std::string> want = default_lines();
    // Stops the test on a length mismatch, because the loop below indexes both vectors by the
    // expected size.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
}

// What the writer leaves out: the build caches, the application order and the zoom centre's frame
// half (at two frame sizes), and the other non-zero defaults no line reveals.
TEST_F(PfxTest, DefaultsTheWriterDoesNotShow) {
    // Two sizes show that the centre follows the frame: 80, 60 for the first and 640, 360 for the
    // second.
    const int32_t sizes[][2] = {{160, 120}, {1280, 720}};
    for (const auto& wh : sizes) {
        start(wh[0], wh[1]);
        const PfxSettings s = defaults();
        EXPECT_EQ(s.zoom2x_pos_x, wh[0] / 2);
        EXPECT_EQ(s.zoom2x_pos_y, wh[1] / 2);
        // The caches start at -1 and not 0, because 0 is itself a default setting, as for emboss_x
        // and offset_map, and would look already built.
        for (int32_t cache : {s.zoom_map_size, s.emboss_built_level, s.emboss_built_x, s.emboss_built_y,
                              s.offset_built_level, s.offset_built_map, s.offset_built_antialias})
            EXPECT_EQ(cache, -1);
        for (int i = 0; i < PFX_EFFECT_COUNT; ++i) EXPECT_EQ(s.order[i], i);
        EXPECT_EQ(s.gapper_frames_now, 8);
        EXPECT_EQ(s.plane3d_angle_control, 2);
        EXPECT_EQ(s.allfx, 1);
        // One sum stands for five fields, so a failure prints the total and not the field behind
        // it.
        EXPECT_EQ(s.strobo_fade_dir + s.zoom2x_target + s.screenshot_take + s.fader_snap + s.fade_level, 0);
        for (const Generator& g : s.gen) EXPECT_EQ(g.radius + g.speed + g.jitter + g.interval + g.out_y, 0);
    }
}

TEST_F(PfxTest, RuntimeDefaults) {
    PfxRuntime r;
    // A byte that pfx_runtime_defaults leaves alone still reads 0x5A, so the zeros checked below
    // must come from the call.
    std::memset(&r, 0x5A, sizeof r);
    pfx_runtime_defaults(&r);
    EXPECT_EQ(r.autochange_time, 1);
    EXPECT_EQ(r.autochange_index, -1);
    EXPECT_EQ(r.morph_length, 5);
    EXPECT_EQ(r.autochange + r.morph_running + r.combo_marks[449] + r.delete_marks[0], 0);
    // The settings defaults give allfx 1, so 0 here means the snapshot starts cleared and not as a
    // default record.
    EXPECT_EQ(r.morph_snapshot.allfx, 0);
}

TEST(PfxEffects, TableIdsAreDistinctAndFound) {
    std::set<std::string> ids, labels;
    for (int i = 0; i < PFX_EFFECT_COUNT; ++i) {
        ids.insert(PFX_EFFECTS[i].id);
        labels.insert(PFX_EFFECTS[i].label);
        // The lookup must return the table index itself, which a duplicate id would also upset.
        EXPECT_EQ(pfx_effect_find(PFX_EFFECTS[i].id), i);
    }
    EXPECT_EQ(ids.size(), size_t(PFX_EFFECT_COUNT));
    EXPECT_EQ(labels.size(), size_t(PFX_EFFECT_COUNT));
    EXPECT_STREQ(PFX_EFFECTS[0].label, "ROTATE 90");
    EXPECT_STREQ(PFX_EFFECTS[30].label, "PIX. INTERPOL");
    EXPECT_STREQ(PFX_EFFECTS[50].id, "fader_snap");
    EXPECT_EQ(pfx_effect_find("sharpen"), -1);
    // The id "blur" exists, so this shows that the lookup is case-sensitive.
    EXPECT_EQ(pfx_effect_find("BLUR"), -1);
}

// Five columns: the first at x 0, the middle three centred on 104, 178 and 252, the last ending at 360;
// rows 7.06 pixels apart, so every y differs.
TEST_F(PfxTest, LayoutPlacesTheBoxesInFiveColumns) {
    std::memset(&PFX_EDIT, 0x33, sizeof PFX_EDIT);
    pfx_layout_pipeline();
    std::set<int32_t> ys;
    for (int i = 0; i < PFX_EFFECT_COUNT; ++i) {
        const PfxBox p = PFX_EDIT.pipeline[i];
        int32_t w = 0, h = 0;
        font_measure(&w, &h, 0, "%s", PFX_EFFECTS[i].label);
        ASSERT_GT(w, 0);
        // Integer division drops the fraction: box 1 is at 7, box 15 at 105 and box 50 at 353.
        EXPECT_EQ(p.y, i * 706 / 100);
        ys.insert(p.y);
        // The first box falls in the middle column: boxes 0 to 4 go to columns 2, 3, 4, 0 and 1.
        const int32_t col = (i + 2) % 5;
        if (col == 0) EXPECT_EQ(p.x, 0) << i;
        if (col == 4) EXPECT_EQ(p.x + w + 3, 360) << i;
        // The box is 3 pixels wider than its label. An odd width puts the true centre on a half
        // pixel, which the tolerance of 1 allows for.
        if (col >= 1 && col <= 3) EXPECT_NEAR(p.x + (w + 3) / 2.0, 74 * col + 30, 1.0) << i;
    }
    EXPECT_EQ(PFX_EDIT.pipeline[50].y, 353);
    EXPECT_EQ(ys.size(), size_t(PFX_EFFECT_COUNT));
}

} // namespace
} // namespace tv::test
