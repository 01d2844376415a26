// The picture modules' own folders: the alpha pair's pictures (alpha-edged, plain, grey, one larger
// than the frame), the rotozoom's tiles (each repeats seamlessly), the liner's pictures (one exactly
// the frame's width), the photo block's round mask and the slide show's two banks, all drawn here.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "painting.h"
#include "tvcontent.h"

namespace tv {

using namespace paint;

namespace {

// Evaluates f once for each pixel, row by row from the top, and clamps the result to a byte, so
// the grey painters below may return values past 255. The size is multiplied as size_t, and the
// index is y * w + x, so whoever encodes the result must pass the same w and h.
std::vector<uint8_t> grey_of(int32_t w, int32_t h, double (*f)(int32_t, int32_t)) {
    std::vector<uint8_t> g(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) g[size_t(y) * w + x] = clamp8(f(x, y));
    return g;
}

// Alpha runs from 0 to 1 and lands in the top byte, replacing what the colour had there: 1.0 gives
// 0xFF000000 over the low 24 bits.
uint32_t with_alpha(uint32_t colour, double alpha) {
    return (colour & 0x00FFFFFFu) | uint32_t(clamp8(alpha * 255)) << 24;
}

// Soft glowing orbs on nothing: colour and alpha fall off toward each orb's rim.
Canvas orbs() {
    Canvas c(640, 480);
    c.paint([](int32_t x, int32_t y) {
        double r = 0, g = 0, b = 0, a = 0;
        for (int k = 0; k < 7; ++k) {
            const double cx = 80 + 480 * hash01(k, 1, 41), cy = 70 + 340 * hash01(k, 2, 41);
            const double rad = 40 + 60 * hash01(k, 3, 41), d = std::hypot(x - cx, y - cy) / rad;
            // Without this skip the weight below would rise again outside the rim: at d = 2 it
            // would be (1 - 4) squared, which is 9.
            if (d >= 1) continue;
            const double w = (1 - d * d) * (1 - d * d);
            r += w * (120 + 135 * hash01(k, 4, 41));
            g += w * (80 + 175 * hash01(k, 5, 41));
            b += w * (140 + 115 * hash01(k, 6, 41));
            // Colours of overlapping orbs add up, but the alpha takes the strongest orb, so it
            // stays within 0 to 1.
            a = std::max(a, w);
        }
        return with_alpha(rgb(r, g, b), a);
    });
    return c;
}

// A star-shaped petal with a soft edge, for turning.
Canvas petal() {
    Canvas c(256, 256);
    c.paint([](int32_t x, int32_t y) {
        const double dx = x - 127.5, dy = y - 127.5, r = std::hypot(dx, dy), t = std::atan2(dy, dx);
        // Five lobes: the edge lies between 25 and 115 pixels from the centre, so the tips stay
        // inside the 127.5 pixels to the border at any angle.
        const double edge = 70 + 45 * std::cos(5 * t);
        // Opacity climbs from 0 at the edge to 1 six pixels inside it; the colour is multiplied by
        // the same factor below.
        const double a = std::clamp((edge - r) / 6.0, 0.0, 1.0);
        const double v = r / 120;
        // Black where it is transparent, so that it shows alike turned (without its alpha).
        return with_alpha(rgb(a * (255 - 60 * v), a * (150 + 80 * std::cos(5 * t)), a * (90 + 150 * v)), a);
    });
    return c;
}

// A lattice of coloured bars, larger than the frame, so that a pan shows different parts of it.
Canvas lattice() {
    Canvas c(1600, 900);
    c.paint([](int32_t x, int32_t y) {
        const double u = x / 1600.0, v = y / 900.0;
        // The 900 keeps x - y positive, as y reaches 899. A negative remainder would be below 14
        // and paint the whole lower left as one bar.
        const bool bar_a = (x + y) % 120 < 18, bar_b = (x - y + 900) % 150 < 14;
        double r = 20 + 60 * u, g = 30 + 50 * v, b = 60 + 40 * (1 - u);
        if (bar_a) r = 230 - 120 * v, g = 180 * u + 40, b = 70;
        if (bar_b) r = 60, g = 200 - 100 * u, b = 230 - 80 * v;
        // Must come after both single bars, since it overrides their colours where they cross.
        if (bar_a && bar_b) r = g = b = 250;
        return rgb(r, g, b);
    });
    return c;
}

double mist(int32_t x, int32_t y) {
    return 255 * std::pow(fbm(x / 70.0, y / 70.0, 63, 5), 1.3) * 1.2;
}

// The tiles repeat with their own size: every wave runs a whole number of times across them.
Canvas checker() {
    Canvas c(128, 128);
    c.paint([](int32_t x, int32_t y) {
        const bool dark = ((x / 32) + (y / 32)) % 2 != 0;
        // The sheen runs along the diagonal and repeats every 64 pixels, as the pairs of 32 pixel
        // squares do, so both close at 128.
        const double s = 0.5 + 0.5 * std::sin(2 * PI * (x + y) / 64.0);
        return dark ? rgb(30 + 60 * s, 20, 90 + 80 * s) : rgb(240 - 50 * s, 200, 80 + 60 * s);
    });
    return c;
}

Canvas weave() {
    Canvas c(256, 256);
    c.paint([](int32_t x, int32_t y) {
        // The sign of this product flips every 32 pixels in x and in y. It decides which thread
        // lies on top: the horizontal one where it is positive, the vertical one elsewhere.
        const double over = std::sin(2 * PI * x / 64.0) * std::sin(2 * PI * y / 64.0);
        const double thread_h = 0.5 + 0.5 * std::cos(2 * PI * y / 32.0);
        const double thread_v = 0.5 + 0.5 * std::cos(2 * PI * x / 32.0);
        const double t = over > 0 ? thread_h : thread_v;
        return over > 0 ? rgb(60 + 180 * t, 110 + 100 * t, 40 + 40 * t)
                        : rgb(40 + 60 * t, 70 + 90 * t, 150 + 100 * t);
    });
    return c;
}

double scales(int32_t x, int32_t y) {
    // Rows of overlapping scales, each row shifted by half a scale and lying over the row above;
    // 96 x 96 repeats.
    for (int32_t row = y / 24 + 1; row >= y / 24 - 1; --row) {
        // For y below 24 the loop can reach row -1, whose remainder is -1. Adding 2 before the
        // second remainder makes it 1, so the shift is 24, the same as for row 3, which lies there
        // when the tile repeats.
        const int32_t shift = ((row % 2) + 2) % 2 * 24;
        const double cy = row * 24.0;
        // Centre of the 48 pixel wide scale that holds x in this row. With shift 24, x = 30 gives
        // floor(54 / 48) * 48 - 24 + 24 = 48, the middle of 24 to 72.
        const double cx = std::floor((x + shift) / 48.0) * 48.0 - shift + 24;
        const double d = std::hypot(x - cx, y - cy) / 30.0;
        // A scale is the lower half of a disc of radius 30, hence y >= cy. It darkens from 230 at
        // the centre, and its outer 15 percent is a dark outline.
        if (d < 1 && y >= cy) return d > 0.85 ? 40 : 230 - 150 * d;
    }
    // Gaps between the discs take the outline's grey.
    return 40;
}

Canvas waves() {
    Canvas c(192, 192);
    c.paint([](int32_t x, int32_t y) {
        const double a =
            std::sin(2 * PI * x / 96.0) + std::sin(2 * PI * y / 64.0) + std::sin(2 * PI * (x + y) / 192.0);
        // Three sines sum to between -3 and 3, so s stays within 0 to 1. Their periods 96, 64 and
        // 192 all divide the tile's 192.
        const double s = 0.5 + a / 6;
        return rgb(20 + 80 * s, 90 + 150 * s, 140 + 110 * s);
    });
    return c;
}

// A skyline at dusk, exactly the frame's width and taller than it.
Canvas skyline() {
    Canvas c(1280, 900);
    c.paint([](int32_t x, int32_t y) {
        const double v = y / 900.0;
        double r = 250 - 140 * v, g = 130 - 60 * v, b = 80 + 100 * v;
        const int32_t block = x / 40;
        // The hash depends on the block alone, so all 40 columns of a building share one flat roof
        // line.
        const double top = 380 + 300 * hash01(block, 0, 71);
        if (y > top) {
            // Openings are columns 9 to 31 of a block and rows 11 to 21 of each 30. The hash takes
            // x / 10, so lighting is chosen per ten pixel strip and an opening can be partly lit.
            const bool window = (x % 40 > 8 && x % 40 < 32) && (y % 30 > 10 && y % 30 < 22) &&
                                hash01(x / 10, y / 30, 73) > 0.55;
            r = window ? 255 : 25, g = window ? 210 : 20, b = window ? 120 : 40;
        }
        return rgb(r + 255 * star(x, y, 75) * (1 - v), g, b);
    });
    return c;
}

Canvas ribbons() {
    Canvas c(1600, 720);
    c.paint([](int32_t x, int32_t y) {
        double r = 10, g = 12, b = 30;
        for (int k = 0; k < 4; ++k) {
            // The phase and wavelength change with k, so the ribbons do not run parallel. The
            // lowest swings between 530 and 650, inside the 720 rows.
            const double mid = 140 + 150 * k + 60 * std::sin(x / (140.0 + 30 * k) + k);
            // Bell-shaped brightness across the ribbon: 1 on its middle line, about 0.37 at 26
            // pixels away.
            const double w = std::exp(-std::pow((y - mid) / 26.0, 2));
            r += w * (k % 2 ? 230 : 90);
            g += w * (k == 2 ? 220 : 100);
            b += w * (k == 0 ? 240 : 120);
        }
        return rgb(r, g, b);
    });
    return c;
}

double grain(int32_t x, int32_t y) {
    // The rings centre on (320, 700), below the 480 rows, and the factor 0.35 stretches them
    // upright, so they cross the picture as tall arches; the fbm term bends them.
    const double ring =
        std::sin(std::hypot(x - 320.0, (y - 700.0) * 0.35) / 7.0 + 3 * fbm(x / 90.0, y / 90.0, 81, 3));
    // The noise changes ten times more slowly down than across, which draws it out into upright
    // fibres.
    return 110 + 70 * ring + 30 * noise(x * 0.5, y * 0.05, 83);
}

// The round mask: full inside, fading out over the last pixels before the rim.
double round_mask(int32_t x, int32_t y) {
    const double r = std::hypot(x - 159.5, y - 159.5);
    // Full up to radius 146 and zero from 158 on: radius 152 gives 6 / 12, half of 255. The
    // corners are therefore black.
    return 255 * std::clamp((158 - r) / 12.0, 0.0, 1.0);
}

// The slide show's coast and night.
Canvas cliffs() {
    Canvas c(1280, 720);
    c.paint([](int32_t x, int32_t y) {
        const double v = y / 720.0;
        // The cliff's width, measured from the right border. It grows with x too, so a noise part
        // of 250 puts the edge where 1.1 * x passes 1030, near x = 936.
        const double cliff = 250 + 120 * fbm(y / 120.0, 0.5, 91, 4) + x * 0.1;
        // Tested before the sea and the sky, so the cliff stands in front of both.
        if (x > 1280 - cliff) return rgb(120 - 40 * v, 100 - 30 * v, 80);
        if (y > 430) return rgb(20, 80 + 60 * noise(x / 30.0, y / 6.0, 93), 140);
        return rgb(150 + 80 * v, 190 + 40 * v, 240);
    });
    return c;
}

Canvas shore() {
    Canvas c(1280, 1440);
    c.paint([](int32_t x, int32_t y) {
        const double v = y / 1440.0;
        const double line = 700 + 60 * std::sin(x / 160.0);
        if (y < line) return rgb(90 + 120 * v, 160 + 60 * v, 230);
        // The early return above guarantees y >= line here, so the exponent is never positive and
        // foam fades downward from the water's edge.
        const double foam = std::exp(-(y - line) / 20.0) * (0.5 + 0.5 * noise(x / 12.0, y / 12.0, 95));
        return rgb(210 + 40 * foam, 190 + 60 * foam, 140 + 110 * foam - 50 * v);
    });
    return c;
}

Canvas tide() {
    Canvas c(960, 540);
    c.paint([](int32_t x, int32_t y) {
        // The inner sine shifts the bands' phase by up to 2 radians, about 18 rows, which makes
        // them wavy.
        const double s = 0.5 + 0.5 * std::sin(y / 9.0 + 2 * std::sin(x / 80.0));
        return rgb(30 + 40 * s, 110 + 90 * s, 150 + 90 * s);
    });
    return c;
}

Canvas lanterns() {
    Canvas c(1280, 720);
    c.paint([](int32_t x, int32_t y) {
        double r = 10, g = 8, b = 30 + 20.0 * y / 720;
        for (int k = 0; k < 14; ++k) {
            const double cx = 1280 * hash01(k, 1, 97), cy = 120 + 480 * hash01(k, 2, 97);
            // Scaling the vertical distance by 0.8 makes each glow taller than wide: it falls to
            // 0.37 at 28 pixels sideways but at 35 up or down.
            const double glow = std::exp(-std::hypot(x - cx, (y - cy) * 0.8) / 28);
            r += 255 * glow;
            g += 150 * glow;
            b += 40 * glow;
        }
        return rgb(r, g, b);
    });
    return c;
}

Canvas night_sky() {
    Canvas c(1280, 720);
    c.paint([](int32_t x, int32_t y) {
        // A slanting band through the centre that drops 0.3 rows per column: its middle is at row
        // 360 for x = 640 and near 552 at the right border.
        const double band =
            std::exp(-std::pow((y - 360 - 0.3 * (x - 640)) / 120.0, 2)) * fbm(x / 60.0, y / 60.0, 99, 4);
        const double s = star(x, y, 101) * 255;
        return rgb(8 + 90 * band + s, 10 + 80 * band + s, 30 + 140 * band + s);
    });
    return c;
}

double night_tower(int32_t x, int32_t y) {
    // A tall grey tower with lit windows, portrait, taller than the frame once fitted.
    const double body = std::abs(x - 360.0) < 90 + y * 0.04 ? 1 : 0;
    const bool window = body && x % 40 > 14 && x % 40 < 26 && y % 60 > 20 && y % 60 < 40;
    // The window test comes first because a window is also body. Outside the tower the sky
    // brightens from 20 to about 50 at the bottom.
    return window ? 240 : body ? 60 + 20 * noise(x / 8.0, y / 8.0, 103) : 20 + 30.0 * y / 1280;
}

bool write_rgb_tga(const std::string& pack, const std::string& name, const Canvas& c) {
    return content_write(pack, name, tga_encode_rgb(c.px.data(), c.w, c.h));
}
bool write_rgba_tga(const std::string& pack, const std::string& name, const Canvas& c) {
    return content_write(pack, name, tga_encode_rgba(c.px.data(), c.w, c.h));
}
bool write_jpeg(const std::string& pack, const std::string& name, const Canvas& c) {
    return content_write(pack, name, jpeg_encode_rgb(c.px.data(), c.w, c.h, 88));
}
bool write_grey_tga(const std::string& pack, const std::string& name, int32_t w, int32_t h,
                    double (*f)(int32_t, int32_t)) {
    // The temporary vector lives until the whole call ends, so the pointer from data() stays valid
    // while the encoder reads it.
    return content_write(pack, name, tga_encode_grey(grey_of(w, h, f).data(), w, h));
}

} // namespace

// The chain runs left to right and stops at the first failed write, returning false and leaving
// the files already written. Each picture is drawn when its turn comes and freed at the end of the
// return statement.
bool content_picture_modules(const std::string& pack) {
    // Names in a list are relative to the list's folder and must match the files written after it;
    // a renamed picture needs both changed.
    return content_write(pack, "alfapic/list.txt", "orbs.tga\nlattice.tga\nmist.tga\npetal.tga\n") &&
           write_rgba_tga(pack, "alfapic/orbs.tga", orbs()) &&
           write_rgb_tga(pack, "alfapic/lattice.tga", lattice()) &&
           write_grey_tga(pack, "alfapic/mist.tga", 480, 270, mist) &&
           write_rgba_tga(pack, "alfapic/petal.tga", petal()) &&
           content_write(pack, "rotozoom/list.txt", "checker.tga\nweave.tga\nscales.tga\nwaves.jpg\n") &&
           write_rgb_tga(pack, "rotozoom/checker.tga", checker()) &&
           write_rgba_tga(pack, "rotozoom/weave.tga", weave()) &&
           write_grey_tga(pack, "rotozoom/scales.tga", 96, 96, scales) &&
           write_jpeg(pack, "rotozoom/waves.jpg", waves()) &&
           content_write(pack, "picliner/list.txt",
                         "# the liner's pictures\nskyline.tga\nribbons.jpg\ngrain.tga\n") &&
           write_rgb_tga(pack, "picliner/skyline.tga", skyline()) &&
           write_jpeg(pack, "picliner/ribbons.jpg", ribbons()) &&
           write_grey_tga(pack, "picliner/grain.tga", 640, 480, grain) &&
           write_grey_tga(pack, "picblock/round2.tga", 320, 320, round_mask) &&
           content_write(
               pack, "slider/list.txt",
               "# key folder show_ms fade_ms [rand]\n1 coast 3000 1500\n2 night 2500 1000 rand\n") &&
           content_write(pack, "slider/coast/list.txt", "cliffs.jpg\nshore.tga\ntide.jpg\n") &&
           write_jpeg(pack, "slider/coast/cliffs.jpg", cliffs()) &&
           write_rgb_tga(pack, "slider/coast/shore.tga", shore()) &&
           write_jpeg(pack, "slider/coast/tide.jpg", tide()) &&
           content_write(pack, "slider/night/list.txt", "lanterns.tga\nstars.jpg\ntower.jpg\n") &&
           write_rgba_tga(pack, "slider/night/lanterns.tga", lanterns()) &&
           write_jpeg(pack, "slider/night/stars.jpg", night_sky()) &&
           content_write(pack, "slider/night/tower.jpg",
                         jpeg_encode_grey(grey_of(720, 1280, night_tower).data(), 720, 1280, 88));
}

} // namespace tv
