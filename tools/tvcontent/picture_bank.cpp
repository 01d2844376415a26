// The picture bank "dalmor": night skies, dunes, rings, a lighthouse, moss, a comet, embers, a swirl
// that turns and two panes of stained glass, drawn here. The lists and the still pictures go into the
// pack; the GIF and the browse folder are loose files under dat/, where the bank reads them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "painting.h"
#include "tvcontent.h"

namespace tv {

using namespace paint;

namespace {

// Green and violet curtains of light over a night sky.
Canvas aurora() {
    Canvas c(1280, 720);
    c.paint([&](int32_t x, int32_t y) {
        const double u = x / 1280.0, v = y / 720.0;
        double r = 4 + 20 * v, g = 8 + 18 * v, b = 28 + 40 * v;
        for (int k = 0; k < 3; ++k) {
            const double edge = 0.25 + 0.08 * k + 0.07 * std::sin(u * (5 + 2 * k) * PI + k) +
                                0.03 * std::sin(u * 23 * PI + 2 * k);
            const double d = v - edge;
            if (d > 0) {
                const double glow = std::exp(-d * (9 + 3 * k)) * (0.6 + 0.4 * fbm(u * 40, k * 3.0, 11, 3));
                r += glow * (k == 2 ? 150 : 40);
                g += glow * (k == 2 ? 60 : 210);
                b += glow * (k == 1 ? 160 : 90);
            }
        }
        const double s = star(x, y, 3) * (1 - v) * 255;
        return rgb(r + s, g + s, b + s);
    });
    return c;
}

// Dunes under an evening sun, larger than the frame.
Canvas dunes() {
    Canvas c(1600, 900);
    c.paint([&](int32_t x, int32_t y) {
        const double u = x / 1600.0, v = y / 900.0;
        double r = 250 - 60 * v, g = 150 - 40 * v, b = 110 + 40 * v;
        const double sun = std::hypot(u - 0.7, (v - 0.3) * 0.56);
        if (sun < 0.06)
            r = 255, g = 230, b = 170;
        else
            r += 60 * std::exp(-sun * 8), g += 40 * std::exp(-sun * 8);
        for (int k = 0; k < 4; ++k) {
            const double ridge = 0.45 + 0.12 * k + 0.05 * std::sin(u * (3 + k) * PI + 1.7 * k) +
                                 0.02 * std::sin(u * (11 + 3 * k) * PI);
            if (v > ridge) {
                const double shade = 0.55 + 0.45 * std::sin(u * (3 + k) * PI + 1.7 * k + 0.8);
                const double grain = 0.9 + 0.1 * noise(x * 0.3, y * 0.3, 7 + uint32_t(k));
                r = (200 - 30 * k) * shade * grain + 30;
                g = (120 - 20 * k) * shade * grain + 20;
                b = (60 - 10 * k) * shade * grain + 15;
            }
        }
        return rgb(r, g, b);
    });
    return c;
}

// Two sets of rings crossing, smaller than the frame.
Canvas rings() {
    Canvas c(960, 540);
    c.paint([&](int32_t x, int32_t y) {
        const double a = std::hypot(x - 300.0, y - 270.0), b = std::hypot(x - 660.0, y - 240.0);
        const double s = 0.5 + 0.5 * std::sin(a * 0.11), t = 0.5 + 0.5 * std::sin(b * 0.09);
        return rgb(40 + 200 * s * t, 30 + 120 * s, 80 + 170 * t);
    });
    return c;
}

// A lighthouse and its beam over the sea, in grey, upright.
std::vector<uint8_t> tower(int32_t* w, int32_t* h) {
    *w = 600;
    *h = 800;
    std::vector<uint8_t> g(size_t(*w) * *h);
    for (int32_t y = 0; y < *h; ++y)
        for (int32_t x = 0; x < *w; ++x) {
            double v = 40 + 90.0 * y / *h;
            const double half = 30 + 40.0 * (y - 250) / 450;
            const bool body = y > 250 && y < 700 && std::abs(x - 300) < half;
            if (body) v = ((y / 60) % 2) ? 210 : 90;
            if (y > 200 && y <= 250 && std::abs(x - 300) < 34) v = 250; // the lamp room
            // The beam: a wedge to the left of the lamp.
            const double dx = 300.0 - x, dy = y - 225.0;
            if (dx > 0 && std::abs(dy) < dx * 0.18 && !body) v += 120 * std::exp(-dx / 500);
            if (y >= 700) v = 60 + 40 * std::sin(x * 0.05 + y * 0.4) * (y - 700) / 100.0;
            g[size_t(y) * *w + x] = clamp8(v);
        }
    return g;
}

// Moss: grey noise of the frame's size.
std::vector<uint8_t> moss() {
    std::vector<uint8_t> g(size_t(1280) * 720);
    for (int32_t y = 0; y < 720; ++y)
        for (int32_t x = 0; x < 1280; ++x) {
            const double n = fbm(x / 90.0, y / 90.0, 21, 5);
            g[size_t(y) * 1280 + x] = clamp8(255 * std::pow(n, 1.6) * 1.4);
        }
    return g;
}

// A comet with its tail among the stars.
Canvas comet() {
    Canvas c(1400, 820);
    c.paint([&](int32_t x, int32_t y) {
        const double hx = 1000, hy = 250, dx = x - hx, dy = y - hy;
        const double along = -(dx * 0.85 + dy * -0.52), across = std::abs(dx * 0.52 + dy * 0.85);
        double r = 5, g = 6, b = 18 + 10.0 * y / 820;
        if (along > 0) {
            const double width = 8 + along * 0.12, tail = std::exp(-along / 600) * std::exp(-across / width);
            r += 150 * tail;
            g += 200 * tail;
            b += 255 * tail;
        }
        const double head = std::exp(-std::hypot(dx, dy) / 14);
        const double s = star(x, y, 9) * 220;
        return rgb(r + 255 * head + s, g + 255 * head + s, b + 255 * head + s);
    });
    return c;
}

// Embers: warm glowing blobs on black, smaller than the frame.
Canvas ember() {
    Canvas c(800, 450);
    c.paint([&](int32_t x, int32_t y) {
        double heat = 0;
        for (int k = 0; k < 24; ++k) {
            const double cx = 800 * hash01(k, 1, 5), cy = 450 * hash01(k, 2, 5),
                         r = 10 + 40 * hash01(k, 3, 5);
            heat += std::exp(-std::hypot(x - cx, y - cy) / r);
        }
        heat = std::min(heat, 1.5);
        return rgb(255 * heat, 150 * heat * heat, 40 * heat * heat * heat);
    });
    return c;
}

// Stained glass: coloured cells with dark leading between them. One cell a box of a 12 x 7 grid, its
// centre anywhere in the box, so a pixel's two nearest centres lie in the boxes around its own.
Canvas glass(uint32_t seed, int32_t W, int32_t H) {
    constexpr int GX = 12, GY = 7;
    const double BW = double(W) / GX, BH = double(H) / GY;
    double cx[GY][GX], cy[GY][GX];
    uint32_t colour[GY][GX];
    for (int j = 0; j < GY; ++j)
        for (int i = 0; i < GX; ++i) {
            const int k = j * GX + i;
            cx[j][i] = (i + 0.1 + 0.8 * hash01(k, 0, seed)) * BW;
            cy[j][i] = (j + 0.1 + 0.8 * hash01(k, 1, seed)) * BH;
            colour[j][i] = rgb(60 + 195 * hash01(k, 2, seed), 40 + 180 * hash01(k, 3, seed),
                               60 + 195 * hash01(k, 4, seed));
        }
    Canvas c(W, H);
    c.paint([&](int32_t x, int32_t y) {
        const int bi = std::min(GX - 1, int(x / BW)), bj = std::min(GY - 1, int(y / BH));
        double best = 1e18, second = 1e18;
        uint32_t nearest = 0;
        for (int j = std::max(0, bj - 1); j <= std::min(GY - 1, bj + 1); ++j)
            for (int i = std::max(0, bi - 1); i <= std::min(GX - 1, bi + 1); ++i) {
                const double d = (x - cx[j][i]) * (x - cx[j][i]) + (y - cy[j][i]) * (y - cy[j][i]);
                if (d < best) {
                    second = best;
                    best = d;
                    nearest = colour[j][i];
                } else if (d < second) {
                    second = d;
                }
            }
        return std::sqrt(second) - std::sqrt(best) < 4 ? rgb(20, 18, 16) : nearest;
    });
    return c;
}

// A spiral of four arms that turns a quarter (once round its symmetry) in four frames, 40 pixels larger
// than the frame on every side: a GIF frame is placed by its centre on black, so it fills the channel
// while it circles by up to 40 pixels. Few frames keep its decoded copies small: a bank holds one per
// line that names it.
std::string swirl() {
    constexpr int32_t W = 1360, H = 800, FRAMES = 4;
    uint32_t palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = rgb(i * 16, 255 * std::pow(i / 15.0, 2), 120 + 8 * i) & 0xFFFFFF;
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < FRAMES; ++f) {
        std::vector<uint8_t> idx(size_t(W) * H);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const double dx = x - W / 2.0, dy = y - H / 2.0, r = std::hypot(dx, dy);
                const double a = std::atan2(dy, dx) + r * 0.012 - f * (PI / 2 / FRAMES);
                const double arm = 0.5 + 0.5 * std::cos(4 * a);
                idx[size_t(y) * W + x] = uint8_t(std::min(15.0, arm * 15 * (0.4 + 0.6 * std::exp(-r / 700))));
            }
        frames.push_back(std::move(idx));
    }
    return gif_encode(W, H, palette, frames, 8);
}

} // namespace

bool content_picture_bank(const std::string& pack, const std::string& dat) {
    const std::string dir = "pictures/dalmor/";
    int32_t tw = 0, th = 0;
    const std::vector<uint8_t> lighthouse = tower(&tw, &th);
    const std::vector<uint8_t> grey = moss();
    const Canvas sky = aurora(), sand = dunes(), circles = rings(), tail = comet(), glow = ember();
    // The browse folder: one pane of the frame's size, one smaller.
    const Canvas pane1 = glass(31, 1280, 720), pane2 = glass(47, 960, 540);
    return content_write(pack, dir + "list.txt",
                         "# dalmor: the show's picture bank. The fifth character of an entry line is its\n"
                         "# bank letter (\"banka\" is bank A).\n"
                         "banka dunes.jpg\n"
                         "banka aurora.tga\n"
                         "bankb rings.tga\n"
                         "bankb tower.jpg\n"
                         "bankc moss.tga\n"
                         "bankd swirl.gif\n"
                         "banke <browse> browse\n"
                         "# The night pictures: group 1, loaded while a row shows them.\n"
                         "bank,1,night,noload\n") &&
           content_write(pack, dir + "night/list.txt", "banka comet.jpg\nbankb ember.tga\n") &&
           content_write(pack, dir + "dunes.jpg", jpeg_encode_rgb(sand.px.data(), sand.w, sand.h, 88)) &&
           content_write(pack, dir + "aurora.tga", tga_encode_rgba(sky.px.data(), sky.w, sky.h)) &&
           content_write(pack, dir + "rings.tga", tga_encode_rgb(circles.px.data(), circles.w, circles.h)) &&
           content_write(pack, dir + "tower.jpg", jpeg_encode_grey(lighthouse.data(), tw, th, 88)) &&
           content_write(pack, dir + "moss.tga", tga_encode_grey(grey.data(), 1280, 720)) &&
           content_write(pack, dir + "night/comet.jpg",
                         jpeg_encode_rgb(tail.px.data(), tail.w, tail.h, 88)) &&
           content_write(pack, dir + "night/ember.tga", tga_encode_rgba(glow.px.data(), glow.w, glow.h)) &&
           content_write(dat, dir + "swirl.gif", swirl()) &&
           content_write(dat, dir + "browse/glass1.jpg",
                         jpeg_encode_rgb(pane1.px.data(), pane1.w, pane1.h, 88)) &&
           content_write(dat, dir + "browse/glass2.jpg",
                         jpeg_encode_rgb(pane2.px.data(), pane2.w, pane2.h, 88));
}

} // namespace tv
