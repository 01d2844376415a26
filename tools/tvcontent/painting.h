// What the drawings of the show's pictures share: colours, lattice hashes, value noise and a canvas
// of 0xAARRGGBB pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tv::paint {

constexpr double PI = 3.14159265358979323846;

inline uint8_t clamp8(double v) {
    return uint8_t(std::clamp(v, 0.0, 255.0));
}

inline uint32_t rgb(double r, double g, double b) {
    return 0xFF000000u | uint32_t(clamp8(r)) << 16 | uint32_t(clamp8(g)) << 8 | clamp8(b);
}

// A hash of a lattice point, 0..1.
inline double hash01(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFFFF) / double(0xFFFFFF);
}

// Smooth value noise, 0..1, and its sum over octaves.
inline double noise(double x, double y, uint32_t seed) {
    const int32_t ix = int32_t(std::floor(x)), iy = int32_t(std::floor(y));
    double fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

inline double fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise(x, y, seed + uint32_t(o));
        norm += amp;
        x *= 2;
        y *= 2;
        amp *= 0.5;
    }
    return sum / norm;
}

// Stars: a sparse sprinkle of bright points.
inline double star(int32_t x, int32_t y, uint32_t seed) {
    const double h = hash01(x, y, seed);
    return h > 0.9975 ? (h - 0.9975) / 0.0025 : 0.0;
}

struct Canvas {
    int32_t w, h;
    std::vector<uint32_t> px;
    Canvas(int32_t width, int32_t height) : w(width), h(height), px(size_t(width) * height) {}
    template <class F> void paint(F f) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) px[size_t(y) * w + x] = f(x, y);
    }
};

} // namespace tv::paint
