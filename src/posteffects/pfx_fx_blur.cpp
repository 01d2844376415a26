/*
 * Runs the effects that blur, coarsen, emboss or redraw the frame, leaving the pixel work to the
 * loops in pfx_kernels. Each entry point unpacks the call, resolves its level or size if it has
 * one, and picks a loop by type, size or font. Loops that take the slot can put another frame into
 * it, while those that take *c.slot work on the frame they are given. The settings also carry
 * state between calls: EMBOSS notes there which values its channel table was built from.
 */
#include "posteffects/pfx_fx_blur.h"

#include <algorithm>

#include "base/log.h"
#include "pfx_kernels/pfx_blur.h"
#include "pfx_kernels/pfx_blur_neighbour.h"
#include "pfx_kernels/pfx_blur_radius.h"
#include "pfx_kernels/pfx_countour.h"
#include "pfx_kernels/pfx_emboss.h"
#include "pfx_kernels/pfx_font.h"
#include "pfx_kernels/pfx_luma_pixel.h"
#include "pfx_kernels/pfx_mosaic.h"
#include "pfx_kernels/pfx_pixelate.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_effect_call.h"
#include "posteffects/pfx_fonts.h"
#include "posteffects/pfx_maps.h"
#include "posteffects/pfx_notices.h"

namespace tv {

namespace {

// A level whose generator keeps it within 0..255; these effects skip their kernel at 0 (and below, where
// only a stray field could be).
int32_t byte_level(PfxEffectCall& c, int32_t* field, uint8_t selector) {
    // The upper limit holds for generator output only: a stored -5 becomes 0, but a stored 300
    // stays 300.
    return std::max(pfx_effective_level(c.s, c.channel, field, selector, 0, 255), 0);
}

using SlotKernel = void (*)(FrameSlot* slot, int32_t channel, int32_t dark, int32_t level);

// The four types of LUMA PIXEL and LUMA BLUR: light or dark, by brightness (types 0, 1) or by each
// colour byte (types 2, 3).
void luma_typed(PfxEffectCall& c, int32_t level, uint8_t type, SlotKernel luma, SlotKernel rgb) {
    // Bit 0 of the type is the dark flag and bit 1 picks the loop, so type 3 runs rgb with dark 1
    // and type 0 runs luma with dark 0.
    if (level == 0 || type > 3) return;
    (type < 2 ? luma : rgb)(c.slot, c.channel, type & 1, level);
}

} // namespace

void pfx_fx_mosaic(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    const int32_t size = byte_level(c, &c.s->mosaic_size, c.s->mosaic_size_gen);
    // The size is resolved before this test because that call also gives the touchpad its chance
    // to move a size of 0.
    if (size != 0) pfx_mosaic_cells(c.slot, size);
}

void pfx_fx_mosaic_8_16(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    // Two sets of three in the same order, first for cells of 8, then for cells of 16. Any other
    // type leaves the frame as it was.
    switch (c.s->mosaic_8_16_type) {
    case 0: pfx_mosaic8(c.slot); break;
    case 1: pfx_mosaic8_corners(c.slot, c.channel, PFX_WEIGHTS16); break;
    case 2: pfx_mosaic8_means(c.slot, c.channel, PFX_WEIGHTS16); break;
    case 3: pfx_mosaic16(c.slot); break;
    case 4: pfx_mosaic16_corners(c.slot, c.channel, PFX_WEIGHTS16); break;
    case 5: pfx_mosaic16_means(c.slot, c.channel, PFX_WEIGHTS16); break;
    default: break;
    }
}

void pfx_fx_blur(ModuleCall* call) {
    PfxEffectCall c;
    // The channel indexes the scratch table only after pfx_effect_call has accepted it, so the two
    // tests can't change places.
    if (!pfx_effect_call(call, &c) || !CHANNEL_SCRATCH[c.channel]) return;
    struct Size {
        void (*blur)(FrameSlot* slot, int32_t channel);
        int32_t border;
    };
    // Indexed by blur_size - 1, so the order of the rows is the meaning of the setting. The second
    // number is the border width to fill afterwards: size 3 runs pfx_blur_size3 and fills 2, size
    // 6 fills 4.
    static constexpr Size SIZES[] = {{pfx_blur_size1, 1}, {pfx_blur3, 1},      {pfx_blur_size3, 2},
                                     {pfx_blur_size4, 2}, {pfx_blur_size5, 3}, {pfx_blur_size6, 4}};
    const int32_t size = c.s->blur_size;
    // Guards the table index; size 0 and sizes above 6 do nothing.
    if (size < 1 || size > 6) return;
    SIZES[size - 1].blur(c.slot, c.channel);
    // The slot is read again here, after the blur, because the blur was given the slot and may
    // have changed the frame in it.
    pfx_blur_fill_border(*c.slot, SIZES[size - 1].border);
}

void pfx_fx_gausian(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c) || !CHANNEL_SCRATCH[c.channel]) return;
    const int32_t size = byte_level(c, &c.s->gausian_size, c.s->gausian_size_gen);
    if (size == 0) return;
    switch (c.s->gausian_type) {
    case 0: pfx_blur_h(c.slot, size, c.channel); break;
    case 1: pfx_blur_v(c.slot, size, c.channel); break;
    case 2: pfx_blur_hv(c.slot, size, c.channel); break;
    default: break;
    }
}

// The channel's light table follows the light's level and offsets; it is rebuilt only when they change.
void pfx_fx_emboss(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c) || !CHANNEL_SCRATCH[c.channel]) return;
    PfxSettings& s = *c.s;
    uint8_t* table = PFX_EMBOSS_TABLE[c.channel];
    // Both the light picture and the channel's table are needed to go on. This path is taken on
    // every call while one is missing, so the message sits behind pfx_notice_first.
    if (!PFX_EMBOSS_LIGHT.pixels || !table) {
        if (pfx_notice_first(NOTICE_EMBOSS_LIGHT))
            log("WARNING (emboss) >> no emboss light picture loaded, nothing done");
        return;
    }
    if (s.emboss_level != s.emboss_built_level || s.emboss_x != s.emboss_built_x ||
        s.emboss_y != s.emboss_built_y) {
        // Noted so that the next call with the same three values goes straight to drawing. Code
        // that replaces the light picture or the table must also make these differ from the
        // current values, or the old ramp stays in use.
        s.emboss_built_level = s.emboss_level;
        s.emboss_built_x = s.emboss_x;
        s.emboss_built_y = s.emboss_y;
        pfx_emboss_light_ramp(table, s.emboss_x, s.emboss_y, s.emboss_level);
    }
    // The type is passed on each time and is no part of the ramp, so changing it needs no rebuild.
    pfx_emboss(c.slot, c.channel, table, s.emboss_type, s.emboss_level);
}

void pfx_fx_font(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    const PfxSettings& s = *c.s;
    // The count is tested before the table is indexed. With no font loaded it is 0, so even face 0
    // is refused.
    if (s.font_face >= PFX_FONT_COUNT || !PFX_FONTS[s.font_face].pixels) {
        if (pfx_notice_first(NOTICE_FONT_MISSING))
            log("WARNING (font) >> font %d of %d loaded, nothing done", s.font_face, PFX_FONT_COUNT);
        return;
    }
    const PfxFont& f = PFX_FONTS[s.font_face];
    using FontKernel = void (*)(uint32_t*, const uint8_t*, const uint8_t*);
    // 8x16 is the starting choice and the next two lines replace it. That covers everything, as
    // the font loader accepts just these three cell sizes.
    FontKernel luma = pfx_font8x16_luma, rgb = pfx_font8x16_rgb;
    if (f.cell_width == 16 && f.cell_height == 16) luma = pfx_font16_luma, rgb = pfx_font16_rgb;
    if (f.cell_width == 8 && f.cell_height == 8) luma = pfx_font8_luma, rgb = pfx_font8_rgb;
    if (s.font_mix > 1) return;
    (s.font_mix == 1 ? rgb : luma)(*c.slot, f.pixels, f.glyph_for_brightness);
}

void pfx_fx_luma_pixel(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    const int32_t size = byte_level(c, &c.s->luma_pixel_size, c.s->luma_pixel_size_gen);
    // No test for size 0 here, as luma_typed returns on it.
    luma_typed(c, size, c.s->luma_pixel_type, pfx_luma_pixel, pfx_luma_pixel_rgb);
}

void pfx_fx_luma_blur(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    const int32_t size = byte_level(c, &c.s->luma_blur_size, c.s->luma_blur_size_gen);
    luma_typed(c, size, c.s->luma_blur_type, pfx_luma_blur, pfx_luma_blur_rgb);
}

void pfx_fx_emboss_blur(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    const int32_t size = byte_level(c, &c.s->emboss_blur_size, c.s->emboss_blur_size_gen);
    if (size != 0) pfx_emboss_blur(c.slot, c.channel, size);
}

void pfx_fx_pixelate_interpol(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    const int32_t size = byte_level(c, &c.s->pixelate_interpol_size, c.s->pixelate_interpol_size_gen);
    // Gets the frame itself and not the slot, so the frame in the slot stays the same one.
    if (size != 0) pfx_pixelate_interpol(*c.slot, size);
}

// The step is read as a byte; the kernels take it as at least 16, so a step of 0 (a controller can set
// one) still ends their loops.
void pfx_fx_countour(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    PfxSettings& s = *c.s;
    // The limits 16..255 bind generator output only. The cast keeps the low eight bits of a stored
    // step, so 300 comes out as 44.
    const int32_t step = static_cast<uint8_t>(
        pfx_effective_level(&s, c.channel, &s.countour_step, s.countour_step_gen, 16, 255));
    // Types 0 to 2 compare brightness and 3 to 5 the colour bytes, with the remainder as the
    // variant: type 4 runs the rgb loop with variant 1.
    if (s.countour_type < 3)
        pfx_countour_luma(c.slot, c.channel, step, s.countour_type % 3);
    else if (s.countour_type < 6)
        pfx_countour_rgb(c.slot, c.channel, step, s.countour_type % 3);
}

} // namespace tv
