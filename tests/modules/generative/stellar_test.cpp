// The star map: the groups of the names, the nearest-neighbour links (the grid against every pair),
// the row's camera, and the map without its catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "gfx/dots.h"
#include "modules/generative/stellar/stellar.h"
#include "modules/harness_fixture.h"

namespace tv::test {
namespace {

StellarStar star(const char* name, float x, float y, float z) {
    StellarStar s{};
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.x = x, s.y = y, s.z = z;
    s.nearest = -1;
    return s;
}

TEST(Stellar, GroupsAndNearestOfSixStars) {
    std::vector<StellarStar> s = {
        star("HR 1234", 0, 0, 0),
        star("HIP 77", 2, 0, 0), // as far from star 0 as star 2: star 0 takes the first
        star("Alpha Andromedae", -2, 0, 0),
        star("Beta Leonis Minoris", 10, 10, 10), // "Leonis" matches first, "Leonis Minoris" later
        star("Trianguli Australis HR 5", 10, 10, 11),
        star("Korvath", 500, 0, 0),
    };
    stellar_assign_groups(s);
    const int32_t groups[] = {-1, -1, 0, 46, 80, -2};
    const int32_t nearest[] = {1, 0, 0, 4, 3, 3};
    stellar_link_neighbours(s);
    for (size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(s[i].name);
        EXPECT_EQ(s[i].group, groups[i]);
        EXPECT_EQ(s[i].nearest, nearest[i]);
    }
    EXPECT_STREQ(STELLAR_CONSTELLATION_NAMES[17], "Casseiopeiae");
    EXPECT_STREQ(STELLAR_CONSTELLATION_NAMES[87], "Vulpeculae");
}

TEST(Stellar, GridSearchGivesThePlainSearchsLinks) {
    std::mt19937 gen(29);
    struct Case {
        const char* name;
        int32_t count;
        float spread;
        bool lattice; // whole coordinates on a small lattice: many ties and equal points
    };
    for (const Case c : {Case{"scattered", 3000, 1000, false}, Case{"lattice ties", 2000, 12, true},
                         Case{"one far star", 500, 5, false}, Case{"single", 1, 1, false}}) {
        SCOPED_TRACE(c.name);
        std::uniform_real_distribution<float> d(-c.spread, c.spread);
        std::vector<StellarStar> a;
        for (int32_t i = 0; i < c.count; ++i) {
            float x = d(gen), y = d(gen), z = d(gen);
            if (c.lattice) x = std::round(x), y = std::round(y), z = std::round(z);
            a.push_back(star("", x, y, z));
        }
        if (std::string(c.name) == "one far star") a[7].x = 3e8f; // beyond the link limit of every star
        std::vector<StellarStar> b = a;
        stellar_link_neighbours(a);
        stellar_link_neighbours_plain(b);
        for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].nearest, b[i].nearest) << i;
    }
}

TEST(Stellar, TheRowsCameraPlacesTheStarsAndSkipsThoseBehindIt) {
    TempFolder folder;
    // Star 0 before the camera, star 1 behind it, star 2 beyond the far depth.
    write_file(
        "dat/stellarmap/gal_hipx_full_v2.csv",
        "0,s,Home,0,0,0,0,0,1\n1,s,HR 1,0,0,-5,0,0,1\n2,s,Far Cygni,0,0,200,0,0,1\n3,s,Tesk,1,1,3,0,0,2\n");
    HarnessModule m("stellar", 1280, 720);
    gfx_build_dot_bank();
    ASSERT_EQ(STELLAR_COUNT, 4);
    harness_attach(&m.h, 0);
    harness_attach(&m.h, 1);
    m.state<StellarState>(1)->zoom = 100;
    harness_tick(&m.h, 0, 20);
    harness_tick(&m.h, 1, 20);
    harness_render(&m.h, 0);
    harness_render(&m.h, 1);
    for (int32_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const std::vector<StellarView>& v = STELLAR_VIEWS[row];
        const float zoom = row == 0 ? 640.0f : 100.0f;
        EXPECT_TRUE(v[0].visible);
        EXPECT_FALSE(v[1].visible);
        EXPECT_FALSE(v[2].visible);
        ASSERT_TRUE(v[3].visible);
        EXPECT_FLOAT_EQ(v[3].depth, 4); // the camera stands one unit behind the origin
        EXPECT_EQ(v[3].x, int32_t(zoom * 1 / 4 + 640));
        EXPECT_EQ(v[3].y, int32_t(360 - zoom * 1 / 4));
        EXPECT_EQ(v[0].x, 640);
        EXPECT_NE(m.pixel(row, 640, 360) & 0xFFFFFF, 0u) << "star 0's sprite";
    }
}

TEST(Stellar, WithoutItsCatalogueItDrawsNothing) {
    TempFolder folder;
    testing::internal::CaptureStderr();
    HarnessModule m("stellar", 256, 256);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(STELLAR_COUNT, 0);
    harness_attach(&m.h, 0);
    harness_tick(&m.h, 0, 20);
    harness_render(&m.h, 0);
    EXPECT_EQ(m.count_lit(0), 0);
}

} // namespace
} // namespace tv::test
