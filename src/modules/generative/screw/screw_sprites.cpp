// The sprites: the three loaded dots, and soft round discs for the slots that no file fills.
#include <algorithm>
#include <cmath>

#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "modules/generative/screw/screw.h"

namespace tv {

Picture SCREW_DOTS[3];
Picture SCREW_DOT2, SCREW_DOT3, SCREW_LARGE4, SCREW_DOT4;
Picture SCREW_BANK_SPRITES[SCREW_BANK];

namespace {

// A disc of the side's diameter whose colour and alpha fall off smoothly towards its rim, so that added
// into a frame it shows round; with a ring, the middle stays darker.
void disc(Picture* pic, int32_t side, Rgb colour, bool ring) {
    if (!gfx_pic_alloc(pic, side, side)) return;
    uint32_t* px = pic->pixels32();
    const double r = side / 2.0;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const double dx = (x + 0.5 - r) / r, dy = (y + 0.5 - r) / r;
            const double d = std::sqrt(dx * dx + dy * dy);
            double a = std::clamp(1.0 - d, 0.0, 1.0);
            a = ring ? std::clamp(1.0 - std::fabs(d - 0.75) * 4, 0.0, 1.0) * 0.8 + a * 0.2
                     : a * a * (3 - 2 * a);
            const auto level = [&](uint8_t c) { return static_cast<uint32_t>(c * a + 0.5); };
            px[y * side + x] = static_cast<uint32_t>(255 * a + 0.5) << 24 | level(colour.r) << 16 |
                               level(colour.g) << 8 | level(colour.b);
        }
}

} // namespace

void screw_sprites_init() {
    const char* names[3] = {"screw\\1\\dot1.tga", "screw\\1\\dot2.tga", "screw\\1\\dot3.tga"};
    for (int32_t i = 0; i < 3; ++i)
        file_load_picture(file_dat_name(FileOrigin{"screw"}, names[i]), &SCREW_DOTS[i]);
    disc(&SCREW_DOT2, 64, Rgb{90, 200, 255}, false);
    disc(&SCREW_DOT3, 16, Rgb{255, 230, 140}, false);
    disc(&SCREW_LARGE4, 480, Rgb{60, 90, 200}, true);
    disc(&SCREW_DOT4, 64, Rgb{255, 120, 200}, false);
    // The bank from large and deep red to small and nearly white.
    for (int32_t i = 0; i < SCREW_BANK; ++i) {
        const int32_t t = i * 255 / (SCREW_BANK - 1);
        disc(&SCREW_BANK_SPRITES[i], 64 - 2 * i,
             Rgb{255, uint8_t(80 + t * 160 / 255), uint8_t(30 + t * 200 / 255)}, false);
    }
}

void screw_sprites_release() {
    for (Picture& p : SCREW_DOTS) gfx_pic_free(&p);
    for (Picture* p : {&SCREW_DOT2, &SCREW_DOT3, &SCREW_LARGE4, &SCREW_DOT4}) gfx_pic_free(p);
    for (Picture& p : SCREW_BANK_SPRITES) gfx_pic_free(&p);
    screw_button_release();
}

} // namespace tv
