// The map sources' data (the world map's and the globe's): an invented world of our own. Continents are noisy
// closed outlines about fixed centres; from them come the coastline points, the map texture, the sea-depth
// relief, the cities (with made-up names) and the seismic events along invented faults.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "painting.h"
#include "tvcontent.h"

namespace tv {

using namespace paint;

namespace {

struct Continent {
    double lon, lat, radius; // degrees
    uint32_t seed;
};

const Continent CONTINENTS[] = {
    {-100, 35, 38, 11}, {-62, -18, 30, 12}, {12, 48, 26, 13},  {25, 2, 33, 14},
    {95, 42, 44, 15},   {132, -26, 22, 16}, {-20, 70, 12, 17}, {160, 20, 9, 18},
    {60, -48, 14, 19},  {-150, -5, 8, 20},  {-30, 15, 6, 21},  {0, -80, 40, 22},
};

// The outline's distance from the centre at the angle (radians).
double outline(const Continent& c, double angle) {
    double r = 0;
    for (int k = 1; k <= 5; ++k)
        r += std::sin(k * angle + 6.283 * hash01(k, 1, c.seed)) * (0.35 / k) * hash01(k, 2, c.seed);
    return c.radius * (1 + r);
}

// How far inside the land (0 at the coast, negative at sea), in units of the outline's radius.
double landness(double lon, double lat) {
    double best = -1;
    for (const Continent& c : CONTINENTS) {
        const double dx = (lon - c.lon) * std::cos(std::clamp(c.lat, -80.0, 80.0) * PI / 180) * 1.3,
                     dy = lat - c.lat;
        const double d = std::hypot(dx, dy);
        // The outline reaches at most 1.8 radii out: a continent that cannot come nearer is passed over.
        if (1 - d / (1.8 * c.radius) <= best) continue;
        best = std::max(best, 1 - d / outline(c, std::atan2(dy, dx)));
    }
    return best;
}

const char* const SYLLABLES[] = {"ka", "ven", "dor", "mi",  "sal", "tur", "bre", "lo",  "nak", " esh",
                                 "ri", "vol", "tan", "quo", "zel", "mar", "ith", "gra", "un",  "pel"};

std::string place_name(int32_t i) {
    std::string n;
    const int32_t parts = 2 + int32_t(hash01(i, 7, 5) * 2);
    for (int32_t k = 0; k < parts; ++k) n += SYLLABLES[int32_t(hash01(i, k, 6) * 19.99)];
    for (char& ch : n) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return n;
}

std::string keyframes() {
    // The whole world, then a tilted look at the northern lands, then the southern seas.
    return "8000,540,90,720,0,0,40\n"
           "8000,450,170,240,60,80,200\n"
           "8000,330,155,120,0,-60,120\n";
}

std::string coastlines() {
    std::string out;
    char line[64];
    int32_t n = 0;
    for (const Continent& c : CONTINENTS) {
        out += "----\n";
        const int32_t steps = int32_t(c.radius * 40);
        for (int32_t i = 0; i <= steps; ++i) {
            const double a = 2 * PI * i / steps, r = outline(c, a);
            const double lon =
                c.lon + r * std::cos(a) / (1.3 * std::cos(std::clamp(c.lat, -80.0, 80.0) * PI / 180));
            const double lat = std::clamp(c.lat + r * std::sin(a), -89.5, 89.5);
            // Now and then a river mouth leaves a gap in the line.
            const bool gap = hash01(n++, 3, c.seed) > 0.995;
            std::snprintf(line, sizeof line, "%.4f,%.4f%s\n", lon, lat, gap ? ",!" : "");
            out += line;
        }
    }
    return out;
}

std::string cities() {
    std::string out;
    char line[160];
    int32_t made = 0;
    for (int32_t i = 0; made < 240 && i < 20000; ++i) {
        const double lon = -180 + 360 * hash01(i, 1, 31), lat = -70 + 150 * hash01(i, 2, 31);
        if (landness(lon, lat) < 0.05) continue;
        const int32_t population = int32_t(40000 + 9000000 * std::pow(hash01(i, 3, 31), 6));
        std::snprintf(line, sizeof line, "%d,%s,%s,%s,%d,%.3f,%.3f\n", made, "c", place_name(i).c_str(), "x",
                      population, lat, lon);
        out += line;
        ++made;
    }
    return out;
}

std::string seismic() {
    std::string out = "id\tsource\tyear\tmonth\tday\thour\tminute\tsecond\tmagnitude\tkind\tsize\t"
                      "f11\tf12\tf13\tf14\tf15\tregion\tf17\tlabel\tlatitude\tlongitude\n";
    char line[400];
    for (int32_t i = 0; i < 600; ++i) {
        // Three faults, each a wavy band.
        const int32_t fault = i % 3;
        const double t = hash01(i, 1, 51);
        const double lon = -170 + 340 * t, lat = (fault - 1) * 35 + 12 * std::sin(t * 9 + fault);
        const double magnitude = 3 + 4.5 * std::pow(hash01(i, 2, 51), 3);
        const std::string region = place_name(i + 500);
        std::snprintf(
            line, sizeof line,
            "%d\tinv\t%d\t%d\t%d\t%d\t%d\t%d\t%.1f\tq\t%.1f\t0\t0\t0\t0\t0\t%s\t0\tM %.1f %s\t%.2f\t%.2f\n",
            i, 2100 + i / 200, 1 + i % 12, 1 + i % 28, i % 24, i % 60, (i * 7) % 60, magnitude, magnitude - 2,
            region.c_str(), magnitude, region.c_str(), lat, lon);
        out += line;
    }
    return out;
}

// The world's land and a relief noise on a coarse grid of half-degree cells, which the pictures
// interpolate: far quicker than working out the outlines for every pixel of the large maps.
struct World {
    static constexpr int32_t CW = 720, CH = 360;
    std::vector<double> land = std::vector<double>(size_t(CW + 1) * (CH + 1));
    std::vector<double> relief = std::vector<double>(land.size());
    World() {
        for (int32_t y = 0; y <= CH; ++y)
            for (int32_t x = 0; x <= CW; ++x) {
                land[size_t(y) * (CW + 1) + x] = landness(-180 + 360.0 * x / CW, 90 - 180.0 * y / CH);
                relief[size_t(y) * (CW + 1) + x] = fbm(x / 9.0, y / 9.0, 91, 4);
            }
    }
    // The field at (u, v) in 0..1 across and down the map.
    static double at(const std::vector<double>& field, double u, double v) {
        const double fx = std::clamp(u, 0.0, 1.0) * CW, fy = std::clamp(v, 0.0, 1.0) * CH;
        const int32_t ix = std::min(int32_t(fx), CW - 1), iy = std::min(int32_t(fy), CH - 1);
        const double tx = fx - ix, ty = fy - iy;
        auto c = [&](int32_t i, int32_t j) { return field[size_t(j) * (CW + 1) + i]; };
        return (c(ix, iy) * (1 - tx) + c(ix + 1, iy) * tx) * (1 - ty) +
               (c(ix, iy + 1) * (1 - tx) + c(ix + 1, iy + 1) * tx) * ty;
    }
};

const World& world() {
    static const World w;
    return w;
}

// The map texture: deep blue seas lighter toward the coast, land in greens and browns by height.
std::string heightmap() {
    constexpr int32_t W = 1024, H = 512;
    Canvas c(W, H);
    const World& w = world();
    c.paint([&](int32_t x, int32_t y) {
        const double u = (x + 0.5) / W, v = (y + 0.5) / H, lat = 90 - 180.0 * v;
        const double l = World::at(w.land, u, v);
        if (l < 0) {
            const double shore = std::exp(l * 8);
            return rgb(10 + 30 * shore, 30 + 70 * shore, 70 + 90 * shore);
        }
        const double h = std::min(1.0, World::at(w.relief, u, v) * 0.6 + l);
        if (std::fabs(lat) > 72) return rgb(220, 225, 235);
        return rgb(50 + 110 * h, 130 + 40 * (1 - h), 40 + 40 * h);
    });
    return tga_encode_rgba(c.px.data(), W, H);
}

// The sea depths, one value a two-degree cell; 0 on land.
std::string deepness() {
    constexpr int32_t W = 180, H = 90;
    std::vector<uint8_t> g(size_t(W) * H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const double lon = -180 + 2.0 * x + 1, lat = 90 - 2.0 * y - 1;
            const double l = landness(lon, lat);
            g[size_t(y) * W + x] =
                l >= 0 ? 0 : clamp8(20 + 200 * std::min(1.0, -l) * fbm(x / 9.0, y / 9.0, 88, 3));
        }
    return tga_encode_grey(g.data(), W, H);
}

std::string volcanoes() {
    std::string out = "name\tregion\tkind\tlatitude\tlongitude\trank\televation\n";
    char line[256];
    for (int32_t i = 0; i < 420; ++i) {
        const int32_t fault = i % 3;
        const double t = hash01(i, 1, 71);
        const double lon = -170 + 340 * t,
                     lat = (fault - 1) * 35 + 12 * std::sin(t * 9 + fault) + 3 * hash01(i, 2, 71);
        std::snprintf(line, sizeof line, "Mount %s\t%s\tcone\t%.3f\t%.3f\t%d\t%d\n",
                      place_name(i + 900).c_str(), place_name(i + 1400).c_str(), lat, lon,
                      int32_t(hash01(i, 3, 71) * 5000), 500 + i * 7);
        out += line;
    }
    return out;
}

} // namespace

bool content_globe(const std::string& pack) {
    // 2560 x 1280 samples, as the globe reads its rows.
    constexpr int32_t W = 2560, H = 1280;
    const World& g = world();
    std::vector<uint8_t> elevation(size_t(W) * H);
    std::vector<uint32_t> surface(elevation.size());
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const double u = (x + 0.5) / W, v = (y + 0.5) / H;
            const double l = World::at(g.land, u, v), n = World::at(g.relief, u, v);
            const size_t i = size_t(y) * W + x;
            elevation[i] = clamp8(127 + (l >= 0 ? 20 + 100 * l * n : 90 * l));
            surface[i] = l >= 0 ? rgb(70 + 120 * n, 120 + 40 * l, 50 + 40 * n)
                                : rgb(20, 50 + 40 * std::exp(l * 6), 120);
        }
    return content_write(pack, "earth/elevation.tga", tga_encode_grey(elevation.data(), W, H)) &&
           content_write(pack, "earth/surface.tga", tga_encode_rgba(surface.data(), W, H)) &&
           content_write(pack, "earth/volcanos.txt", volcanoes());
}

bool content_world_map(const std::string& pack) {
    return content_write(pack, "vectorworld/int.txt", keyframes()) &&
           content_write(pack, "vectorworld/vvv2.txt", coastlines()) &&
           content_write(pack, "vectorworld/cities.txt", cities()) &&
           content_write(pack, "vectorworld/seismic.txt", seismic()) &&
           content_write(pack, "vectorworld/heightmap_.tga", heightmap()) &&
           content_write(pack, "vectorworld/deepness_.tga", deepness());
}

} // namespace tv
