// Fader maps: 8-bit pictures of the frame size whose values decide, pixel by pixel, when a fader's
// second input shows. The hand-written list names the maps; each name has a shape here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tvcontent.h"

namespace tv {

namespace {

constexpr double PI = 3.14159265358979323846;

// A point of the picture: nx, ny from 0 to 1 across it; cx, cy from the centre in units of half the
// height, so round shapes stay round.
struct MapPoint {
    double nx, ny, cx, cy;
};

uint8_t level(double t) {
    return uint8_t(std::clamp(std::lround(t * 255.0), 0L, 255L));
}

double frac(double t) {
    return t - std::floor(t);
}

// Our own small generator, so the noise and block maps never depend on the C library.
struct MapRandom {
    uint32_t state;
    uint32_t next() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    }
};

double corner_radius(int32_t w, int32_t h) {
    double cx = w / double(h);
    return std::sqrt(cx * cx + 1.0);
}

using Shape = void (*)(uint8_t* out, int32_t w, int32_t h);

// Fills the map from a function of the point.
template <class F> void fill(uint8_t* out, int32_t w, int32_t h, F f) {
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            MapPoint p{x / double(w - 1), y / double(h - 1), (x - (w - 1) / 2.0) / (h / 2.0),
                       (y - (h - 1) / 2.0) / (h / 2.0)};
            out[size_t(y) * w + x] = f(p);
        }
}

// Spreads the values (0..1) over 0..255 by their rank, so a fader sweeps the map at an even pace. The
// ranks come from a fine histogram, which keeps this linear in the picture size.
void equalise(uint8_t* out, size_t count, const std::vector<float>& values) {
    constexpr int32_t BUCKETS = 1 << 16;
    auto bucket = [](float v) { return int32_t(std::clamp(v, 0.0f, 1.0f) * (BUCKETS - 1)); };
    std::vector<uint64_t> below(BUCKETS + 1, 0);
    for (size_t i = 0; i < count; ++i) ++below[size_t(bucket(values[i])) + 1];
    for (int32_t k = 1; k <= BUCKETS; ++k) below[size_t(k)] += below[size_t(k) - 1];
    for (size_t i = 0; i < count; ++i) out[i] = uint8_t(below[size_t(bucket(values[i]))] * 256 / count);
}

void ramp_h(uint8_t* out, int32_t w, int32_t h) {
    fill(out, w, h, [](const MapPoint& p) { return level(p.nx); });
}

void ramp_v(uint8_t* out, int32_t w, int32_t h) {
    fill(out, w, h, [](const MapPoint& p) { return level(p.ny); });
}

void ramp_d(uint8_t* out, int32_t w, int32_t h) {
    fill(out, w, h, [](const MapPoint& p) { return level((p.nx + p.ny) / 2); });
}

void radial(uint8_t* out, int32_t w, int32_t h) {
    double rmax = corner_radius(w, h);
    fill(out, w, h, [rmax](const MapPoint& p) { return level(std::hypot(p.cx, p.cy) / rmax); });
}

void angular(uint8_t* out, int32_t w, int32_t h) {
    // A clock hand sweeping from twelve o'clock.
    fill(out, w, h,
         [](const MapPoint& p) { return level(frac((std::atan2(p.cx, -p.cy) + 2 * PI) / (2 * PI))); });
}

void diamond(uint8_t* out, int32_t w, int32_t h) {
    double dmax = w / double(h) + 1.0;
    fill(out, w, h, [dmax](const MapPoint& p) { return level((std::fabs(p.cx) + std::fabs(p.cy)) / dmax); });
}

void spiral(uint8_t* out, int32_t w, int32_t h) {
    double rmax = corner_radius(w, h);
    fill(out, w, h, [rmax](const MapPoint& p) {
        double turn = (std::atan2(p.cy, p.cx) + PI) / (2 * PI);
        return level(frac(turn + 3.0 * std::hypot(p.cx, p.cy) / rmax));
    });
}

void blinds(uint8_t* out, int32_t w, int32_t h) {
    fill(out, w, h, [](const MapPoint& p) { return level(frac(p.nx * 16.0 * 0.9999)); });
}

void blocks(uint8_t* out, int32_t w, int32_t h) {
    // 80-pixel blocks in a shuffled order.
    const int32_t cell = 80, cols = (w + cell - 1) / cell, rows = (h + cell - 1) / cell;
    std::vector<int32_t> order(size_t(cols) * rows);
    for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
    MapRandom rnd{7};
    for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[rnd.next() % (i + 1)]);
    int32_t n = int32_t(order.size());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            out[size_t(y) * w + x] =
                uint8_t(order[size_t(y / cell) * cols + x / cell] * 255 / std::max(1, n - 1));
}

void noise(uint8_t* out, int32_t w, int32_t h) {
    // Smooth value noise of four octaves over a lattice of random values.
    const int32_t G = 64;
    std::vector<float> lattice(size_t(G) * G);
    MapRandom rnd{12345};
    for (float& v : lattice) v = float(rnd.next()) / 32767.0f;
    auto at = [&](int32_t i, int32_t j) { return lattice[size_t(j & (G - 1)) * G + (i & (G - 1))]; };
    auto smooth = [&](double x, double y) {
        int32_t i = int32_t(std::floor(x)), j = int32_t(std::floor(y));
        double fx = x - i, fy = y - j;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        double a = at(i, j) + (at(i + 1, j) - at(i, j)) * fx;
        double b = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * fx;
        return a + (b - a) * fy;
    };
    std::vector<float> values(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            double sum = 0, amp = 1, scale = 4.0 / h;
            for (int o = 0; o < 4; ++o, amp *= 0.5, scale *= 2)
                sum += amp * smooth(x * scale + 7 * o, y * scale);
            values[size_t(y) * w + x] = float(sum / 1.875); // the four octaves' largest sum
        }
    equalise(out, values.size(), values);
}

struct MapShape {
    const char* file;
    Shape make;
};

const MapShape SHAPES[] = {
    {"ramp_h.tga", ramp_h},   {"ramp_v.tga", ramp_v},   {"ramp_d.tga", ramp_d}, {"radial.tga", radial},
    {"angular.tga", angular}, {"diamond.tga", diamond}, {"spiral.tga", spiral}, {"blinds.tga", blinds},
    {"blocks.tga", blocks},   {"noise.tga", noise},
};

// The motion-blur mask: bright in the middle, falling off softly towards the corners.
void blur_mask(uint8_t* out, int32_t w, int32_t h) {
    double rmax = corner_radius(w, h);
    fill(out, w, h, [rmax](const MapPoint& p) {
        double r = std::hypot(p.cx, p.cy) / rmax;
        return level(1.0 - r * r);
    });
}

// The file names of the list's map lines ("key file"; '#' and ';' lines are comments).
std::vector<std::string> list_files(const std::string& text) {
    std::vector<std::string> files;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#' || line[start] == ';') continue;
        size_t gap = line.find(' ', start);
        if (gap == std::string::npos) continue;
        size_t name = line.find_first_not_of(' ', gap);
        if (name != std::string::npos) files.push_back(line.substr(name));
    }
    return files;
}

} // namespace

bool fader_map_make(const std::string& file, uint8_t* out, int32_t width, int32_t height) {
    for (const MapShape& s : SHAPES)
        if (file == s.file) {
            s.make(out, width, height);
            return true;
        }
    return false;
}

std::vector<std::string> fader_map_names() {
    std::vector<std::string> names;
    for (const MapShape& s : SHAPES) names.push_back(s.file);
    return names;
}

bool content_fader_maps(const std::string& pack) {
    std::vector<uint8_t> map(size_t(CONTENT_WIDTH) * CONTENT_HEIGHT);
    std::string list;
    if (!content_read(pack + "/tarvelin/fadermaps/list.txt", &list)) {
        std::fprintf(stderr, "tvcontent: no fader map list in %s\n", pack.c_str());
        return false;
    }
    for (const std::string& file : list_files(list)) {
        if (!fader_map_make(file, map.data(), CONTENT_WIDTH, CONTENT_HEIGHT)) {
            std::fprintf(stderr, "tvcontent: the fader map list names %s, which has no shape\n",
                         file.c_str());
            return false;
        }
        if (!content_write(pack, "tarvelin/fadermaps/" + file,
                           tga_encode_grey(map.data(), CONTENT_WIDTH, CONTENT_HEIGHT)))
            return false;
    }
    blur_mask(map.data(), CONTENT_WIDTH, CONTENT_HEIGHT);
    return content_write(pack, "tarvelin/motionblur/mask.tga",
                         tga_encode_grey(map.data(), CONTENT_WIDTH, CONTENT_HEIGHT));
}

} // namespace tv
