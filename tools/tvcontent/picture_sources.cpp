// Pictures of the picture sources: noise's grain textures, the schemes' stripe, X-ray, structure, sign
// and tile pictures (the first structure is also the zoom feedback's picture), and the tunnel's
// textures and depth map. All drawn here.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "painting.h"
#include "tvcontent.h"

namespace tv {

namespace {

using namespace paint;

// A grey level quantised to steps, so that the grain packs small.
double quantise(double v, double step) {
    return std::floor(v / step) * step;
}

// Film grain on a warm tint, with a few bright specks and thin vertical scratches.
Canvas grain_colour() {
    Canvas c(CONTENT_WIDTH, CONTENT_HEIGHT);
    std::vector<double> scratch(size_t(c.w), 0.0);
    for (int32_t k = 0; k < 9; ++k)
        scratch[size_t(hash01(k, 3, 71) * (c.w - 1))] = 60 + 90 * hash01(k, 5, 71);
    c.paint([&](int32_t x, int32_t y) {
        const double h = hash01(x, y, 11);
        double v = quantise(40 + 110 * h * h, 10);
        if (h > 0.996) v = 220;
        v += scratch[size_t(x)] * (0.6 + 0.4 * std::sin(y * 0.05 + x));
        return rgb(v * 1.1, v * 0.92, v * 0.7);
    });
    return c;
}

// Grey dust: dark, with sparse pale motes.
std::vector<uint8_t> grain_grey() {
    std::vector<uint8_t> g(size_t(CONTENT_WIDTH) * CONTENT_HEIGHT);
    for (int32_t y = 0; y < CONTENT_HEIGHT; ++y)
        for (int32_t x = 0; x < CONTENT_WIDTH; ++x) {
            const double h = hash01(x, y, 23);
            g[size_t(y) * CONTENT_WIDTH + x] =
                clamp8(h > 0.99 ? 200 + 55 * hash01(y, x, 5) : quantise(60 * h, 12));
        }
    return g;
}

// Blue and violet sparkles, smaller than the frame: the module scales it to the frame width.
Canvas grain_sparkle() {
    Canvas c(640, 400);
    c.paint([&](int32_t x, int32_t y) {
        const double h = hash01(x, y, 37);
        const double v = h > 0.985 ? 255 * (h - 0.985) / 0.015 : quantise(30 * h, 10);
        return rgb(v * 0.6, v * 0.45, v + 20 * hash01(x / 8, y / 8, 2));
    });
    return c;
}

// A tall stripe of coloured bars, each with a bright edge and a soft wave across.
Canvas stripe() {
    Canvas c(CONTENT_WIDTH, 1800);
    c.paint([&](int32_t x, int32_t y) {
        const double band = y / 90.0, f = band - std::floor(band);
        const double hue = std::floor(band) * 0.61;
        const double wave = 0.5 + 0.5 * std::sin(x * 0.012 + y * 0.02);
        const double shade = (f < 0.08 ? 1.0 : 0.35 + 0.45 * std::sin(PI * f)) * (0.75 + 0.25 * wave);
        return rgb(255 * shade * (0.5 + 0.5 * std::sin(hue)), 255 * shade * (0.5 + 0.5 * std::sin(hue + 2.1)),
                   255 * shade * (0.5 + 0.5 * std::sin(hue + 4.2)));
    });
    return c;
}

// Glowing capsules (segments with a radius) added into a field of light, for the X-ray picture.
struct Glow {
    int32_t w, h;
    std::vector<float> v;
    Glow(int32_t width, int32_t height) : w(width), h(height), v(size_t(width) * height, 0.0f) {}
    void capsule(double ax, double ay, double bx, double by, double r, double strength) {
        const double reach = r * 3;
        const int32_t x0 = std::max(0, int32_t(std::min(ax, bx) - reach));
        const int32_t x1 = std::min(w - 1, int32_t(std::max(ax, bx) + reach));
        const int32_t y0 = std::max(0, int32_t(std::min(ay, by) - reach));
        const int32_t y1 = std::min(h - 1, int32_t(std::max(ay, by) + reach));
        const double dx = bx - ax, dy = by - ay, len2 = std::max(1e-9, dx * dx + dy * dy);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0);
                const double ex = x - (ax + t * dx), ey = y - (ay + t * dy);
                const double d = std::sqrt(ex * ex + ey * ey) / r;
                // A bone: a bright rim, a paler core and a soft halo.
                const double rim = d < 1 ? 0.55 + 0.45 * d * d * d : std::exp(-(d - 1) * 3.5);
                float& p = v[size_t(y) * w + x];
                p = std::max(p, float(rim * strength));
            }
    }
};

// An X-ray of a rib cage: the spine, the ribs curving round it, the collar bones and the upper arms.
Canvas rontgen() {
    constexpr int32_t W = 1920, H = 1080;
    Glow g(W, H);
    const double cx = W / 2.0;
    for (int32_t k = 0; k < 15; ++k) {
        const double y = 140 + k * 58;
        g.capsule(cx - 22, y, cx + 22, y, 20, 0.9);
    }
    for (int32_t k = 0; k < 11; ++k) {
        const double y0 = 230 + k * 62, rx = 300 + 26 * std::sin(k * 0.38), ry = 120 + 8 * k;
        for (int side : {-1, 1})
            for (int32_t s = 0; s < 24; ++s) {
                const double a0 = -0.2 + s * 0.12, a1 = a0 + 0.12;
                g.capsule(cx + side * (30 + rx * std::sin(a0)), y0 + ry * (1 - std::cos(a0)),
                          cx + side * (30 + rx * std::sin(a1)), y0 + ry * (1 - std::cos(a1)), 11, 0.75);
            }
    }
    for (int side : {-1, 1}) {
        g.capsule(cx + side * 40, 170, cx + side * 380, 120, 16, 0.85);
        g.capsule(cx + side * 420, 140, cx + side * 520, 900, 26, 0.8);
    }
    Canvas c(W, H);
    c.paint([&](int32_t x, int32_t y) {
        const double v = g.v[size_t(y) * W + x];
        const double fog = 12 + 10 * fbm(x / 240.0, y / 240.0, 9, 3);
        return rgb(fog * 0.4 + 215 * v, fog * 0.8 + 235 * v, fog * 1.6 + 255 * v);
    });
    return c;
}

// Cells of a jittered grid: the distance to the nearest and second-nearest cell point.
void cells(double x, double y, double size, uint32_t seed, double* nearest, double* second, int32_t* id) {
    const int32_t gx = int32_t(std::floor(x / size)), gy = int32_t(std::floor(y / size));
    *nearest = *second = 1e9;
    for (int32_t j = gy - 1; j <= gy + 1; ++j)
        for (int32_t i = gx - 1; i <= gx + 1; ++i) {
            const double px = (i + hash01(i, j, seed)) * size, py = (j + hash01(j, i, seed + 1)) * size;
            const double d = std::hypot(x - px, y - py);
            if (d < *nearest) {
                *second = *nearest;
                *nearest = d;
                *id = i * 7919 + j;
            } else if (d < *second) {
                *second = d;
            }
        }
}

// Warm clay cells with dark joints.
Canvas structure_cells() {
    Canvas c(CONTENT_WIDTH, CONTENT_HEIGHT);
    c.paint([&](int32_t x, int32_t y) {
        double n, s;
        int32_t id = 0;
        cells(x, y, 64, 5, &n, &s, &id);
        const double joint = std::clamp((s - n) / 6.0, 0.0, 1.0);
        const double tone = 0.7 + 0.3 * hash01(id, 1, 3);
        const double grain = 0.85 + 0.15 * fbm(x / 9.0, y / 9.0, 4, 2);
        const double v = joint * tone * grain;
        return rgb(225 * v, 130 * v, 70 * v);
    });
    return c;
}

// Teal marble: bands bent by noise.
Canvas structure_marble() {
    Canvas c(CONTENT_WIDTH, CONTENT_HEIGHT);
    c.paint([&](int32_t x, int32_t y) {
        const double warp = 6 * fbm(x / 220.0, y / 220.0, 13, 4);
        const double band = 0.5 + 0.5 * std::sin(x / 45.0 + y / 90.0 + warp * 2.5);
        const double v = 0.25 + 0.75 * std::pow(band, 3);
        return rgb(40 + 90 * v, 90 + 140 * v, 100 + 130 * v);
    });
    return c;
}

// A violet weave of over-and-under threads.
Canvas structure_weave() {
    Canvas c(CONTENT_WIDTH, CONTENT_HEIGHT);
    c.paint([&](int32_t x, int32_t y) {
        const int32_t cx = x / 24, cy = y / 24;
        const double fx = (x % 24) / 24.0, fy = (y % 24) / 24.0;
        const bool over = ((cx + cy) & 1) == 0;
        const double thread = over ? std::sin(PI * fy) : std::sin(PI * fx);
        const double v = 0.3 + 0.7 * thread;
        return rgb(150 * v + 30, 70 * v + 20, 200 * v + 40);
    });
    return c;
}

// Signs: rings and an arrow; a lattice of triangles; a field of crosses.
Canvas sign(int32_t which) {
    Canvas c(CONTENT_WIDTH, CONTENT_HEIGHT);
    const double cx = CONTENT_WIDTH / 2.0, cy = CONTENT_HEIGHT / 2.0;
    c.paint([&](int32_t x, int32_t y) {
        const double u = x - cx, v = y - cy, r = std::hypot(u, v);
        bool ink = false;
        uint32_t colour = 0;
        if (which == 0) {
            ink = std::fmod(r, 80) < 18 || (std::fabs(v) < 26 && u > -300 && u < 160) ||
                  (u >= 160 && u < 300 && std::fabs(v) < (300 - u) * 0.8);
            colour = ink ? rgb(250, 200, 40) : rgb(30 + y / 12, 20, 60);
        } else if (which == 1) {
            const double row = std::floor(y / 120.0), fy = std::fmod(y, 120.0) / 120.0;
            const double shift = std::fmod(x + row * 60, 120.0) / 120.0;
            ink = std::fabs(shift - 0.5) < 0.5 * fy - 0.04;
            colour = ink ? rgb(40, 220, 150) : rgb(15, 40 + x / 30, 50);
        } else {
            const double gx = std::fmod(x + 1000, 100.0) - 50, gy = std::fmod(y + 1000, 100.0) - 50;
            ink = (std::fabs(gx) < 9 && std::fabs(gy) < 34) || (std::fabs(gy) < 9 && std::fabs(gx) < 34);
            colour = ink ? rgb(240, 70, 70) : rgb(40, 40, 45 + y / 10);
        }
        return colour;
    });
    return c;
}

// Tiles: a grid of coloured squares, each with a disc or a diamond.
Canvas tiles() {
    Canvas c(1024, 768);
    c.paint([&](int32_t x, int32_t y) {
        const int32_t tx = x / 128, ty = y / 128;
        const double fx = (x % 128) / 128.0 - 0.5, fy = (y % 128) / 128.0 - 0.5;
        const double hue = (tx * 3 + ty * 5) * 0.7;
        const bool disc = ((tx + ty) & 1) == 0;
        const bool shape = disc ? std::hypot(fx, fy) < 0.32 : std::fabs(fx) + std::fabs(fy) < 0.36;
        const bool border = std::fabs(fx) > 0.46 || std::fabs(fy) > 0.46;
        const double v = border ? 0.15 : shape ? 1.0 : 0.55;
        return rgb(255 * v * (0.5 + 0.5 * std::sin(hue)), 255 * v * (0.5 + 0.5 * std::sin(hue + 2.1)),
                   255 * v * (0.5 + 0.5 * std::sin(hue + 4.2)));
    });
    return c;
}

// The tunnel's textures: rows run round the tunnel, columns into it (column 1023 the far end).
Canvas tunnel_bricks() {
    Canvas c(1024, 1024);
    c.paint([&](int32_t x, int32_t y) {
        const int32_t course = x / 48;
        const int32_t bx = (y + (course & 1) * 32) % 64, by = x % 48;
        const bool joint = bx < 4 || by < 4;
        const double tone = 0.75 + 0.25 * hash01((y + (course & 1) * 32) / 64, course, 17);
        const double light = 1.25 - 0.75 * x / 1023.0;
        const double v = (joint ? 0.2 : tone) * light;
        return rgb(235 * v, 135 * v, 75 * v);
    });
    return c;
}

Canvas tunnel_neon() {
    Canvas c(1024, 1024);
    c.paint([&](int32_t x, int32_t y) {
        const double ring = std::pow(0.5 + 0.5 * std::cos(x * 2 * PI / 64), 8);
        const double spiral = std::pow(0.5 + 0.5 * std::cos((y + x / 2) * 2 * PI / 128), 12);
        const double light = 1.0 - 0.85 * x / 1023.0;
        return rgb(255 * light * (0.2 * ring + spiral), 255 * light * ring,
                   255 * light * (0.6 * ring + 0.8 * spiral));
    });
    return c;
}

// Depth offsets of the tunnel: soft bumps, 0..48.
std::vector<uint8_t> tunnel_depth() {
    constexpr int32_t N = 1536;
    std::vector<uint8_t> d(size_t(N) * N);
    for (int32_t a = 0; a < N; ++a)
        for (int32_t b = 0; b < N; ++b)
            d[size_t(a) * N + b] = clamp8(24 + 24 * std::sin(a / 41.0) * std::cos(b / 53.0));
    return d;
}

bool write_rgba(const std::string& pack, const std::string& name, const Canvas& c) {
    return content_write(pack, name, tga_encode_rgba(c.px.data(), c.w, c.h));
}

} // namespace

bool content_picture_sources(const std::string& pack) {
    const std::vector<uint8_t> grey = grain_grey(), depth = tunnel_depth();
    return content_write(pack, "noise/list.txt",
                         "# film grain, grey dust, sparkles\ngrain.tga\ngrain8.tga\nsparkle.tga\n") &&
           write_rgba(pack, "noise/grain.tga", grain_colour()) &&
           content_write(pack, "noise/grain8.tga",
                         tga_encode_grey(grey.data(), CONTENT_WIDTH, CONTENT_HEIGHT)) &&
           write_rgba(pack, "noise/sparkle.tga", grain_sparkle()) &&
           write_rgba(pack, "pictures/stripe.tga", stripe()) &&
           write_rgba(pack, "pictures/rontgen.tga", rontgen()) &&
           write_rgba(pack, "tembrik/substr02.tga", structure_cells()) &&
           write_rgba(pack, "pictures/substr3.tga", structure_marble()) &&
           write_rgba(pack, "pictures/substr6.tga", structure_weave()) &&
           write_rgba(pack, "pictures/signs1.tga", sign(0)) &&
           write_rgba(pack, "pictures/signs2.tga", sign(1)) &&
           write_rgba(pack, "pictures/signs3.tga", sign(2)) &&
           write_rgba(pack, "pictures/substr05.tga", tiles()) &&
           content_write(pack, "twister/list.txt", "bricks.tga\nneon.tga\n") &&
           write_rgba(pack, "twister/bricks.tga", tunnel_bricks()) &&
           write_rgba(pack, "twister/neon.tga", tunnel_neon()) &&
           content_write(pack, "twister/d.tga", tga_encode_grey(depth.data(), 1536, 1536));
}

} // namespace tv
