// The sky sources' data, invented here: a star catalogue about a home star (catalogue numbers, a few
// stars in each of the constellations, some with names of their own) and a table of bodies that
// circle an invented sun.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "modules/generative/stellar/stellar.h"
#include "painting.h"
#include "tvcontent.h"

namespace tv {

using namespace paint;

namespace {

constexpr int32_t STARS = 9000;

const char* const GREEK[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta"};
const char* const OWN[] = {"Velmora", "Tesk", "Oriadne", "Kalvo", "Mirrith", "Quenna", "Sarvel", "Ildun"};

void star_line(std::string* out, int32_t i, const std::string& name, double x, double y, double z, double b) {
    char line[256];
    std::snprintf(line, sizeof line, "%d,s,%s,%.3f,%.3f,%.3f,0,0,%.3f,0,%.2f\n", i, name.c_str(), x, y, z, b,
                  4 + 6 * b);
    *out += line;
}

std::string catalogue() {
    std::string out;
    star_line(&out, 0, "Home", 0, 0, 0, 1.6); // the home star sits at the middle of the view
    int32_t i = 1;
    // Each constellation a loose knot of up to eight stars in one direction.
    for (int32_t k = 0; k < STELLAR_CONSTELLATIONS; ++k) {
        const double th = 2 * PI * hash01(k, 1, 61), ph = std::acos(2 * hash01(k, 2, 61) - 1);
        const double dist = 20 + 90 * hash01(k, 3, 61);
        const int32_t members = 4 + int32_t(hash01(k, 4, 61) * 5);
        for (int32_t m = 0; m < members; ++m, ++i) {
            const double spread = 0.09 * dist;
            const double x = dist * std::sin(ph) * std::cos(th) + spread * (hash01(i, 5, 61) - 0.5);
            const double y = dist * std::cos(ph) + spread * (hash01(i, 6, 61) - 0.5);
            const double z = dist * std::sin(ph) * std::sin(th) + spread * (hash01(i, 7, 61) - 0.5);
            star_line(&out, i, std::string(GREEK[m % 8]) + " " + STELLAR_CONSTELLATION_NAMES[k], x, y, z,
                      0.8 + hash01(i, 8, 61));
        }
    }
    for (; i < STARS; ++i) {
        const double th = 2 * PI * hash01(i, 1, 62), ph = std::acos(2 * hash01(i, 2, 62) - 1);
        const double dist = 3 + 125 * std::cbrt(hash01(i, 3, 62));
        const double x = dist * std::sin(ph) * std::cos(th), y = dist * std::cos(ph),
                     z = dist * std::sin(ph) * std::sin(th);
        char name[32];
        if (i % 97 == 0)
            std::snprintf(name, sizeof name, "%s %d", OWN[(i / 97) % 8], i / 97);
        else
            std::snprintf(name, sizeof name, i % 3 ? "HIP %d" : "HR %d", 1000 + i * 7);
        star_line(&out, i, name, x, y, z, 0.2 + 1.2 * std::pow(hash01(i, 4, 62), 2));
    }
    return out;
}

std::string bodies() {
    struct Body {
        const char* name;
        const char* parent;
        double period, factor;
    };
    const Body list[] = {
        {"Sun", "", 0, 0},
        {"Cindra", "Sun", 88, 0.8},
        {"Valo", "Sun", 225, 1.3},
        {"Terrum", "Sun", 365.26, 1.9},
        {"Luma", "Terrum", 27.3, 0.1},
        {"Rusk", "Sun", 687, 2.5},
        {"Ostar", "Sun", 1900, 3.2},
        {"Ostar I", "Ostar", 7, 0.2},
        {"Pellan", "Sun", 4300, 3.9},
        {"Nivo", "Sun", 10700, 4.6},
        {"Drift", "Sun", 30000, 5.4},
        {"Tarn", "Sun", 60000, 6.2},
    };
    std::string out =
        "name,kind,parent,moons,period,radius,mass,rings,albedo,tilt,day,year,density,distance\n";
    char line[256];
    int32_t k = 0;
    for (const Body& b : list) {
        std::snprintf(line, sizeof line, "%s,%s,%s,%d,%.2f,%.1f,%.1f,%d,0,0,0,0,%.2f,", b.name,
                      b.parent[0] ? "body" : "star", b.parent, k % 3, b.period, 1000.0 + 300 * k, 2.0 * k,
                      k % 2, 1 + 0.3 * k);
        out += line;
        if (b.factor > 0) {
            std::snprintf(line, sizeof line, "%.2f", b.factor);
            out += line;
        }
        out += "\n";
        ++k;
    }
    // A belt of small bodies between the fourth and fifth, each at its own pace.
    for (int32_t i = 0; i < 64; ++i) {
        std::snprintf(line, sizeof line, "Shard %d,rock,Sun,0,%.2f,1,0,0,0,0,0,0,1,%.2f\n", i + 1,
                      900 + 1400 * hash01(i, 1, 81), 2.7 + 0.8 * hash01(i, 2, 81));
        out += line;
    }
    return out;
}

} // namespace

bool content_sky(const std::string& pack) {
    // The catalogue is stored under the lower-cased name the file layer looks for.
    return content_write(pack, "stellarmap/gal_hipx_full_v2.csv", catalogue()) &&
           content_write(pack, "solarsystem/solarsystem.txt", bodies());
}

} // namespace tv
