// Effects that soften, coarsen, emboss or redraw the picture as characters: MOSAIC, MOSAIC 8/16, BLUR,
// GAUSIAN, EMBOSS, FONT, LUMA PIXEL, LUMA BLUR, EMBOSS BLUR, PIX. INTERPOL and COUNTOUR. Each resolves its
// level, picks its variant and runs the pixel loop on the channel's frame.
#pragma once

#include "base/module_call.h"

namespace tv {

void pfx_fx_mosaic(ModuleCall* call);
void pfx_fx_mosaic_8_16(ModuleCall* call);
void pfx_fx_blur(ModuleCall* call);
void pfx_fx_gausian(ModuleCall* call);
void pfx_fx_emboss(ModuleCall* call);
void pfx_fx_font(ModuleCall* call);
void pfx_fx_luma_pixel(ModuleCall* call);
void pfx_fx_luma_blur(ModuleCall* call);
void pfx_fx_emboss_blur(ModuleCall* call);
void pfx_fx_pixelate_interpol(ModuleCall* call);
void pfx_fx_countour(ModuleCall* call);

} // namespace tv
