/*
 * Ties each posteffect's label, id, kernel and run check together in one table, and derives the id
 * lookup and the default editor layout from it. The checks read the stored settings and don't work
 * out an effective level. Where a level has a neutral value, a check passes when the stored level
 * differs from it or a selector is set, so the kernel resolves the level itself and may still find
 * nothing to do. The kernels get a call record while the checks get the settings alone, so a check
 * can't tell which channel or frame it is asked about.
 */
#include "posteffects/pfx_effects.h"

#include "gfx/bitmap_font.h"
#include "posteffects/pfx_fx_blur.h"
#include "posteffects/pfx_fx_colour.h"
#include "posteffects/pfx_fx_geometry.h"
#include "posteffects/pfx_fx_maps.h"
#include "posteffects/pfx_fx_memory.h"
#include "posteffects/pfx_fx_raster.h"
#include "posteffects/pfx_fx_vectorize.h"

namespace tv {

namespace {

bool check_rotate_90(PfxSettings* s) {
    return s->rotate_90;
}
bool check_screenshot(PfxSettings* s) {
    return s->screenshot_present;
}
// MERGE IN and MERGE OUT hang on the same switch. This half ignores the level, so at level 0
// without a selector it still runs while MERGE OUT doesn't.
bool check_merge_in(PfxSettings* s) {
    return s->merge;
}
bool check_feedback_out(PfxSettings* s) {
    return s->feedback && (s->feedback_level != 0 || s->feedback_level_gen);
}
bool check_raster(PfxSettings* s) {
    return s->raster;
}
bool check_lens_twirl(PfxSettings* s) {
    return s->lens_twirl;
}
// One row serves both directions, so either switch is enough and the kernel has to look at the two
// separately.
bool check_flip(PfxSettings* s) {
    return s->flip_hor || s->flip_ver;
}
bool check_mirror(PfxSettings* s) {
    return s->mirror_hor || s->mirror_ver;
}
bool check_mirror_smooth(PfxSettings* s) {
    return s->mirror_hor_cross || s->mirror_ver_cross;
}
// A step other than 0 keeps the check true after the switch goes off, so clearing the switch alone
// doesn't stop the kernel.
bool check_zoom2x(PfxSettings* s) {
    return s->zoom2x || s->zoom2x_step != 0;
}
bool check_zoom(PfxSettings* s) {
    return s->zoom && (s->zoom_size != 0 || s->zoom_size_gen);
}
// The selector counts even at size 0. A generator can lift the sum above 0, and for selectors 76
// and 77 it is the kernel's own level call that lets the touchpad write the field. Without this
// term a size of 0 would shut out the very call that could change it.
bool check_mosaic(PfxSettings* s) {
    return s->mosaic && (s->mosaic_size != 0 || s->mosaic_size_gen);
}
bool check_mosaic_8_16(PfxSettings* s) {
    return s->mosaic_8_16;
}
bool check_vectorize(PfxSettings* s) {
    return s->vectorize;
}
bool check_blur(PfxSettings* s) {
    return s->blur;
}
bool check_gausian(PfxSettings* s) {
    return s->gausian && (s->gausian_size != 0 || s->gausian_size_gen);
}
bool check_gray(PfxSettings* s) {
    return s->gray;
}
bool check_emboss(PfxSettings* s) {
    return s->emboss;
}
bool check_nega(PfxSettings* s) {
    return s->nega;
}
// With strobo_xfd set, the kernel moves the fade step up and down a triangle. Testing the step
// lets a flash in progress run on until it is back at 0 after the switch goes off, instead of
// being cut short.
bool check_strobo(PfxSettings* s) {
    return s->strobo || s->strobo_fade_step != 0;
}
bool check_merge_swap(PfxSettings* s) {
    return s->merge_swap;
}
// The level isn't tested, since 0 is no neutral value here: the kernel still draws with the low
// and high colours.
bool check_threshold(PfxSettings* s) {
    return s->trashhold;
}
bool check_posterize(PfxSettings* s) {
    return s->posterize && (s->posterize_level != 0 || s->posterize_level_gen);
}
// Switch only, because level 0 is a working setting that uses the matrix at full strength.
bool check_dither(PfxSettings* s) {
    return s->dither;
}
bool check_font(PfxSettings* s) {
    return s->font;
}
bool check_modulo(PfxSettings* s) {
    return s->modulo;
}
bool check_vertical3d(PfxSettings* s) {
    return s->vertical3d && (s->vertical3d_size != 0 || s->vertical3d_size_gen);
}
bool check_luma_pixel(PfxSettings* s) {
    return s->luma_pixel && (s->luma_pixel_size != 0 || s->luma_pixel_size_gen);
}
bool check_luma_blur(PfxSettings* s) {
    return s->luma_blur && (s->luma_blur_size != 0 || s->luma_blur_size_gen);
}
bool check_emboss_blur(PfxSettings* s) {
    return s->emboss_blur && (s->emboss_blur_size != 0 || s->emboss_blur_size_gen);
}
bool check_pixelate_interpol(PfxSettings* s) {
    return s->pixelate_interpol && (s->pixelate_interpol_size != 0 || s->pixelate_interpol_size_gen);
}
bool check_offset(PfxSettings* s) {
    return s->offset && (s->offset_level != 0 || s->offset_level_gen);
}
bool check_tile(PfxSettings* s) {
    return s->tile && (s->tile_size != 0 || s->tile_size_gen);
}
// There is no switch; any position other than 0, 0 turns the effect on, and negative values count
// too.
bool check_shift(PfxSettings* s) {
    return s->pos_x != 0 || s->pos_y != 0;
}
bool check_difference(PfxSettings* s) {
    return s->difference;
}
bool check_hue(PfxSettings* s) {
    return s->hue && (s->hue_level != 0 || s->hue_level_gen);
}
// The neutral level is 64, at which the kernel leaves the frame alone. A stored 0 is a real
// setting and does run.
bool check_saturation(PfxSettings* s) {
    return s->saturation && (s->saturation_level != 64 || s->saturation_level_gen);
}
// No switch here either: full level on all three colours without a selector means off. The test is
// "below 255" because the kernel clamps higher values to 255, so they change nothing.
bool check_levels(PfxSettings* s) {
    return s->red_level < 255 || s->green_level < 255 || s->blue_level < 255 || s->red_level_gen ||
           s->green_level_gen || s->blue_level_gen;
}
bool check_3dsphere(PfxSettings* s) {
    return s->sphere3d && (s->sphere3d_size != 0 || s->sphere3d_size_gen);
}
bool check_3dplane(PfxSettings* s) {
    return s->plane3d;
}
// Off is 128 here, so a stored level of 0 runs the kernel.
bool check_stretch(PfxSettings* s) {
    return s->stretch && (s->stretch_level != 128 || s->stretch_level_gen);
}
bool check_countour(PfxSettings* s) {
    return s->countour && (s->countour_step != 0 || s->countour_step_gen);
}
bool check_histo_dist(PfxSettings* s) {
    return s->histodistort && (s->histodistort_level != 0 || s->histodistort_level_gen);
}
// Shares its switch with FEEDBACK OUT but not the level test, so the two rows can differ: at level
// 0 without a selector only this one runs.
bool check_feedback_in(PfxSettings* s) {
    return s->feedback;
}
// When GAPPER is off, the frame count it will start with follows the setting.
bool check_gapper(PfxSettings* s) {
    if (s->gapper) return true;
    // Not reached while the effect is on, so a new gapper_frames set during a run is copied here
    // only once the effect has been switched off and checked again.
    s->gapper_frames_now = s->gapper_frames;
    return false;
}
bool check_anaglyph(PfxSettings* s) {
    return s->anaglyph;
}
// Runs on the switch alone, even at level 128, where the curve's exponent is 1.
bool check_gamma(PfxSettings* s) {
    return s->gamma;
}
bool check_kaleido(PfxSettings* s) {
    return s->kaleido;
}
bool check_copper(PfxSettings* s) {
    return s->copper && (s->copper_level != 0 || s->copper_level_gen);
}
bool check_merge_out(PfxSettings* s) {
    return s->merge && (s->merge_level != 0 || s->merge_level_gen);
}
bool check_fader_snap(PfxSettings* s) {
    return s->fader_snap;
}

} // namespace

// A row's position is its number, so inserting or moving one renumbers the effects after it, along
// with any stored order that refers to them. One row too many doesn't compile, but one too few
// leaves a last row of null pointers, which the lookup and the layout would then read. A new
// effect needs its row and a larger PFX_EFFECT_COUNT together.
const PfxEffect PFX_EFFECTS[PFX_EFFECT_COUNT] = {
    {"ROTATE 90", "rotate_90", pfx_fx_rotate_90, check_rotate_90},
    {"SCREENSHOT", "screenshot", pfx_fx_screenshot, check_screenshot},
    {"MERGE IN", "merge_in", pfx_fx_merge_in, check_merge_in},
    {"FEEDBACK OUT", "feedback_out", pfx_fx_feedback_out, check_feedback_out},
    {"RASTER", "raster", pfx_fx_raster, check_raster},
    {"LENS/TWIRL", "lens_twirl", pfx_fx_lens_twirl, check_lens_twirl},
    {"FLIP", "flip", pfx_fx_flip, check_flip},
    {"MIRROR", "mirror", pfx_fx_mirror, check_mirror},
    {"MIRROR SMOOTH", "mirror_smooth", pfx_fx_mirror_smooth, check_mirror_smooth},
    {"ZOOM2X", "zoom2x", pfx_fx_zoom2x, check_zoom2x},
    {"ZOOM", "zoom", pfx_fx_zoom, check_zoom},
    {"MOSAIC", "mosaic", pfx_fx_mosaic, check_mosaic},
    {"MOSAIC 8/16", "mosaic_8/16", pfx_fx_mosaic_8_16, check_mosaic_8_16},
    {"VECTORIZE", "vectorize", pfx_fx_vectorize, check_vectorize},
    {"BLUR", "blur", pfx_fx_blur, check_blur},
    {"GAUSIAN", "gausian", pfx_fx_gausian, check_gausian},
    {"GRAY", "gray", pfx_fx_gray, check_gray},
    {"EMBOSS", "emboss", pfx_fx_emboss, check_emboss},
    {"NEGA", "nega", pfx_fx_nega, check_nega},
    {"STROBO", "strobo", pfx_fx_strobo, check_strobo},
    {"MERGE SWAP", "merge_swap", pfx_fx_merge_swap, check_merge_swap},
    {"THRESHOLD", "threshold", pfx_fx_threshold, check_threshold},
    {"POSTERIZE", "posterize", pfx_fx_posterize, check_posterize},
    {"DITHER", "dither", pfx_fx_dither, check_dither},
    {"FONT", "font", pfx_fx_font, check_font},
    {"MODULO", "modulo", pfx_fx_modulo, check_modulo},
    {"VERTICAL 3D", "vertical3d", pfx_fx_vertical3d, check_vertical3d},
    {"LUMA PIXEL", "luma_pixel", pfx_fx_luma_pixel, check_luma_pixel},
    {"LUMA BLUR", "luma_blur", pfx_fx_luma_blur, check_luma_blur},
    {"EMBOSS BLUR", "emboss_blur", pfx_fx_emboss_blur, check_emboss_blur},
    {"PIX. INTERPOL", "pixelate_interpol", pfx_fx_pixelate_interpol, check_pixelate_interpol},
    {"OFFSET", "offset", pfx_fx_offset, check_offset},
    {"TILE", "tile", pfx_fx_tile, check_tile},
    {"SHIFT", "shift", pfx_fx_shift, check_shift},
    {"DIFFERENCE", "difference", pfx_fx_difference, check_difference},
    {"HUE", "hue", pfx_fx_hue, check_hue},
    {"SATURATION", "saturation", pfx_fx_saturation, check_saturation},
    {"LEVELS", "levels", pfx_fx_levels, check_levels},
    {"3D SPHERE", "3dsphere", pfx_fx_sphere3d, check_3dsphere},
    {"3D PLANE", "3dplane", pfx_fx_plane3d, check_3dplane},
    {"STRETCH", "stretch", pfx_fx_stretch, check_stretch},
    {"COUNTOUR", "countour", pfx_fx_countour, check_countour},
    {"HISTO DIST", "histo_dist", pfx_fx_histo_dist, check_histo_dist},
    {"FEEDBACK IN", "feedback_in", pfx_fx_feedback_in, check_feedback_in},
    {"GAPPER", "gapper", pfx_fx_gapper, check_gapper},
    {"ANAGLYPH", "anaglyph", pfx_fx_anaglyph, check_anaglyph},
    {"GAMMA", "gamma", pfx_fx_gamma, check_gamma},
    {"KALEIDO", "kaleido", pfx_fx_kaleido, check_kaleido},
    {"COPPER", "copper", pfx_fx_copper, check_copper},
    {"MERGE OUT", "merge_out", pfx_fx_merge_out, check_merge_out},
    {"FADER SNAP", "fader_snap", pfx_fx_fader_snap, check_fader_snap},
};

// Compares the whole id with case, so "mosaic" doesn't find "mosaic_8/16" and "Blur" finds
// nothing. Test for -1 before using the result as an index.
int32_t pfx_effect_find(std::string_view id) {
    for (int32_t i = 0; i < PFX_EFFECT_COUNT; ++i)
        if (id == PFX_EFFECTS[i].id) return i;
    return -1;
}

void pfx_layout_pipeline() {
    for (int32_t i = 0; i < PFX_EFFECT_COUNT; ++i) {
        int32_t w = 0, h = 0;
        // The label goes in as an argument, not as the format, so a percent sign in a label would
        // be measured as text.
        font_measure(&w, &h, 0, "%s", PFX_EFFECTS[i].label);
        // The first effect lands in column 2, the next two in 3 and 4, and the fourth starts again
        // in column 0.
        const int32_t col = (i + 2) % 5;
        PfxBox& p = PFX_EDIT.pipeline[i];
        // Multiplying before dividing keeps the fraction of the row step: effect 17 gets 12002 /
        // 100 = 120, where a step of 7 would give 119. The last effect, 50, gets 353.
        p.y = i * 706 / 100;
        // The middle columns are centred on 104, 178 and 252. A label 37 wide counts as 40 with
        // its margin, so it starts at 178 - 20 = 158 in column 2 and at 320 in column 4.
        p.x = col == 0 ? 0 : col == 4 ? 360 - (w + 3) : 74 * col + 30 - (w + 3) / 2;
    }
}

} // namespace tv
