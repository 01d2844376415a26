/*
 * Computes the factorials and paints the round sprites that the dot bank holds. The colour picture
 * must be loaded before the bank is built, because gfx_build_dot_bank reads its pixels once and
 * bakes each colour into 40 sprites. To start again, gfx_init first releases the old bank.
 */
#include "gfx/dots.h"

#include <cmath>

#include "base/log.h"
#include "gfx/picture_ops.h"

namespace tv {

double FACTORIALS[FACTORIAL_COUNT];
Picture DOTCOL_PICTURE;
Picture DOT_BANK[DOT_COLOURS * DOT_SIZES];

void gfx_build_factorials() {
    double f = 1.0;
    FACTORIALS[0] = 1.0;
    for (int n = 1; n < FACTORIAL_COUNT; ++n) {
        f *= n;
        FACTORIALS[n] = f;
    }
}

namespace {

bool dot_colours_present() {
    const Picture& p = DOTCOL_PICTURE;
    return p.kind == PIC_32 && p.pixels && p.width >= DOT_COLOURS && p.height >= 1;
}

void build_dot(Picture* pic, int k, uint32_t colour) {
    // Alpha is 128 in the core and falls to 0 over the outer R pixels. For k = 39, n = 125, h =
    // 62, R = 39 and inner = 23; for k = 0 inner is -6, so even the centre only reaches 52.
    int n = 8 + 3 * k, h = n >> 1, R = (96 + 36 * k) / 48 + 8, inner = h - R;
    if (!gfx_pic_alloc(pic, n, n)) return;
    uint32_t* px = pic->pixels32();
    for (int r = 0; r < n; ++r)
        for (int q = 0; q < n; ++q) {
            int rr = n - 1 - r, qq = n - 1 - q;
            int dy = h - rr, dx = h - qq;
            int d = int(std::floor(std::sqrt(double(dy * dy + dx * dx)))) + ((rr + qq) & 1);
            int a;
            if (d > h)
                a = 0;
            else if (d < inner)
                a = 128;
            else {
                a = 128 - (128 * (d - inner)) / R;
                if (a < 0) a = 0;
            }
            px[r * n + q] = (uint32_t(a) << 24) | colour;
        }
}

} // namespace

void gfx_build_dot_bank() {
    bool present = dot_colours_present();
    if (!present) log("> gfxlib < no dot colours: grey dots");
    for (int c = 0; c < DOT_COLOURS; ++c) {
        uint32_t colour = present ? DOTCOL_PICTURE.pixels32()[c] & 0x00FFFFFFu : 0x00808080u;
        for (int k = 0; k < DOT_SIZES; ++k) build_dot(&DOT_BANK[c * DOT_SIZES + k], k, colour);
    }
}

void gfx_dot_bank_release() {
    for (Picture& dot : DOT_BANK) gfx_pic_free(&dot);
}

} // namespace tv
