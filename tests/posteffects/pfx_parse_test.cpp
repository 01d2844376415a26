/*
 * Feeds comma-separated setting lines to the parser and checks which fields of a settings record
 * change and which stay as they were. Table rows run through one parameterised test, which
 * prepares a record, edits a copy of it to the expected result, parses the lines into the original
 * and compares the two whole. Separate tests cover lines that must change nothing, the fault given
 * for odd switch values, ranges that depend on loaded counts or on the frame size, and a serialize
 * and parse round trip. The lens and twirl levels are shared variables outside the record, so they
 * are compared on their own.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pfx_fixture.h"

namespace tv::test {
namespace {

// Lines read in turn into a record; the record must end as `before` left it with `expect`'s changes and
// nothing else. The shared LENS/TWIRL levels start at 64.
struct LineCase {
    const char* label;
    std::vector<std::string> lines;
    // May be null, which means the lines are read into plain defaults. A row sets it when the
    // default would hide the effect, such as a switch that must be on before "off" can be seen to
    // work.
    void (*before)(PfxSettings&);
    // Called without a null check, so a row that expects no change passes an empty lambda here,
    // not nullptr.
    void (*expect)(PfxSettings&);
    // The expected final levels, not starting values. A row that leaves them out therefore also
    // asserts that its lines did not touch the shared levels.
    int32_t lens = 64;
    int32_t twirl = 64;
};

// GoogleTest finds this overload through the namespace of LineCase and uses it to print the
// parameter. Without it a failure would show the raw bytes of the struct instead of the label.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.label;
}

// Joins the common fixture with GoogleTest's parameter interface, so GetParam() yields one table
// row for each run of the test.
class PfxLines : public PfxTest, public testing::WithParamInterface<LineCase> {};

// The expected record is built by hand from the same start as the parsed one, so a field the
// parser forgot and a field it changed by mistake both show up as differing bytes.
TEST_P(PfxLines, ChangeExactlyTheirFields) {
    const LineCase& c = GetParam();
    PfxSettings s = defaults();
    if (c.before) c.before(s);
    // The copy must be taken after "before" has run and before the parse. Taken earlier it would
    // lack the row's starting values, and taken later it would already contain the parser's
    // changes and hide mistakes.
    PfxSettings want = s;
    c.expect(want);
    parse(&s, c.lines, 2);
    EXPECT_TRUE(same(s, want)) << "offset:got/want" << differing_bytes(s, want);
    EXPECT_EQ(PFX_LENS_LEVEL, c.lens);
    EXPECT_EQ(PFX_TWIRL_LEVEL, c.twirl);
}

// GoogleTest accepts only letters, digits and underscores in these names and refuses duplicates
// within one instantiation. A label like "a-b" becomes "a_b", so two labels in the same table must
// differ in more than punctuation. The cast is needed because std::isalnum is undefined for
// negative char values.
std::string case_name(const testing::TestParamInfo<LineCase>& info) {
    std::string name = info.param.label;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

using S = PfxSettings&;

// The channel as a whole, generators, editor positions, and how fields are read.
const LineCase GLOBAL_CASES[] = {
    {"zoom_1_keeps_size", {"zoom,1"}, [](S s) { s.zoom = 0, s.zoom_size = 7; }, [](S s) { s.zoom = 1; }},
    {"zoom_2_sets_size", {"zoom,2"}, nullptr, [](S s) { s.zoom_size = 2; }},
    {"zoom_0_off", {"zoom,0"}, nullptr, [](S s) { s.zoom = 0; }},
    {"zoom_clamps", {"zoom,999"}, nullptr, [](S s) { s.zoom_size = 320; }},
    {"mosaic_empty_value_and_no_words", {"mosaic,,x"}, [](S s) { s.mosaic = 0; }, [](S s) { s.mosaic = 1; }},
    {"generator_0_is_1", {"zoom_size_gen,0"}, nullptr, [](S s) { s.zoom_size_gen = 1; }},
    {"generator_off",
     {"zoom_size_gen,off"},
     [](S s) { s.zoom_size_gen = 3; },
     [](S s) { s.zoom_size_gen = 0; }},
    {"generator_9_is_4", {"zoom_size_gen,9"}, nullptr, [](S s) { s.zoom_size_gen = 4; }},
    {"generator_bare_and_on",
     {"mosaic_size_gen", "tile_size_gen,on"},
     nullptr,
     [](S s) { s.mosaic_size_gen = 1, s.tile_size_gen = 1; }},
    {"gen_outside_1_4", {"gen,5,sin,10", "gen,0,sin,10", "gen,2,bogus,5"}, nullptr, [](S) {}},
    {"gen_fields_clamped",
     {"gen,2,sin,300", "gen,1,rand,5", "gen,3,freq,-4", "gen,4,hold,9", "gen,4,delay,11"},
     [](S s) { s.gen[2].speed = 50; },
     [](S s) { s.gen[1].radius = 127, s.gen[0].jitter = 5, s.gen[2].speed = 0, s.gen[3].interval = 11; }},
    {"pipeline_clamped",
     {"pipeline,blur,500,-3", "pipeline,mosaic_8/16,10,20", "pipeline,sharpen,1,1"},
     nullptr,
     [](S s) {
         // The step name selects the array slot: "blur" is 14 and "mosaic_8/16" is 12. Both
         // numbers are clamped on their own, so 500 becomes 360 and -3 becomes 0. The "sharpen"
         // line names no known step and must leave the array alone.
         s.pipeline[14] = {360, 0}, s.pipeline[12] = {10, 20};
     }},
    {"capitals_and_blanks",
     {"NEGA", " Zoom , 2 ", "  STROBO_Delay ,  300 ", "KALEIDO_TYPE , V2 "},
     nullptr,
     [](S s) { s.nega = 1, s.zoom_size = 2, s.strobo_delay = 255, s.kaleido_type = 1; }},
    {"a_value_is_cut_to_31_characters",
     {"strobo_delay," + std::string(40, '0') + "100"},
     [](S s) { s.strobo_delay = 9; },
     [](S s) { s.strobo_delay = 0; }},
    {"number_with_text_after_it",
     {"blur_size,4px", "hue_level,-3abc"},
     nullptr,
     [](S s) { s.blur_size = 4, s.hue_level = 0; }},
    {"text_after_the_fourth_comma",
     {"high_color,1,2,3,4,5"},
     nullptr,
     [](S s) { s.high_color_r = 1, s.high_color_g = 2, s.high_color_b = 3; }},
    {"allfx_and_plusfx",
     {"allfx_off", "plusfx_on,whatever", "plusfx_pos,7"},
     nullptr,
     [](S s) { s.allfx = 0, s.plusfx = 1, s.plusfx_pos = 3; }},
    {"allfx_on_plusfx_off",
     {"allfx_on", "plusfx_off", "plusfx_pos,-2"},
     [](S s) { s.allfx = 0, s.plusfx = 1, s.plusfx_pos = 2; },
     [](S s) { s.allfx = 1, s.plusfx = 0, s.plusfx_pos = 0; }},
    {"later_line_wins", {"blur_size,2", "blur_size,5"}, nullptr, [](S s) { s.blur_size = 5; }},
};

// Lens and twirl share the switch lens_twirl, while twirl_mode says which of them is chosen. A
// bare "lens" counts as level 0 and switches on, "lens,on" keeps the level at 64, and "lens,off"
// clears only the switch, so a chosen twirl is remembered. The trailing numbers in these rows are
// the expected lens and twirl levels: "lens,300" followed by "lens_level,-5" ends at 0, and
// "twirl,40" ends at 40.
const LineCase GEOMETRY_CASES[] = {
    {"zoom2x_2_is_on", {"zoom2x,2"}, nullptr, [](S s) { s.zoom2x = s.zoom2x_target = 1; }},
    {"zoom2x_bare_on_off", {"zoom2x", "zoom2x,off"}, nullptr, [](S) {}},
    {"zoom2x_mouse_flag", {"zoom2x_mouse,abc"}, nullptr, [](S s) { s.zoom2x_mouse = 0; }},
    {"zoom2x_centre_clamped",
     {"zoom2x_pos_x,1000", "zoom2x_pos_y,-1"},
     nullptr,
     [](S s) { s.zoom2x_pos_x = 639, s.zoom2x_pos_y = 0; }},
    {"lens_bare_sets_level_0",
     {"lens"},
     [](S s) { s.twirl_mode = 1; },
     [](S s) { s.lens_twirl = 1, s.twirl_mode = 0; },
     0},
    {"lens_on_keeps_level", {"lens,on"}, nullptr, [](S s) { s.lens_twirl = 1; }},
    {"lens_0_keeps_variant_then_twirl_on",
     {"lens,0", "twirl,on"},
     [](S s) { s.lens_twirl = 1; },
     [](S s) { s.lens_twirl = 1, s.twirl_mode = 1; }},
    {"lens_off_keeps_twirl",
     {"lens,off"},
     [](S s) { s.lens_twirl = 1, s.twirl_mode = 1; },
     [](S s) { s.lens_twirl = 0; }},
    {"lens_and_twirl_levels",
     {"lens,300", "twirl,40", "lens_level,-5"},
     nullptr,
     [](S s) { s.lens_twirl = 1, s.twirl_mode = 1; },
     0,
     40},
    {"twirl_value_2_is_no_variant",
     {"twirl,9,0"},
     nullptr,
     [](S s) { s.lens_twirl = 1, s.twirl_mode = 1; },
     64,
     9},
    {"kaleido_size_clamped", {"kaleido_size,8"}, nullptr, [](S s) { s.kaleido_size = 32; }},
    {"kaleido_size_frame_height", {"kaleido_size,5000"}, nullptr, [](S s) { s.kaleido_size = 480; }},
    {"kaleido_level_and_word",
     {"kaleido,100,v2"},
     nullptr,
     [](S s) { s.kaleido = 1, s.kaleido_size = 100, s.kaleido_type = 1; }},
    {"kaleido_on_ignores_word", {"kaleido,on,v2"}, nullptr, [](S s) { s.kaleido = 1; }},
    {"kaleido_offsets",
     {"kaleido_rot,-70", "kaleido_pos_x,64", "kaleido_pos_y,65"},
     nullptr,
     [](S s) { s.kaleido_rot = -64, s.kaleido_pos_x = 64, s.kaleido_pos_y = 64; }},
    {"raster_12_is_type_7", {"raster,12"}, nullptr, [](S s) { s.raster = 1, s.raster_type = 7; }},
    {"raster_on_keeps_type", {"raster,on"}, [](S s) { s.raster_type = 3; }, [](S s) { s.raster = 1; }},
    {"raster_type_clamped",
     {"raster_type,-1"},
     [](S s) { s.raster_type = 3; },
     [](S s) { s.raster_type = 0; }},
    {"shift_fields",
     {"pos_x,5000", "pos_y,-9", "shift_x,-100", "shift_y,12", "shift_delay,300"},
     nullptr,
     [](S s) { s.pos_x = 639, s.pos_y = 0, s.shift_x = -64, s.shift_y = 12, s.shift_delay = 255; }},
    {"plane",
     {"3dplane", "3dplane_angle_x,600", "3dplane_angle_control,y", "3dplane_angle_control,w",
      "3dplane_angle_gen,2", "3dplane_scale,-1", "3dplane_pos_y,-99"},
     nullptr,
     [](S s) {
         // Angle 600 is cut to 511. The axis word "y" stores 1, and the unknown "w" after it must
         // not reset that.
         s.plane3d = 1, s.plane3d_angle_x = 511, s.plane3d_angle_control = 1, s.plane3d_angle_gen = 2;
         // A negative scale stops at 0, while the position is signed and stops at -64, so -99
         // gives -64.
         s.plane3d_scale = 0, s.plane3d_pos_y = -64;
     }},
    {"plane_off", {"3dplane,0"}, [](S s) { s.plane3d = 1; }, [](S s) { s.plane3d = 0; }},
    {"stretch_level_and_word",
     {"stretch,300,skew_ver", "stretch_type,bogus"},
     nullptr,
     [](S s) { s.stretch = 1, s.stretch_level = 255, s.stretch_type = 3; }},
    {"flip_switches",
     {"flip_hor", "flip_ver,on", "mirror_hor,2", "mirror_ver,1", "mirror_ver,0"},
     [](S s) { s.mirror_ver = 1; },
     [](S s) { s.flip_hor = s.flip_ver = 1, s.mirror_ver = 0; }},
    {"mirror_cross",
     {"mirror_hor_cross,1", "mirror_ver_cross,off"},
     [](S s) { s.mirror_ver_cross = 1; },
     [](S s) { s.mirror_hor_cross = 1, s.mirror_ver_cross = 0; }},
    {"vertical3d_and_sphere",
     {"vertical3d,10,alfa_luma", "3dsphere,,dark", "3dsphere_size,300"},
     nullptr,
     [](S s) {
         // The number and the word of one line are read independently: "vertical3d,10,alfa_luma"
         // sets both.
         s.vertical3d = 1, s.vertical3d_size = 10, s.vertical3d_type = 4;
         // An empty value does not stop the word after it from being read, so "3dsphere,,dark"
         // still picks type 1. The later size line then clamps 300 to 255.
         s.sphere3d = 1, s.sphere3d_type = 1, s.sphere3d_size = 255;
     }},
    {"histodistort_tile",
     {"histodistort,400", "tile,7", "tile_size_gen,2"},
     nullptr,
     [](S s) {
         // The upper limit belongs to the field: this level stops at 320, where the sphere size
         // above stops at 255.
         s.histodistort = 1, s.histodistort_level = 320, s.tile = 1, s.tile_size = 7, s.tile_size_gen = 2;
     }},
};

// Percentage keywords store truncated parts of 255: 75% is 191, 50% is 127 and 25% is 63, and a
// value written after them is ignored. Switches differ in what they accept: "strobo,3" does
// nothing, while "gray,banana" switches on. For a keyword with a level, "on" keeps the level and
// ends the reading of the line, so "dither,on,3" leaves the type alone, whereas a bare "posterize"
// or "hue" sets the level to 0.
const LineCase COLOUR_CASES[] = {
    {"strobo_bare", {"strobo"}, nullptr, [](S s) { s.strobo = s.strobo_fade_dir = 1; }},
    {"strobo_off",
     {"strobo,off"},
     [](S s) { s.strobo = s.strobo_fade_dir = 1; },
     [](S s) { s.strobo = s.strobo_fade_dir = 0; }},
    {"strobo_3_nothing", {"strobo,3"}, nullptr, [](S) {}},
    {"strobo_nega", {"strobo_nega,1"}, nullptr, [](S s) { s.strobo = s.strobo_fade_dir = 1; }},
    {"strobo_xfd_flag", {"strobo_xfd,5", "nega,on"}, nullptr, [](S s) { s.strobo_xfd = 1, s.nega = 1; }},
    {"strobo_xfd_text_is_off",
     {"strobo_xfd,abc"},
     [](S s) { s.strobo_xfd = 1; },
     [](S s) { s.strobo_xfd = 0; }},
    {"rgb_level_300",
     {"rgb_level,300"},
     [](S s) { s.red_level = s.green_level = s.blue_level = 10; },
     [](S s) { s.red_level = s.green_level = s.blue_level = 255; }},
    {"colour_presets",
     {"red_75%", "green_off", "blue_25%", "red_level_gen,2"},
     nullptr,
     [](S s) { s.red_level = 191, s.green_level = 0, s.blue_level = 63, s.red_level_gen = 2; }},
    {"colour_presets_ignore_values",
     {"green_50%,9", "blue_on,0"},
     [](S s) { s.blue_level = 3; },
     [](S s) { s.green_level = 127, s.blue_level = 255; }},
    {"posterize_bare_sets_level_0",
     {"posterize"},
     nullptr,
     [](S s) { s.posterize = 1, s.posterize_level = 0; }},
    {"posterize_on_keeps_level", {"posterize,on"}, nullptr, [](S s) { s.posterize = 1; }},
    {"dither_level_and_type",
     {"dither,40,9"},
     nullptr,
     [](S s) { s.dither = 1, s.dither_level = 40, s.dither_type = 4; }},
    {"dither_clamps_and_on_ends",
     {"dither,200", "dither,on,3"},
     nullptr,
     [](S s) { s.dither = 1, s.dither_level = 127; }},
    {"high_color_empty_values",
     {"high_color,10", "low_color,1,2,300"},
     nullptr,
     [](S s) {
         // Missing colour parts count as 0 and do not keep their old value, so "high_color,10"
         // yields 10, 0, 0.
         s.high_color_r = 10, s.high_color_g = s.high_color_b = 0;
         // Each part is clamped separately, which is why only the 300 changes, to 255.
         s.low_color_r = 1, s.low_color_g = 2, s.low_color_b = 255;
     }},
    {"copper_shade_bare_nothing", {"copper_shade"}, nullptr, [](S) {}},
    {"copper_shade_on",
     {"copper_shade,on", "copper,10,top_bottom"},
     nullptr,
     [](S s) { s.copper_shade = 1, s.copper = 1, s.copper_level = 10, s.copper_type = 6; }},
    {"modulo_5_keeps_type_0", {"modulo,5", "modulo_type,3"}, nullptr, [](S s) { s.modulo = 1; }},
    {"gamma_generator_keeps_level", {"gamma_level_gen,2"}, nullptr, [](S s) { s.gamma_level_gen = 2; }},
    {"threshold_word_without_level",
     {"trashhold,,rgb", "trashhold_level_gen,1"},
     nullptr,
     [](S s) { s.trashhold = 1, s.trashhold_mix = 1, s.trashhold_level_gen = 1; }},
    {"anaglyph",
     {"anaglyph,500,r-g"},
     nullptr,
     [](S s) { s.anaglyph = 1, s.anaglyph_level = 320, s.anaglyph_type = 1; }},
    {"hue_clamp_and_bare",
     {"hue,400", "hue_level_gen,3", "hue"},
     nullptr,
     [](S s) { s.hue = 1, s.hue_level = 0, s.hue_level_gen = 3; }},
    {"saturation_clamped",
     {"saturation,200", "saturation_level,-1"},
     nullptr,
     [](S s) { s.saturation = 1, s.saturation_level = 0; }},
    {"gray_on_off",
     {"gray,whatever", "nega", "gray,0"},
     [](S s) { s.gray = 1; },
     [](S s) { s.gray = 0, s.nega = 1; }},
    {"gray_any_value_is_on", {"gray,banana"}, nullptr, [](S s) { s.gray = 1; }},
};

// GAPPER keeps a set frame count and a count in use, and these rows pin how they move together.
// "gapper,1" means on, so it keeps the set count of 20 and copies it over the 5 in use.
// "gapper,100" is a count, clamped to 64 and written to both. "gapper_frames,1" is raised to the
// minimum of 2 in both. Elsewhere a word that is not a variant can still switch its effect on:
// "emboss,dark" sets emboss and leaves type 2 in place.
const LineCase BLUR_CASES[] = {
    {"emboss_light", {"emboss,light"}, nullptr, [](S s) { s.emboss = 1, s.emboss_type = 1; }},
    {"emboss_on_keeps_variant", {"emboss,on"}, [](S s) { s.emboss_type = 2; }, [](S s) { s.emboss = 1; }},
    {"emboss_dark_keeps_variant", {"emboss,dark"}, [](S s) { s.emboss_type = 2; }, [](S s) { s.emboss = 1; }},
    {"emboss_levels",
     {"emboss_x,-40", "emboss_y,5", "emboss_level,200", "emboss_type,shadow"},
     nullptr,
     [](S s) { s.emboss_x = -32, s.emboss_y = 5, s.emboss_level = 127, s.emboss_type = 2; }},
    {"difference",
     {"difference,shadow", "difference,0", "difference_type,light"},
     nullptr,
     [](S s) { s.difference = 0, s.difference_type = 1; }},
    {"offset_as_blend_word_and_keyword",
     {"feedback,300,offset", "offset"},
     nullptr,
     [](S s) { s.feedback = 1, s.feedback_level = 255, s.feedback_fader = 7, s.offset = 1; }},
    {"feedback_lumacut",
     {"feedback,300,lumacut"},
     nullptr,
     [](S s) { s.feedback = 1, s.feedback_level = 255, s.feedback_fader = 8; }},
    {"feedback_on_ignores_blend", {"feedback,on,lumacut"}, nullptr, [](S s) { s.feedback = 1; }},
    {"feedback_and_merge_fields",
     {"feedback_fader,lumacutinv", "feedback_level_dir,down", "merge_level,-3", "merge_fader,dif",
      "merge_level_dir,up", "merge_swap", "merge_level_gen,4", "feedback_level_dir,sideways"},
     [](S s) { s.merge_level = 9, s.merge_level_dir = 1; },
     [](S s) {
         // "sideways" is the last line and matches no direction, so the 1 stored by "down" must
         // survive it. The -3 for the merge level becomes 0, replacing the 9 set beforehand.
         s.feedback_fader = 9, s.feedback_level_dir = 1, s.merge_level = 0, s.merge_fader = 6;
         // The direction starts at 1 in this row, so the 0 proves that "up" is written and not
         // merely left at its default.
         s.merge_level_dir = 0, s.merge_swap = 1, s.merge_level_gen = 4;
     }},
    {"merge_swap_off",
     {"merge_swap,off", "merge,20,add"},
     [](S s) { s.merge_swap = 1; },
     [](S s) { s.merge_swap = 0, s.merge = 1, s.merge_level = 20, s.merge_fader = 4; }},
    {"font_bare_then_rgb",
     {"font,,rgb"},
     [](S s) { s.font_face = 3; },
     [](S s) { s.font = 1, s.font_face = 0, s.font_mix = 1; }},
    {"no_fonts_or_maps_keep_index_0",
     {"font,5", "font_face,3", "offset_map,2"},
     [](S s) { s.font_face = 2, s.offset_map = 1; },
     [](S s) { s.font = 1, s.font_face = 0, s.offset_map = 0; }},
    {"gapper_1_resets_count_in_use",
     {"gapper,1"},
     [](S s) { s.gapper_frames = 20, s.gapper_frames_now = 5; },
     [](S s) { s.gapper = 1, s.gapper_frames_now = 20; }},
    {"gapper_100",
     {"gapper,100"},
     nullptr,
     [](S s) { s.gapper = 1, s.gapper_frames = s.gapper_frames_now = 64; }},
    {"gapper_bare_and_off",
     {"gapper", "gapper,0"},
     [](S s) { s.gapper_frames_now = 3; },
     [](S s) { s.gapper_frames_now = 8; }},
    {"gapper_frames_and_xfd",
     {"gapper_frames,1", "gapper_xfd,off"},
     nullptr,
     [](S s) { s.gapper_frames = s.gapper_frames_now = 2, s.gapper_xfd = 0; }},
    {"blur_and_vectorize_clamps",
     {"blur_size,0", "vectorize_level,50", "blur,9"},
     nullptr,
     [](S s) { s.blur = 1, s.blur_size = 6, s.vectorize_level = 200; }},
    {"vectorize_both_spellings", {"vecetoriz_level_gen,3"}, nullptr, [](S s) { s.vectorize_level_gen = 3; }},
    {"vectorize_generator_and_type",
     {"vectorize_level_gen,3", "vectorize_type,wire_luma", "vectorize,5000"},
     nullptr,
     [](S s) { s.vectorize_level_gen = 3, s.vectorize_type = 0, s.vectorize = 1, s.vectorize_level = 1000; }},
    {"countour",
     {"countour,5", "countour_type,dark_rgb", "countour_step_gen,off"},
     [](S s) { s.countour_step_gen = 2; },
     [](S s) { s.countour = 1, s.countour_step = 16, s.countour_type = 5, s.countour_step_gen = 0; }},
    {"luma_pixel_and_blur",
     {"luma_blur,20,dark_rgb", "luma_pixel,,light_rgb", "luma_pixel_size,256"},
     nullptr,
     [](S s) {
         // Type numbers belong to the keyword, not to the word: "dark_rgb" is 3 here but 5 for
         // "countour_type" in the row above. A shared word list would break one of the two.
         s.luma_blur = 1, s.luma_blur_size = 20, s.luma_blur_type = 3;
         s.luma_pixel = 1, s.luma_pixel_type = 2, s.luma_pixel_size = 255;
     }},
    {"gausian",
     {"gausian,0", "gausian_type,7", "gausian_size,-4", "gausian_size_gen,2"},
     [](S s) { s.gausian = 1; },
     [](S s) { s.gausian = 0, s.gausian_type = 2, s.gausian_size = 0, s.gausian_size_gen = 2; }},
    {"offset_fields",
     {"offset,40", "offset_antialias,off", "offset_level_gen,1"},
     nullptr,
     [](S s) { s.offset = 1, s.offset_level = 40, s.offset_antialias = 0, s.offset_level_gen = 1; }},
    {"mosaic_emboss_blur_pixelate",
     {"mosaic,300", "emboss_blur,3", "pixelate_interpol,,x"},
     nullptr,
     [](S s) {
         // 300 is cut to 255 for the mosaic size, while the 3 for the emboss blur is within range
         // and passes unchanged.
         s.mosaic = 1, s.mosaic_size = 255, s.emboss_blur = 1, s.emboss_blur_size = 3,
         s.pixelate_interpol = 1;
     }},
};

// The prefix becomes part of the test name, as in
// Global/PfxLines.ChangeExactlyTheirFields/zoom_2_sets_size, so labels need to be unique only
// within their table. A new table needs its own instantiation with a new prefix, or its rows never
// run.
INSTANTIATE_TEST_SUITE_P(Global, PfxLines, testing::ValuesIn(GLOBAL_CASES), case_name);
INSTANTIATE_TEST_SUITE_P(Geometry, PfxLines, testing::ValuesIn(GEOMETRY_CASES), case_name);
INSTANTIATE_TEST_SUITE_P(Colour, PfxLines, testing::ValuesIn(COLOUR_CASES), case_name);
INSTANTIATE_TEST_SUITE_P(Blur, PfxLines, testing::ValuesIn(BLUR_CASES), case_name);

// Lines whose keyword, word or values match nothing leave the record and the shared levels as they
// were, byte for byte, on the defaults and on a record with everything set.
TEST_F(PfxTest, UnknownKeywordsAndWordsChangeNothing) {
    // Many entries are near misses of valid lines: a number one past the range, a word with a
    // missing or extra ending, or a keyword joined by a blank. Others are empty, only commas,
    // longer than the 31 characters kept of a field, or very long.
    const std::vector<std::string> lines = {"sharpen,3",
                                            "kaleido_type,v3",
                                            "emboss_type,dark",
                                            "feedback_fader,multiply",
                                            "strobo,3",
                                            "copper_shade",
                                            "gen,5,sin,10",
                                            "pipeline,sharpen,1,1",
                                            "flip_hor,yes",
                                            "",
                                            ",",
                                            ",,,",
                                            "3dplane_angle_control,w",
                                            "vectorize_type,",
                                            "zoom2x_pos",
                                            "red_80%",
                                            "nega_on",
                                            "zoom size,4",
                                            "rotate_90,1",
                                            "mosaic_8_16,1",
                                            "screenshot,1",
                                            "fader_snap",
                                            "gen,1,jitter,4",
                                            "pipeline,,1,1",
                                            "pixelate_interpol_size_gen_and_more_than_31_characters,1",
                                            std::string(100000, 'x'),
                                            "stretch_type,HOR_",
                                            "trashhold_mix,rgba",
                                            "merge_level_dir,0"};
    PfxSettings busy = defaults();
    // Filling each byte with 0x77 puts 2004318071 into a four-byte field, far beyond ranges such
    // as 0 to 255. A parser that clamped or rewrote a field while finding no match would leave the
    // defaults looking untouched, but would change this record.
    std::memset(&busy, 0x77, sizeof busy);
    for (const PfxSettings& start : {defaults(), busy}) {
        // The record is copied once per start and not per line, so after one line does damage the
        // lines after it fail too. The first reported line is the one to look at.
        PfxSettings s = start;
        for (const std::string& line : lines) {
            pfx_parse_line(&s, 1, line);
            // Only the first 40 characters are printed, because one of the lines is 100000
            // characters long.
            EXPECT_TRUE(same(s, start)) << line.substr(0, 40) << differing_bytes(s, start);
        }
        EXPECT_EQ(PFX_LENS_LEVEL, 64);
        EXPECT_EQ(PFX_TWIRL_LEVEL, 64);
    }
}

// An on/off switch is off for "off" and "0" and on for any other value, as before; a value that is
// neither a switch word nor wholly a number is answered as naming nothing.
TEST_F(PfxTest, AnOnOffSwitchAnswersWordsItDoesNotKnow) {
    // Off is decided by the text and not by the number: "0" is off, but "00" and "-0" are on,
    // without a fault because they are whole numbers. "0.0" and "2x" are not, so they switch on
    // and also report a name fault. The expected "read" text is empty in every row, faults
    // included.
    const struct {
        const char* line;
        int32_t on;
        LineFaultKind kind;
        const char* read;
    } cases[] = {
        {"gray,on", 1, LINE_FAULT_NONE, ""},   {"gray,off", 0, LINE_FAULT_NONE, ""},
        {"gray,1", 1, LINE_FAULT_NONE, ""},    {"gray,0", 0, LINE_FAULT_NONE, ""},
        {"gray", 1, LINE_FAULT_NONE, ""},      {"gray,00", 1, LINE_FAULT_NONE, ""},
        {"gray,-0", 1, LINE_FAULT_NONE, ""},   {"gray,7", 1, LINE_FAULT_NONE, ""},
        {"gray,of", 1, LINE_FAULT_NAME, ""},   {"gray,offf", 1, LINE_FAULT_NAME, ""},
        {"gray,nope", 1, LINE_FAULT_NAME, ""}, {"gray,0.0", 1, LINE_FAULT_NAME, ""},
        {"gray,2x", 1, LINE_FAULT_NAME, ""},   {"gray,-1.5", 1, LINE_FAULT_NAME, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PfxSettings s = defaults();
        // Starting from the opposite state makes the check meaningful: a line that wrote nothing
        // would leave the wrong value and fail.
        s.gray = c.on ? 0 : 1;
        LineFault fault{};
        // The return value is true even for rows with a fault, so a caller that wants to know
        // about an odd value has to look at the fault and not at the result.
        ASSERT_TRUE(pfx_parse_line(&s, 1, c.line, &fault));
        EXPECT_EQ(s.gray, c.on);
        EXPECT_EQ(fault.kind, c.kind);
        // Field 1 is the value straight after the keyword, as with "nope" in "gray,nope". Without
        // a fault the number stays 0.
        EXPECT_EQ(fault.field, c.kind == LINE_FAULT_NONE ? 0 : 1);
        EXPECT_STREQ(fault.read, c.read);
    }
    // A switch of two fields sets both, whatever it answers.
    PfxSettings s = defaults();
    LineFault fault{};
    // The fault does not hold back the write: both fields below must be 1 although the word is
    // unknown.
    pfx_parse_line(&s, 1, "zoom2x,nope", &fault);
    EXPECT_EQ(s.zoom2x, 1);
    EXPECT_EQ(s.zoom2x_target, 1);
    EXPECT_EQ(fault.kind, LINE_FAULT_NAME);
}

// An index runs from 0 to the loaded count minus one. With three fonts, 5 becomes 2 and -1 becomes
// 0, while 1 passes unchanged; with two offset maps, 9 becomes 1 and -4 becomes 0. The counts have
// to be set before parsing, since the clamp is applied as a line is read.
TEST_F(PfxTest, FontAndOffsetRangesEndAtTheLoadedCount) {
    PFX_FONT_COUNT = 3;
    PFX_OFFSET_COUNT = 2;
    PfxSettings s = defaults();
    parse(&s, {"font,5"});
    EXPECT_EQ(s.font_face, 2);
    parse(&s, {"font_face,-1", "offset_map,9"});
    EXPECT_EQ(s.font_face, 0);
    EXPECT_EQ(s.offset_map, 1);
    parse(&s, {"font_face,1", "offset_map,-4"});
    EXPECT_EQ(s.font_face, 1);
    EXPECT_EQ(s.offset_map, 0);
}

// The zoom centre's range follows the frame, so the default centre of a large frame lies inside it.
TEST_F(PfxTest, ZoomCentreRangeFollowsTheFrame) {
    // The frame has to be resized before any line is read. On this wider frame 1000 is a valid
    // centre and is kept, whereas the geometry table expects the same line to be cut to 639.
    start(1280, 720);
    PfxSettings s = defaults();
    parse(&s, {"zoom2x_pos_x,1000", "zoom2x_pos_y,700"});
    EXPECT_EQ(s.zoom2x_pos_x, 1000);
    EXPECT_EQ(s.zoom2x_pos_y, 700);
    // Positions end at the last pixel, so 5000 gives 1279 and 719, and 1280, the first value
    // outside, also gives 1279. The kaleidoscope size is a length and not a position, so it may
    // reach the full height of 720.
    parse(&s, {"zoom2x_pos_x,5000", "zoom2x_pos_y,5000", "pos_x,1280", "kaleido_size,5000"});
    EXPECT_EQ(s.zoom2x_pos_x, 1279);
    EXPECT_EQ(s.zoom2x_pos_y, 719);
    EXPECT_EQ(s.pos_x, 1279);
    EXPECT_EQ(s.kaleido_size, 720);
    PfxSettings back = defaults();
    // The target already holds the defaults, so this catches a written line that reads back as
    // something else, for example a default centre clamped to a smaller frame.
    parse(&back, serialize(defaults()));
    EXPECT_TRUE(same(back, defaults())) << differing_bytes(back, defaults());
}

} // namespace
} // namespace tv::test
