/*
 * Describes the text commands of the effects as data and gives the helpers that work on that data.
 * A row of PFX_KEYWORDS ties a keyword to a form, up to three settings fields, a range and a word
 * list. pfx_keyword_find picks the row, pfx_word_find and pfx_range_clamp turn an argument into a
 * legal number, and pfx_field_set stores it; pfx_field_get and pfx_word go the other way. Fields
 * are reached by their place in the record, except the lens and twirl levels, which are globals
 * outside it. The keyboard and knob code uses the same field access, but brings limits of its own.
 */
#include "posteffects/pfx_keywords.h"

#include <cstddef>
#include <cstring>

#include "base/startup_state.h"
#include "posteffects/pfx_buffers.h"

namespace tv {

// In these lists a word's position is the number stored in the settings, so "luma" is 0 and "rgb"
// is 1. Reordering or inserting words changes what stored numbers mean. The closing nullptr is
// what stops pfx_word_find and pfx_word, so each list needs it.
const char* const PFX_WORDS_MIX[] = {"luma", "rgb", nullptr};
const char* const PFX_WORDS_VERTICAL3D[] = {"line_luma", "line_rgb",  "wire_luma",
                                            "wire_rgb",  "alfa_luma", nullptr};
// The keyboard's radio keys for sphere3d set 0 and 1 directly, so this order has to agree with
// them.
const char* const PFX_WORDS_SPHERE3D[] = {"light", "dark", nullptr};
// Shared by emboss and difference, so a change here reaches both effects and the radio keys that
// select their types by number.
const char* const PFX_WORDS_RELIEF[] = {"normal", "light", "shadow", nullptr};
const char* const PFX_WORDS_LUMA[] = {"light_luma", "dark_luma", "light_rgb", "dark_rgb", nullptr};
// The keyboard shortcut cycles countour_type modulo 6, the number of words here; a longer list
// needs that count raised too.
const char* const PFX_WORDS_COUNTOUR[] = {"cntr_luma", "light_luma", "dark_luma", "cntr_rgb",
                                          "light_rgb", "dark_rgb",   nullptr};
// Used for both feedback_fader and merge_fader. The order must match the mode numbers of
// pfx_blend_mode, from "cross" at 0 through "offset" at 7 to "lumacutinv" at 9; the shortcuts for
// both fields wrap at 10.
const char* const PFX_WORDS_BLEND[] = {"cross", "lumakey", "lumashade", "colorize",   "add",  "addsatur",
                                       "dif",   "offset",  "lumacut",   "lumacutinv", nullptr};
const char* const PFX_WORDS_DIR[] = {"up", "down", nullptr};
// pfx_fx_vectorize tests these numbers directly: 0 draws wires and 1 fills the triangles.
const char* const PFX_WORDS_VECTORIZE[] = {"wire_luma", "flat_luma", nullptr};
const char* const PFX_WORDS_KALEIDO[] = {"v1", "v2", nullptr};
const char* const PFX_WORDS_STRETCH[] = {"hor", "ver", "skew_hor", "skew_ver", nullptr};
// "left" is 0 and "top_bottom" is 6, in step with the shortcut that cycles copper_type modulo 7.
const char* const PFX_WORDS_COPPER[] = {"left", "right",      "top",        "bottom",
                                        "all",  "left_right", "top_bottom", nullptr};
const char* const PFX_WORDS_ANAGLYPH[] = {"r-b", "r-g", nullptr};
const char* const PFX_WORDS_AXIS[] = {"x", "y", "z", nullptr};

namespace {

// A field of the record by its place and width.
static_assert(sizeof(PfxSettings) < 32768, "field places are 16-bit");
// Kept short for the table's sake and undefined right after it, so the one-letter name does not
// leak into the functions below.
#define F(member) PFX_FIELD(member)
// Fills a field column that a row does not use. The negative place makes pfx_field_get return 0
// and pfx_field_set do nothing, so an absent field cannot touch the record.
constexpr PfxField NONE{-1, 0, PFX_IN_RECORD};
// The place is -1 here as well, but the shared tag is tested first and leads to PFX_LENS_LEVEL.
// Being outside the record, this level is one value for all channels and is not part of what
// pfx_copy_channel copies.
constexpr PfxField LENS_LEVEL{-1, 4, PFX_SHARED_LENS};
constexpr PfxField TWIRL_LEVEL{-1, 4, PFX_SHARED_TWIRL};

constexpr PfxRange R(int32_t lo, int32_t hi) {
    return {lo, hi, LIM_FIXED};
}
// For upper bounds known only at run time, such as the frame size or the number of loaded fonts.
// The 0 stored as hi is a filler that pfx_range_clamp replaces according to the limit.
constexpr PfxRange UPTO(int32_t lo, PfxLimit limit) {
    return {lo, 0, limit};
}
constexpr PfxRange BYTE = R(0, 255);

// One builder per form, so that each table row reads as keyword, fields, range and words.
constexpr PfxKeyword row(const char* k, PfxForm form, PfxField a, PfxField b, PfxField c, PfxRange r,
                         const char* const* words, int32_t value) {
    // The meaning of value depends on the form: presets keep the number to store there, lens rows
    // the twirl mode, and effect_always the highest variant number.
    return {k, form, {a, b, c}, r, words, value};
}
// The second field accompanies the switch, as strobo_fade_dir does for strobo.
constexpr PfxKeyword sw(const char* k, PfxField f, PfxField also = NONE) {
    return row(k, PF_SWITCH, f, also, NONE, {}, nullptr, 0);
}
constexpr PfxKeyword strict_sw(const char* k, PfxField f) {
    return row(k, PF_STRICT_SWITCH, f, NONE, NONE, {}, nullptr, 0);
}
// The range belongs to the level and the word list to the variant. Rows without a variant leave
// both at their defaults.
constexpr PfxKeyword effect(const char* k, PfxField on, PfxField level, PfxRange r, PfxField variant = NONE,
                            const char* const* words = nullptr) {
    return row(k, PF_EFFECT, on, level, variant, r, words, 0);
}
// number_hi serves a variant that is a plain number instead of a word. Dither uses it: no word
// list and a highest type of 4, the same bound as in its dither_type row.
constexpr PfxKeyword effect_always(const char* k, PfxField on, PfxField level, PfxRange r,
                                   PfxField variant = NONE, const char* const* words = nullptr,
                                   int32_t number_hi = 0) {
    return row(k, PF_EFFECT_ALWAYS, on, level, variant, r, words, number_hi);
}
constexpr PfxKeyword onoff(const char* k, PfxField f, PfxField also = NONE) {
    return row(k, PF_ONOFF, f, also, NONE, {}, nullptr, 0);
}
// One range covers up to three fields. rgb_level names red, green and blue this way, and
// gapper_frames pairs the set length with gapper_frames_now.
constexpr PfxKeyword level(const char* k, PfxField f, PfxRange r, PfxField f2 = NONE, PfxField f3 = NONE) {
    return row(k, PF_LEVEL, f, f2, f3, r, nullptr, 0);
}
// The three fields are the parts of one colour, in the order red, green, blue.
constexpr PfxKeyword level3(const char* k, PfxField a, PfxField b, PfxField c) {
    return row(k, PF_LEVEL3, a, b, c, BYTE, nullptr, 0);
}
constexpr PfxKeyword gen_sel(const char* k, PfxField f) {
    return row(k, PF_GENERATOR, f, NONE, NONE, {}, nullptr, 0);
}
constexpr PfxKeyword flag(const char* k, PfxField f) {
    return row(k, PF_FLAG, f, NONE, NONE, {}, nullptr, 0);
}
constexpr PfxKeyword word(const char* k, PfxField f, const char* const* words) {
    return row(k, PF_WORD, f, NONE, NONE, {}, words, 0);
}
constexpr PfxKeyword number(const char* k, PfxField f, PfxRange r) {
    return row(k, PF_NUMBER, f, NONE, NONE, r, nullptr, 0);
}
// The value comes from the row itself and has no range, so it must already suit the field it is
// meant for.
constexpr PfxKeyword preset(const char* k, PfxField f, int32_t value) {
    return row(k, PF_PRESET, f, NONE, NONE, {}, nullptr, value);
}
constexpr PfxKeyword switch_word(const char* k, PfxField on, PfxField variant, const char* const* words) {
    return row(k, PF_SWITCH_WORD, on, variant, NONE, {}, words, 0);
}
// Lens and twirl share the switch lens_twirl and differ by twirl_mode, 0 or 1, so a channel can
// have only one of them at a time. Their levels are separate globals, so each keeps its own value.
constexpr PfxKeyword lens(const char* k, PfxField shared_level, int32_t mode) {
    return row(k, PF_LENS, F(lens_twirl), shared_level, F(twirl_mode), BYTE, nullptr, mode);
}
// Names no field at all; the form alone tells which action is meant.
constexpr PfxKeyword global(const char* k, PfxForm form) {
    return row(k, form, NONE, NONE, NONE, {}, nullptr, 0);
}

} // namespace

// Several keywords are synonyms and must be changed together: "init" and "reset", "strobo" and
// "strobo_nega", and the two spellings of the vectorize generator. A range often appears twice,
// once in an effect's own row and once in its separate level row, and the two should stay equal.
// The colour presets are quarters of 255 rounded down: 75% is 191.25, stored as 191, then 127 and
// 63.
const PfxKeyword PFX_KEYWORDS[] = {
    // The channel as a whole, generators and editor positions.
    global("init", PF_INIT),
    global("reset", PF_INIT),
    preset("allfx_on", F(allfx), 1),
    preset("allfx_off", F(allfx), 0),
    preset("plusfx_on", F(plusfx), 1),
    preset("plusfx_off", F(plusfx), 0),
    level("plusfx_pos", F(plusfx_pos), R(0, 3)),
    global("gen", PF_GEN),
    global("pipeline", PF_PIPELINE),

    // Geometry and motion.
    sw("flip_hor", F(flip_hor)),
    sw("flip_ver", F(flip_ver)),
    sw("mirror_hor", F(mirror_hor)),
    sw("mirror_ver", F(mirror_ver)),
    sw("mirror_hor_cross", F(mirror_hor_cross)),
    sw("mirror_ver_cross", F(mirror_ver_cross)),
    effect("zoom", F(zoom), F(zoom_size), R(0, 320)),
    row("zoom_size", PF_ZOOM_SIZE, F(zoom_size), NONE, NONE, R(0, 320), nullptr, 0),
    gen_sel("zoom_size_gen", F(zoom_size_gen)),
    onoff("zoom2x", F(zoom2x), F(zoom2x_target)),
    flag("zoom2x_mouse", F(zoom2x_mouse)),
    level("zoom2x_pos_x", F(zoom2x_pos_x), UPTO(0, LIM_WIDTH_1)),
    level("zoom2x_pos_y", F(zoom2x_pos_y), UPTO(0, LIM_HEIGHT_1)),
    level("pos_x", F(pos_x), UPTO(0, LIM_WIDTH_1)),
    level("pos_y", F(pos_y), UPTO(0, LIM_HEIGHT_1)),
    level("shift_x", F(shift_x), R(-64, 64)),
    level("shift_y", F(shift_y), R(-64, 64)),
    level("shift_delay", F(shift_delay), BYTE),
    lens("lens", LENS_LEVEL, 0),
    level("lens_level", LENS_LEVEL, BYTE),
    lens("twirl", TWIRL_LEVEL, 1),
    level("twirl_level", TWIRL_LEVEL, BYTE),
    effect("kaleido", F(kaleido), F(kaleido_size), UPTO(32, LIM_HEIGHT), F(kaleido_type), PFX_WORDS_KALEIDO),
    word("kaleido_type", F(kaleido_type), PFX_WORDS_KALEIDO),
    level("kaleido_size", F(kaleido_size), UPTO(32, LIM_HEIGHT)),
    gen_sel("kaleido_size_gen", F(kaleido_size_gen)),
    level("kaleido_rot", F(kaleido_rot), R(-64, 64)),
    level("kaleido_pos_x", F(kaleido_pos_x), R(-64, 64)),
    level("kaleido_pos_y", F(kaleido_pos_y), R(-64, 64)),
    onoff("3dplane", F(plane3d)),
    level("3dplane_angle_x", F(plane3d_angle_x), R(0, 511)),
    level("3dplane_angle_y", F(plane3d_angle_y), R(0, 511)),
    level("3dplane_angle_z", F(plane3d_angle_z), R(0, 511)),
    gen_sel("3dplane_angle_gen", F(plane3d_angle_gen)),
    word("3dplane_angle_control", F(plane3d_angle_control), PFX_WORDS_AXIS),
    level("3dplane_scale", F(plane3d_scale), BYTE),
    level("3dplane_pos_x", F(plane3d_pos_x), R(-64, 64)),
    level("3dplane_pos_y", F(plane3d_pos_y), R(-64, 64)),
    effect("stretch", F(stretch), F(stretch_level), BYTE, F(stretch_type), PFX_WORDS_STRETCH),
    word("stretch_type", F(stretch_type), PFX_WORDS_STRETCH),
    level("stretch_level", F(stretch_level), BYTE),
    gen_sel("stretch_level_gen", F(stretch_level_gen)),
    effect("tile", F(tile), F(tile_size), BYTE),
    level("tile_size", F(tile_size), BYTE),
    gen_sel("tile_size_gen", F(tile_size_gen)),
    effect("raster", F(raster), F(raster_type), R(0, 7)),
    number("raster_type", F(raster_type), R(0, 7)),
    effect("3dsphere", F(sphere3d), F(sphere3d_size), BYTE, F(sphere3d_type), PFX_WORDS_SPHERE3D),
    word("3dsphere_type", F(sphere3d_type), PFX_WORDS_SPHERE3D),
    level("3dsphere_size", F(sphere3d_size), BYTE),
    gen_sel("3dsphere_size_gen", F(sphere3d_size_gen)),
    effect("vertical3d", F(vertical3d), F(vertical3d_size), BYTE, F(vertical3d_type), PFX_WORDS_VERTICAL3D),
    word("vertical3d_type", F(vertical3d_type), PFX_WORDS_VERTICAL3D),
    level("vertical3d_size", F(vertical3d_size), BYTE),
    gen_sel("vertical3d_size_gen", F(vertical3d_size_gen)),
    effect("histodistort", F(histodistort), F(histodistort_level), R(0, 320)),
    level("histodistort_level", F(histodistort_level), R(0, 320)),
    gen_sel("histodistort_level_gen", F(histodistort_level_gen)),

    // Colour and tone.
    sw("nega", F(nega)),
    sw("strobo", F(strobo), F(strobo_fade_dir)),
    sw("strobo_nega", F(strobo), F(strobo_fade_dir)),
    level("strobo_delay", F(strobo_delay), BYTE),
    flag("strobo_xfd", F(strobo_xfd)),
    onoff("gray", F(gray)),
    effect("trashhold", F(trashhold), F(trashhold_level), BYTE, F(trashhold_mix), PFX_WORDS_MIX),
    word("trashhold_mix", F(trashhold_mix), PFX_WORDS_MIX),
    level("trashhold_level", F(trashhold_level), BYTE),
    gen_sel("trashhold_level_gen", F(trashhold_level_gen)),
    level3("high_color", F(high_color_r), F(high_color_g), F(high_color_b)),
    level3("low_color", F(low_color_r), F(low_color_g), F(low_color_b)),
    effect_always("posterize", F(posterize), F(posterize_level), BYTE),
    level("posterize_level", F(posterize_level), BYTE),
    gen_sel("posterize_level_gen", F(posterize_level_gen)),
    effect_always("dither", F(dither), F(dither_level), R(0, 127), F(dither_type), nullptr, 4),
    number("dither_type", F(dither_type), R(0, 4)),
    level("dither_level", F(dither_level), R(0, 127)),
    gen_sel("dither_level_gen", F(dither_level_gen)),
    effect_always("hue", F(hue), F(hue_level), R(0, 383)),
    level("hue_level", F(hue_level), R(0, 383)),
    gen_sel("hue_level_gen", F(hue_level_gen)),
    level("red_level", F(red_level), BYTE),
    preset("red_on", F(red_level), 255),
    preset("red_75%", F(red_level), 191),
    preset("red_50%", F(red_level), 127),
    preset("red_25%", F(red_level), 63),
    preset("red_off", F(red_level), 0),
    gen_sel("red_level_gen", F(red_level_gen)),
    level("green_level", F(green_level), BYTE),
    preset("green_on", F(green_level), 255),
    preset("green_75%", F(green_level), 191),
    preset("green_50%", F(green_level), 127),
    preset("green_25%", F(green_level), 63),
    preset("green_off", F(green_level), 0),
    gen_sel("green_level_gen", F(green_level_gen)),
    level("blue_level", F(blue_level), BYTE),
    preset("blue_on", F(blue_level), 255),
    preset("blue_75%", F(blue_level), 191),
    preset("blue_50%", F(blue_level), 127),
    preset("blue_25%", F(blue_level), 63),
    preset("blue_off", F(blue_level), 0),
    gen_sel("blue_level_gen", F(blue_level_gen)),
    level("rgb_level", F(red_level), BYTE, F(green_level), F(blue_level)),
    effect("gamma", F(gamma), F(gamma_level), BYTE),
    level("gamma_level", F(gamma_level), BYTE),
    gen_sel("gamma_level_gen", F(gamma_level_gen)),
    effect("saturation", F(saturation), F(saturation_level), R(0, 127)),
    level("saturation_level", F(saturation_level), R(0, 127)),
    gen_sel("saturation_level_gen", F(saturation_level_gen)),
    effect("copper", F(copper), F(copper_level), BYTE, F(copper_type), PFX_WORDS_COPPER),
    word("copper_type", F(copper_type), PFX_WORDS_COPPER),
    level("copper_level", F(copper_level), BYTE),
    gen_sel("copper_level_gen", F(copper_level_gen)),
    strict_sw("copper_shade", F(copper_shade)),
    effect("anaglyph", F(anaglyph), F(anaglyph_level), R(0, 320), F(anaglyph_type), PFX_WORDS_ANAGLYPH),
    word("anaglyph_type", F(anaglyph_type), PFX_WORDS_ANAGLYPH),
    level("anaglyph_level", F(anaglyph_level), R(0, 320)),
    gen_sel("anaglyph_level_gen", F(anaglyph_level_gen)),
    effect("modulo", F(modulo), F(modulo_type), R(0, 0)),
    number("modulo_type", F(modulo_type), R(0, 0)),

    // Blur, relief, texture and frame memory.
    effect("blur", F(blur), F(blur_size), R(1, 6)),
    level("blur_size", F(blur_size), R(1, 6)),
    effect("gausian", F(gausian), F(gausian_size), BYTE),
    level("gausian_size", F(gausian_size), BYTE),
    number("gausian_type", F(gausian_type), R(0, 2)),
    gen_sel("gausian_size_gen", F(gausian_size_gen)),
    effect("emboss_blur", F(emboss_blur), F(emboss_blur_size), BYTE),
    level("emboss_blur_size", F(emboss_blur_size), BYTE),
    gen_sel("emboss_blur_size_gen", F(emboss_blur_size_gen)),
    effect("pixelate_interpol", F(pixelate_interpol), F(pixelate_interpol_size), BYTE),
    level("pixelate_interpol_size", F(pixelate_interpol_size), BYTE),
    gen_sel("pixelate_interpol_size_gen", F(pixelate_interpol_size_gen)),
    effect("mosaic", F(mosaic), F(mosaic_size), BYTE),
    level("mosaic_size", F(mosaic_size), BYTE),
    gen_sel("mosaic_size_gen", F(mosaic_size_gen)),
    switch_word("emboss", F(emboss), F(emboss_type), PFX_WORDS_RELIEF),
    word("emboss_type", F(emboss_type), PFX_WORDS_RELIEF),
    level("emboss_level", F(emboss_level), R(0, 127)),
    level("emboss_x", F(emboss_x), R(-32, 32)),
    level("emboss_y", F(emboss_y), R(-32, 32)),
    switch_word("difference", F(difference), F(difference_type), PFX_WORDS_RELIEF),
    word("difference_type", F(difference_type), PFX_WORDS_RELIEF),
    effect("luma_pixel", F(luma_pixel), F(luma_pixel_size), BYTE, F(luma_pixel_type), PFX_WORDS_LUMA),
    word("luma_pixel_type", F(luma_pixel_type), PFX_WORDS_LUMA),
    level("luma_pixel_size", F(luma_pixel_size), BYTE),
    gen_sel("luma_pixel_size_gen", F(luma_pixel_size_gen)),
    effect("luma_blur", F(luma_blur), F(luma_blur_size), BYTE, F(luma_blur_type), PFX_WORDS_LUMA),
    word("luma_blur_type", F(luma_blur_type), PFX_WORDS_LUMA),
    level("luma_blur_size", F(luma_blur_size), BYTE),
    gen_sel("luma_blur_size_gen", F(luma_blur_size_gen)),
    effect("countour", F(countour), F(countour_step), R(16, 255), F(countour_type), PFX_WORDS_COUNTOUR),
    word("countour_type", F(countour_type), PFX_WORDS_COUNTOUR),
    level("countour_step", F(countour_step), R(16, 255)),
    gen_sel("countour_step_gen", F(countour_step_gen)),
    effect("offset", F(offset), F(offset_level), BYTE),
    flag("offset_antialias", F(offset_antialias)),
    level("offset_map", F(offset_map), UPTO(0, LIM_OFFSETS_1)),
    level("offset_level", F(offset_level), BYTE),
    gen_sel("offset_level_gen", F(offset_level_gen)),
    effect_always("font", F(font), F(font_face), UPTO(0, LIM_FONTS_1), F(font_mix), PFX_WORDS_MIX),
    level("font_face", F(font_face), UPTO(0, LIM_FONTS_1)),
    word("font_mix", F(font_mix), PFX_WORDS_MIX),
    effect("vectorize", F(vectorize), F(vectorize_level), R(200, 1000)),
    level("vectorize_level", F(vectorize_level), R(200, 1000)),
    gen_sel("vecetoriz_level_gen", F(vectorize_level_gen)),
    gen_sel("vectorize_level_gen", F(vectorize_level_gen)),
    word("vectorize_type", F(vectorize_type), PFX_WORDS_VECTORIZE),
    effect("feedback", F(feedback), F(feedback_level), BYTE, F(feedback_fader), PFX_WORDS_BLEND),
    word("feedback_fader", F(feedback_fader), PFX_WORDS_BLEND),
    level("feedback_level", F(feedback_level), BYTE),
    word("feedback_level_dir", F(feedback_level_dir), PFX_WORDS_DIR),
    gen_sel("feedback_level_gen", F(feedback_level_gen)),
    effect("merge", F(merge), F(merge_level), BYTE, F(merge_fader), PFX_WORDS_BLEND),
    word("merge_fader", F(merge_fader), PFX_WORDS_BLEND),
    level("merge_level", F(merge_level), BYTE),
    word("merge_level_dir", F(merge_level_dir), PFX_WORDS_DIR),
    gen_sel("merge_level_gen", F(merge_level_gen)),
    onoff("merge_swap", F(merge_swap)),
    row("gapper", PF_GAPPER, F(gapper), F(gapper_frames), F(gapper_frames_now), R(2, 64), nullptr, 0),
    level("gapper_frames", F(gapper_frames), R(2, 64), F(gapper_frames_now)),
    flag("gapper_xfd", F(gapper_xfd)),
};
// Taken from the array itself, so a new row needs no count to be updated.
const int32_t PFX_KEYWORD_COUNT = static_cast<int32_t>(sizeof PFX_KEYWORDS / sizeof PFX_KEYWORDS[0]);

#undef F

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const PfxKeyword* pfx_keyword_find(std::string_view keyword) {
    // The comparison is exact, including case, and the first match wins; a second row with the
    // same keyword would never be reached.
    for (const PfxKeyword& k : PFX_KEYWORDS)
        if (keyword == k.keyword) return &k;
    return nullptr;
}

// The place alone is not enough to tell: LENS_LEVEL has place -1 yet exists, while NONE has the
// same place and does not.
bool pfx_field_present(PfxField f) {
    return f.shared != PFX_IN_RECORD || f.offset >= 0;
}

namespace {
// Every tag other than the lens one ends up at the twirl level, so callers must rule out
// PFX_IN_RECORD first, and a third shared level would need its own case here.
int32_t* shared_level(PfxField f) {
    return f.shared == PFX_SHARED_LENS ? &PFX_LENS_LEVEL : &PFX_TWIRL_LEVEL;
}
} // namespace

int32_t pfx_field_get(const PfxSettings* s, PfxField f) {
    // Must come before the test of the place, which is negative for shared levels and would make
    // them read as 0.
    if (f.shared != PFX_IN_RECORD) return *shared_level(f);
    if (f.offset < 0) return 0;
    const auto* at = reinterpret_cast<const uint8_t*>(s) + f.offset;
    // One-byte fields are read unsigned, giving 0 to 255.
    if (f.size == 1) return *at;
    int32_t v = 0;
    // Any size other than 1 is treated as four bytes. Copying the bytes avoids reading the record
    // through a pointer of another type.
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Stores the value without checking any range, so callers clamp or wrap it beforehand, as the knob
// code does.
void pfx_field_set(PfxSettings* s, PfxField f, int32_t value) {
    // The record is left alone here, and the new level applies to all channels at once.
    if (f.shared != PFX_IN_RECORD) {
        *shared_level(f) = value;
        return;
    }
    if (f.offset < 0) return;
    auto* at = reinterpret_cast<uint8_t*>(s) + f.offset;
    // Only the low eight bits fit a one-byte field: 256 would be stored as 0, and -1 as 255.
    if (f.size == 1)
        *at = static_cast<uint8_t>(value);
    else
        std::memcpy(at, &value, sizeof value);
}

// Brings a value into the row's range, looking up run-time limits on each call so that a changed
// frame size or font count takes effect at once.
int32_t pfx_range_clamp(const PfxRange& r, int32_t value) {
    int32_t hi = r.hi;
    switch (r.limit) {
    case LIM_FIXED: break;
    // Positions count from 0, so a frame 720 pixels wide allows 0 to 719.
    case LIM_WIDTH_1: hi = FRAME_WIDTH - 1; break;
    case LIM_HEIGHT_1: hi = FRAME_HEIGHT - 1; break;
    // A size, unlike a position, may equal the full height.
    case LIM_HEIGHT: hi = FRAME_HEIGHT; break;
    // With no font loaded this gives -1, which lies below the row's lower bound of 0; the order of
    // the two tests below settles that case.
    case LIM_FONTS_1: hi = PFX_FONT_COUNT - 1; break;
    case LIM_OFFSETS_1: hi = PFX_OFFSET_COUNT - 1; break;
    }
    // The upper bound is applied first so that the lower one wins when they cross. With no fonts,
    // a request for 3 drops to -1 and then rises to 0, so a negative index never comes out.
    if (value > hi) value = hi;
    return value < r.lo ? r.lo : value;
}

// Gives the number to store for a word, or -1 for an unknown word or a row without a list. In the
// blend list "lumakey" gives 1. Callers must test for -1 before storing, since a one-byte field
// would turn it into 255.
int32_t pfx_word_find(const char* const* words, std::string_view word) {
    if (!words) return -1;
    for (int32_t i = 0; words[i]; ++i)
        if (word == words[i]) return i;
    return -1;
}

// The reverse of pfx_word_find, turning a stored number back into its word; nullptr means that the
// number has none.
const char* pfx_word(const char* const* words, int32_t value) {
    if (!words || value < 0) return nullptr;
    // Walks up to the value instead of indexing with it, because the list's length is known only
    // from its terminator. For 9 in the seven-word copper list the walk stops at the nullptr,
    // where a direct index would read past the end.
    for (int32_t i = 0; words[i]; ++i)
        if (i == value) return words[i];
    return nullptr;
}

} // namespace tv
