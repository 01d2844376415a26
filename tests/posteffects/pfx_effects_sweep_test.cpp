// Every effect with every variant and with fields beyond their keyword ranges (as the input handling or
// a morph may leave them), over frames of exact size: odd heights, a frame exactly as wide as the smooth
// mirror's band, frames higher than wide and very wide. Every frame, map and table an effect may write
// lies between guards checked after each run, so a write past one fails the test in any build; under
// AddressSanitizer a read past one fails it too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "pfx_effect_fixture.h"

namespace tv::test {
namespace {

using Set = std::function<void(PfxSettings&)>;

// One run of a family: command lines for the record first, then an optional direct change to its
// fields. The lines switch effects on the way a user's commands would, and the setter then puts in
// values that the lines are not used for.
struct Variant {
    // May be empty, as in the rotate family, whose variants work through the setter alone.
    std::vector<std::string> lines;
    // May be left empty as {}, and the sweep then keeps the record as the lines made it.
    Set set;
};

// The families, addressed by their position here. The name becomes part of a test name once its
// spaces are underscores, so keep names distinct and to letters, digits and spaces. "lens twirl"
// is also compared by its text to choose the pointer positions, so renaming it here alone would
// leave that family with one position. The order of variants matters too: the first of each family
// is the one run at 1280 x 720.
const std::vector<std::pair<const char*, std::vector<Variant>>> EFFECTS = {
    {"rotate",
     {{{}, [](PfxSettings& s) { s.rotate_90 = 1; }},
      {{}, [](PfxSettings& s) { s.rotate_90 = s.rotate_90_dir = 1; }},
      {{}, [](PfxSettings& s) { s.rotate_90 = s.rotate_90_fit = 1; }},
      {{}, [](PfxSettings& s) { s.rotate_90 = s.rotate_90_fit = s.rotate_90_dir = 1; }}}},
    {"flip mirror",
     {{{"flip_hor,on", "flip_ver,on"},
       [](PfxSettings& s) { s.flip_hor_fade = 1, s.flip_ver_fade = 2, s.fade_level = 99; }},
      {{"mirror_hor,on", "mirror_ver,on"}, [](PfxSettings& s) { s.mirror_hor_fade = 2, s.fade_level = 300; }},
      {{"mirror_hor_cross,on", "mirror_ver_cross,on"},
       [](PfxSettings& s) { s.mirror_hor_cross_fade = 1, s.mirror_ver_cross_fade = 2, s.fade_level = -5; }}}},
    {"zoom",
     {{{"zoom2x,on"}, [](PfxSettings& s) { s.zoom2x_pos_x = 100000, s.zoom2x_pos_y = -7; }},
      {{"zoom2x,on"},
       [](PfxSettings& s) { s.zoom2x_pos_x = -100000, s.zoom2x_pos_y = 100000, s.zoom2x_step = 7; }},
      {{"zoom,on", "zoom_size,320"}, {}},
      {{"zoom,on", "zoom_size_gen,1"}, [](PfxSettings& s) { s.zoom_size = 50000, s.gen[0].out_y = 9999; }},
      {{"zoom,on"}, [](PfxSettings& s) { s.zoom_size = -40; }}}},
    {"shift stretch tile",
     {{{}, [](PfxSettings& s) { s.pos_x = -100001, s.pos_y = 99999; }},
      {{"stretch,255,skew_hor"}, {}},
      {{"stretch,0,skew_ver"}, {}},
      {{"stretch,on"}, [](PfxSettings& s) { s.stretch_level = 100000, s.stretch_type = 1; }},
      {{"tile,on", "tile_size,255"}, {}},
      {{"tile,on"}, [](PfxSettings& s) { s.tile_size = 100000; }}}},
    {"lens twirl",
     {{{"lens,255"}, {}}, {{"twirl,1"}, {}}, {{"twirl,255"}, {}}, {{"lens,0", "twirl,on"}, {}}}},
    {"offset",
     {{{"offset,on", "offset_level,128"}, [](PfxSettings& s) { s.offset_map = 3; }},
      {{"offset,on"}, [](PfxSettings& s) { s.offset_level = 100000; }}}},
    {"sphere plane kaleido",
     {{{"3dsphere,on", "3dsphere_size,255", "3dsphere_type,dark"}, {}},
      {{"3dsphere,on"}, [](PfxSettings& s) { s.sphere3d_size = 100000; }},
      {{"3dsphere,on"}, [](PfxSettings& s) { s.sphere3d_size = -3; }},
      {{"3dplane,on", "3dplane_angle_x,0", "3dplane_angle_y,511", "3dplane_scale,255", "3dplane_pos_x,-64"},
       {}},
      {{"3dplane,on", "3dplane_angle_gen,1"},
       [](PfxSettings& s) { s.plane3d_angle_control = 7, s.plane3d_scale = -9; }},
      {{"kaleido,32,v1", "kaleido_rot,64", "kaleido_pos_y,-64"}, {}},
      {{"kaleido,5000,v2", "kaleido_rot,-64", "kaleido_pos_x,64"}, {}},
      {{"kaleido,on"}, [](PfxSettings& s) { s.kaleido_size = -100, s.kaleido_type = 9; }}}},
    {"histo vertical",
     {{{"histodistort,on", "histodistort_level,320"}, {}},
      {{"histodistort,on"}, [](PfxSettings& s) { s.histodistort_level = 100000; }},
      {{"vertical3d,255,line_rgb"}, {}},
      {{"vertical3d,255,wire_luma"}, {}},
      {{"vertical3d,255,wire_rgb"}, {}},
      {{"vertical3d,255,alfa_luma"}, {}},
      {{"vertical3d,on"}, [](PfxSettings& s) { s.vertical3d_size = 100000, s.vertical3d_type = 9; }}}},
    {"colour",
     {{{"gray,on", "nega,on", "strobo,on", "strobo_delay,0", "strobo_xfd,1"}, {}},
      {{"trashhold,255,rgb", "posterize,1", "hue,383", "saturation,127"}, {}},
      {{"trashhold,0,luma", "posterize,255", "saturation,0", "rgb_level,0", "gamma,0"}, {}},
      {{"posterize,on", "hue,on", "gamma,on", "saturation,on", "anaglyph,on"},
       [](PfxSettings& s) {
           // The lines switch four of these effects on at their stored levels, and the setter then
           // replaces the levels. Hue and red go below zero while the others go far above, so a
           // single render meets both signs.
           s.posterize_level = 100000, s.hue_level = -5, s.gamma_level = 100000, s.saturation_level = 100000;
           s.anaglyph_level = 100000, s.red_level = -7, s.green_level = 100000;
       }},
      {{"anaglyph,320,r-g", "modulo,on"}, [](PfxSettings& s) { s.modulo_type = 9; }}}},
    {"dither copper",
     {{{"dither,127,0"}, {}},
      {{"dither,1,1"}, {}},
      {{"dither,64,2"}, {}},
      {{"dither,64,3"}, {}},
      {{"dither,64,4"}, {}},
      {{"dither,on"}, [](PfxSettings& s) { s.dither_type = 9, s.dither_level = 100000; }},
      {{"copper,255,left_right", "copper_shade,on"}, {}},
      {{"copper,255,top_bottom", "copper_shade,on"}, {}},
      {{"copper,on"}, [](PfxSettings& s) { s.copper_level = 100000, s.copper_type = 9; }}}},
    {"mosaic pixelate",
     {{{"mosaic,255", "pixelate_interpol,255"}, {}},
      {{"mosaic,1", "pixelate_interpol,1"}, {}},
      {{"mosaic,on", "pixelate_interpol,on"},
       [](PfxSettings& s) { s.mosaic_size = 100000, s.pixelate_interpol_size = 100000; }},
      {{}, [](PfxSettings& s) { s.mosaic_8_16 = 1, s.mosaic_8_16_type = 0; }},
      {{}, [](PfxSettings& s) { s.mosaic_8_16 = 1, s.mosaic_8_16_type = 1; }},
      {{}, [](PfxSettings& s) { s.mosaic_8_16 = 1, s.mosaic_8_16_type = 2; }},
      {{}, [](PfxSettings& s) { s.mosaic_8_16 = 1, s.mosaic_8_16_type = 3; }},
      {{}, [](PfxSettings& s) { s.mosaic_8_16 = 1, s.mosaic_8_16_type = 4; }},
      {{}, [](PfxSettings& s) { s.mosaic_8_16 = 1, s.mosaic_8_16_type = 5; }},
      {{}, [](PfxSettings& s) { s.mosaic_8_16 = 1, s.mosaic_8_16_type = 9; }}}},
    {"blur",
     {{{"blur,1", "gausian,255", "gausian_type,0"}, {}},
      {{"blur,3", "gausian,1", "gausian_type,1"}, {}},
      {{"blur,6", "gausian,128", "gausian_type,2"}, {}},
      {{"blur,on", "gausian,on"}, [](PfxSettings& s) { s.blur_size = 9, s.gausian_size = 100000; }},
      {{"luma_blur,255,light_luma", "luma_pixel,255,dark_rgb"}, {}},
      {{"luma_blur,1,dark_rgb", "luma_pixel,1,light_luma"}, {}},
      {{"luma_blur,on", "luma_pixel,on"},
       [](PfxSettings& s) {
           // Sizes and types go out of range together, so an unknown type is met along with an
           // oversized radius, not just with a valid one.
           s.luma_blur_size = 100000, s.luma_pixel_size = 100000, s.luma_blur_type = 9, s.luma_pixel_type = 9;
       }}}},
    {"relief font",
     {{{"emboss,normal", "emboss_level,127", "emboss_x,32", "emboss_y,-32", "emboss_blur,255"}, {}},
      {{"emboss,shadow", "emboss_x,-32", "emboss_y,32", "emboss_blur,1"}, {}},
      {{"emboss,on", "emboss_blur,on"},
       [](PfxSettings& s) { s.emboss_type = 9, s.emboss_x = 100000, s.emboss_blur_size = 100000; }},
      {{"countour,16,cntr_luma"}, {}},
      {{"countour,255,dark_rgb"}, {}},
      {{"countour,on"}, [](PfxSettings& s) { s.countour_step = -3, s.countour_type = 9; }},
      {{"font,on", "font_mix,rgb"}, {}},
      {{"font,on"}, [](PfxSettings& s) { s.font_face = 100000; }}}},
    {"frame memory",
     {{{"feedback,200,offset", "merge,100,lumacutinv", "merge_level_dir,down"}, {}},
      {{"feedback,255,colorize", "feedback_level_dir,down", "merge,255,addsatur", "merge_swap,on"}, {}},
      {{"feedback,on", "merge,on"},
       [](PfxSettings& s) {
           // The two effects are pushed in opposite directions, feedback far above its range and
           // merge below zero, with both faders at 99.
           s.feedback_level = 100000, s.feedback_fader = 99, s.merge_level = -9, s.merge_fader = 99;
       }},
      {{"gapper,2", "gapper_xfd,1", "difference,light"}, {}},
      {{"gapper,64", "difference,shadow"}, [](PfxSettings& s) { s.gapper_frames_now = 100000; }},
      {{}, [](PfxSettings& s) { s.screenshot_take = 1, s.fader_snap = 1; }},
      {{}, [](PfxSettings& s) { s.screenshot_present = 1, s.difference = 1, s.difference_type = 9; }}}},
    {"raster vectorize",
     {{{"raster_type,0"}, [](PfxSettings& s) { s.raster = 1; }},
      {{"raster,5"}, {}},
      {{"raster,6"}, {}},
      {{"raster,7", "vectorize,200", "vectorize_type,wire_luma"}, {}},
      {{"raster,on", "vectorize,1000", "vectorize_type,flat_luma"},
       [](PfxSettings& s) { s.raster_type = 12; }},
      {{"vectorize,on"}, [](PfxSettings& s) { s.vectorize_level = 100000, s.vectorize_type = 9; }}}},
};

// With a band of 256 pixels, the smooth mirror starts it at (n - 256) / 2. At 256 x 256 that is 0
// in both directions, so the band fills the frame with no kept part beside it. At 4096 x 120 the
// column band starts at 1920, while the 120 rows are too few for a band and mirror plainly.
const std::pair<int, int> SIZES[] = {{160, 120}, {160, 121}, {256, 256}, {176, 127}, {160, 240}, {4096, 120}};
// The first corner, the centre of a 160 x 120 frame, a point outside every size in SIZES, and the
// last pixel of 4096 x 120, which lies beyond the right edge of the narrower frames. The corner
// has to stay first, because a sweep limited to one position takes it.
const std::pair<int, int> POINTERS[] = {{0, 0}, {80, 60}, {-500, 9000}, {4095, 119}};

// The parameter is the frame size followed by the family's index in EFFECTS.
class PfxEffectsSweep : public PfxEffectTest,
                        public ::testing::WithParamInterface<std::tuple<std::pair<int, int>, int>> {};

// Runs one family at one size. The last two arguments are upper limits, cut to what the lists
// hold, so a large number means all of them. The fixture comes in by reference because this is a
// free function shared by both suites. A failed ASSERT returns from here alone, so a caller that
// adds steps after the call must check for failure itself.
void sweep(PfxEffectTest& t, std::pair<int, int> size, int family, size_t variants, size_t pointers) {
    // Declared first and so destroyed last, also when an ASSERT returns early.
    TempFolder folder;
    write_offset_maps(size.first, size.second);
    t.start_effects(size.first, size.second);
    // Flips the upper four bits of the three low bytes and leaves the top byte as it is: a byte
    // 0x12 becomes 0xE2. The frame is filled once here and not again in the loops, so later
    // variants work on what earlier ones left.
    t.fill([](int32_t x, int32_t y) { return coded(x, y) ^ 0x00F0F0F0u; });
    // Set up once for the whole family, so the variants share the same guarded buffers and
    // whatever content earlier ones left in them.
    t.guard_posteffect_buffers();
    const auto& list = EFFECTS[size_t(family)].second;
    // With a limit of 99 and the four rotate variants this is min(99, 4) = 4 rounds.
    for (size_t k = 0; k < std::min(variants, list.size()); ++k)
        for (size_t p = 0; p < std::min(pointers, std::size(POINTERS)); ++p) {
            const Variant& v = list[k];
            auto& records = t.records;
            const int C = PfxEffectTest::C;
            // Each round starts from a fresh record, or switches, out-of-range fields and counters
            // such as zoom2x_step would leak from the round before. The defaults depend on the
            // frame size, so this has to come after start_effects.
            records[C] = PfxTest::defaults();
            // The lines must run before the setter. In the zoom family "zoom_size_gen,1" is parsed
            // first and zoom_size = 50000 is written over the result; the other way round a line
            // could replace the extreme value.
            t.lines(v.lines);
            // Calling an empty std::function throws, hence the test.
            if (v.set) v.set(records[C]);
            PfxEffectTest::pointer(POINTERS[p].first, POINTERS[p].second);
            // Two renders, because the first changes state that the second starts from. The zoom2x
            // variant with zoom2x_step = 7, for instance, moves to step 8 in the first and stays
            // at 8 in the second, where the pixels are doubled instead of mapped.
            t.render();
            t.render();
            // The variant number counts from 0 in the family's list. The first failure ends the
            // sweep, so the remaining variants of this family and size do not run.
            ASSERT_TRUE(t.slots_distinct()) << EFFECTS[size_t(family)].first << " variant " << k;
            // An empty string means that no guard was touched. Checking in each round, not once at
            // the end, ties the damage to the variant that caused it.
            ASSERT_EQ(t.guards_damage(), "") << EFFECTS[size_t(family)].first << " variant " << k;
        }
}

// Six sizes by fifteen families give 90 tests, each with its own fixture, so damage in one family
// does not hide the results of another.
TEST_P(PfxEffectsSweep, EffectsStayInsideTheirBuffers) {
    // The order follows the tuple in the class's parameter: size first, then family.
    const auto [size, family] = GetParam();
    // Only the lens follows the pointer.
    const bool lens = std::string(EFFECTS[size_t(family)].first) == "lens twirl";
    // 99 lies above the length of the longest list, which has ten variants. The lens family runs 4
    // variants at 4 positions with 2 renders each, 32 renders per size.
    sweep(*this, size, family, 99, lens ? std::size(POINTERS) : 1);
}

// Combine yields its tuples in the order of its generators, which must match the fixture's
// parameter type. Range leaves out its end, so the indexes run from 0 to EFFECTS.size() - 1 and a
// new family joins without a change here.
INSTANTIATE_TEST_SUITE_P(Sizes, PfxEffectsSweep,
                         ::testing::Combine(::testing::ValuesIn(SIZES),
                                            ::testing::Range(0, int(EFFECTS.size()))),
                         [](const auto& info) {
                             const auto s = std::get<0>(info.param);
                             // A copy, so that replacing the spaces leaves the family's name in
                             // EFFECTS alone.
                             std::string n = EFFECTS[size_t(std::get<1>(info.param))].first;
                             // GoogleTest accepts letters, digits and underscores in a parameter
                             // name, so spaces have to go.
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             // "flip mirror" at 160 x 121 becomes flip_mirror_160x121. The size
                             // keeps names unique, since each family appears once per size.
                             return n + "_" + std::to_string(s.first) + "x" + std::to_string(s.second);
                         });

// At the show's size, the first variant of each family with the pointer in the corner.
class PfxEffectsSweepShowSize : public PfxEffectTest, public ::testing::WithParamInterface<int> {};

// Here the parameter is the family's index itself, without a size.
TEST_P(PfxEffectsSweepShowSize, EffectsStayInsideTheirBuffers) {
    // Limits of 1 and 1 take variant 0 at pointer (0, 0), which keeps this large frame to two
    // renders per family.
    sweep(*this, {1280, 720}, GetParam(), 1, 1);
}

// Shares the index range of the sweep above, so both suites cover the same families.
INSTANTIATE_TEST_SUITE_P(Families, PfxEffectsSweepShowSize, ::testing::Range(0, int(EFFECTS.size())),
                         [](const auto& info) {
                             // info.param is a plain int here, not a tuple as in the suite above.
                             std::string n = EFFECTS[size_t(info.param)].first;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             // No size is needed in the name, because each family runs once in
                             // this suite.
                             return n;
                         });

} // namespace
} // namespace tv::test
