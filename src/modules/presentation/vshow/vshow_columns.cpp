#include "modules/presentation/vshow/vshow_columns.h"

#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/blend_forms.h"
#include "gfx/blit_rows.h"

namespace tv {

namespace {

// Runs shorter than this blend pixel by pixel here; longer ones go to the row form in use.
constexpr int32_t SHORT_RUN = 8;

// One pixel of the untinted accumulating alpha blend at the level, as the row forms give it.
inline uint32_t blend_acc(const uint8_t* t, uint32_t d, uint32_t s, uint32_t lv) {
    const uint32_t a = s >> 24;
    const int32_t h = lv == 255 ? int32_t(a >> 1) : int32_t((a * lv) >> 9);
    const uint32_t da = (d >> 24) + ((a * lv) >> 8);
    return (da >= 255 ? 255u : da) << 24 |
           uint32_t{gfx_blend(t, h, uint8_t(s >> 16), uint8_t(d >> 16))} << 16 |
           uint32_t{gfx_blend(t, h, uint8_t(s >> 8), uint8_t(d >> 8))} << 8 |
           gfx_blend(t, h, uint8_t(s), uint8_t(d));
}

} // namespace

void vshow_blit_columns(uint32_t* frame, int32_t x, int32_t y, const Picture* picture, const uint8_t* levels,
                        int32_t count) {
    if (!frame || !levels || count <= 0 || !ColtabTable) return;
    BlitRect r{x, y, count, -1, 0, 0};
    if (!gfx_blit_setup(&r, picture, PIC_32)) return;
    const BlendForms& forms = blend_forms();
    const uint8_t* t = ColtabTable;
    // The clip moved the picture's first column to r.sx: its level is levels[r.sx].
    const uint8_t* lv = levels + r.sx;
    gfx_blit_rows<uint32_t>(frame, r, picture, [&](uint32_t* d, const uint32_t* s, int32_t n) {
        // Runs of equal level blend as one row piece.
        for (int32_t i = 0; i < n;) {
            int32_t j = i + 1;
            while (j < n && lv[j] == lv[i]) ++j;
            if (j - i >= SHORT_RUN)
                forms.alpha_row(d + i, s + i, j - i, 0, lv[i], true);
            else
                for (int32_t k = i; k < j; ++k) d[k] = blend_acc(t, d[k], s[k], lv[i]);
            i = j;
        }
    });
}

} // namespace tv
