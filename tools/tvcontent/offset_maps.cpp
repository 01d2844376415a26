// Offset maps of the OFFSET posteffect: pairs of 8-bit pictures of the frame size whose values say where
// each pixel takes its source column (the x picture) and its source row (the y picture) from, 255 being
// the last column or row. Each pair is a displacement of the picture's own place: a ripple, a swirl
// about the centre and a bulge.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tvcontent.h"

namespace tv {

namespace {

constexpr double PI = 3.14159265358979323846;

// Where pixel (x, y) of a w x h picture takes its source from, in pixels.
struct Source {
    double x, y;
};
using Displace = Source (*)(double x, double y, double w, double h);

Source ripple(double x, double y, double w, double h) {
    const double a = h / 40;
    return {x + a * std::sin(2 * PI * y / (h / 3)), y + a * std::sin(2 * PI * x / (w / 5))};
}

Source swirl(double x, double y, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = std::hypot(x - cx, y - cy), reach = h / 2;
    const double t = std::max(0.0, 1.0 - r / reach), turn = 2.0 * t * t;
    const double c = std::cos(turn), s = std::sin(turn);
    return {cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c};
}

Source bulge(double x, double y, double w, double h) {
    const double cx = w / 2, cy = h / 2, reach = std::hypot(cx, cy);
    const double r = std::hypot(x - cx, y - cy) / reach;
    // Points near the centre read from nearer still: the middle swells.
    const double k = r > 0 ? std::pow(r, 1.6) / r : 0;
    return {cx + (x - cx) * k, cy + (y - cy) * k};
}

struct OffsetPair {
    const char* x_file;
    const char* y_file;
    Displace displace;
};

const OffsetPair PAIRS[] = {
    {"ripple_x.tga", "ripple_y.tga", ripple},
    {"swirl_x.tga", "swirl_y.tga", swirl},
    {"bulge_x.tga", "bulge_y.tga", bulge},
};

uint8_t scaled(double v, int32_t n) {
    return uint8_t(std::clamp(std::lround(255.0 * std::clamp(v, 0.0, n - 1.0) / (n - 1)), 0L, 255L));
}

} // namespace

bool content_offset_maps(const std::string& pack) {
    const int32_t w = CONTENT_WIDTH, h = CONTENT_HEIGHT;
    std::vector<uint8_t> xs(size_t(w) * h), ys(xs.size());
    std::string list;
    for (const OffsetPair& pair : PAIRS) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const Source s = pair.displace(x, y, w, h);
                xs[size_t(y) * w + x] = scaled(s.x, w);
                ys[size_t(y) * w + x] = scaled(s.y, h);
            }
        const std::string dir = "tarvelin/posteffects/offset/";
        if (!content_write(pack, dir + pair.x_file, tga_encode_grey(xs.data(), w, h)) ||
            !content_write(pack, dir + pair.y_file, tga_encode_grey(ys.data(), w, h)))
            return false;
        list += std::string(pair.x_file) + " " + pair.y_file + "\n";
    }
    return content_write(pack, "tarvelin/posteffects/offset/list.txt", list);
}

} // namespace tv
