#include "posteffects/pfx_effects.h"

#include "gfx/bitmap_font.h"

namespace tv {

const PfxEffect PFX_EFFECTS[PFX_EFFECT_COUNT] = {
    {"ROTATE 90", "rotate_90"},
    {"SCREENSHOT", "screenshot"},
    {"MERGE IN", "merge_in"},
    {"FEEDBACK OUT", "feedback_out"},
    {"RASTER", "raster"},
    {"LENS/TWIRL", "lens_twirl"},
    {"FLIP", "flip"},
    {"MIRROR", "mirror"},
    {"MIRROR SMOOTH", "mirror_smooth"},
    {"ZOOM2X", "zoom2x"},
    {"ZOOM", "zoom"},
    {"MOSAIC", "mosaic"},
    {"MOSAIC 8/16", "mosaic_8/16"},
    {"VECTORIZE", "vectorize"},
    {"BLUR", "blur"},
    {"GAUSIAN", "gausian"},
    {"GRAY", "gray"},
    {"EMBOSS", "emboss"},
    {"NEGA", "nega"},
    {"STROBO", "strobo"},
    {"MERGE SWAP", "merge_swap"},
    {"THRESHOLD", "threshold"},
    {"POSTERIZE", "posterize"},
    {"DITHER", "dither"},
    {"FONT", "font"},
    {"MODULO", "modulo"},
    {"VERTICAL 3D", "vertical3d"},
    {"LUMA PIXEL", "luma_pixel"},
    {"LUMA BLUR", "luma_blur"},
    {"EMBOSS BLUR", "emboss_blur"},
    {"PIX. INTERPOL", "pixelate_interpol"},
    {"OFFSET", "offset"},
    {"TILE", "tile"},
    {"SHIFT", "shift"},
    {"DIFFERENCE", "difference"},
    {"HUE", "hue"},
    {"SATURATION", "saturation"},
    {"LEVELS", "levels"},
    {"3D SPHERE", "3dsphere"},
    {"3D PLANE", "3dplane"},
    {"STRETCH", "stretch"},
    {"COUNTOUR", "countour"},
    {"HISTO DIST", "histo_dist"},
    {"FEEDBACK IN", "feedback_in"},
    {"GAPPER", "gapper"},
    {"ANAGLYPH", "anaglyph"},
    {"GAMMA", "gamma"},
    {"KALEIDO", "kaleido"},
    {"COPPER", "copper"},
    {"MERGE OUT", "merge_out"},
    {"FADER SNAP", "fader_snap"},
};

int32_t pfx_effect_find(std::string_view id) {
    for (int32_t i = 0; i < PFX_EFFECT_COUNT; ++i)
        if (id == PFX_EFFECTS[i].id) return i;
    return -1;
}

void pfx_layout_pipeline() {
    for (int32_t i = 0; i < PFX_EFFECT_COUNT; ++i) {
        int32_t w = 0, h = 0;
        font_measure(&w, &h, 0, "%s", PFX_EFFECTS[i].label);
        const int32_t col = (i + 2) % 5;
        PfxPoint& p = PFX_EDIT.pipeline[i];
        p.y = i * 706 / 100;
        p.x = col == 0 ? 0 : col == 4 ? 360 - (w + 3) : 74 * col + 30 - (w + 3) / 2;
    }
}

} // namespace tv
