#include "modules/presentation/vshow/vshow_columns.h"

#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/blend_forms.h"
#include "gfx/blit_rows.h"

namespace tv {

void vshow_blit_columns(uint32_t* frame, int32_t x, int32_t y, const Picture* picture, const uint8_t* levels,
                        int32_t count) {
    if (!frame || !levels || count <= 0 || !ColtabTable) return;
    BlitRect r{x, y, count, -1, 0, 0};
    if (!gfx_blit_setup(&r, picture, PIC_32)) return;
    const BlendForms& forms = blend_forms();
    // The clip moved the picture's first column to r.sx: its level is levels[r.sx].
    const uint8_t* lv = levels + r.sx;
    gfx_blit_rows<uint32_t>(frame, r, picture, [&](uint32_t* d, const uint32_t* s, int32_t n) {
        // Runs of equal level blend as one row piece.
        for (int32_t i = 0; i < n;) {
            int32_t j = i + 1;
            while (j < n && lv[j] == lv[i]) ++j;
            forms.alpha_row(d + i, s + i, j - i, 0, lv[i], true);
            i = j;
        }
    });
}

} // namespace tv
