// RASTER on a coordinate-coded frame (each pixel names its source), and VECTORIZE drawing its
// triangles over the channel's picture.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pfx_effect_fixture.h"
#include "posteffects/pfx_fx_raster.h"
#include "posteffects/pfx_fx_vectorize.h"

namespace tv::test {
namespace {

struct RasterCase {
    const char* name;
    int32_t type, side;
    // The source cell of target cell (x, y), as x + side * y.
    std::vector<int32_t> from;
};

// Targets row by row; each entry is the source cell (column, row) packed as column + side x row.
const RasterCase RASTER_CASES[] = {
    {"t0_diagonal_exchanged", 0, 2, {3, 1, 2, 0}},
    {"t1_rows_exchanged", 1, 2, {2, 3, 0, 1}},
    {"t2_columns_exchanged", 2, 2, {1, 0, 3, 2}},
    {"t3_quarters_turned", 3, 4, {5, 4, 7, 6, 1, 0, 3, 2, 13, 12, 15, 14, 9, 8, 11, 10}},
    {"t4_quarters_crossed", 4, 4, {10, 11, 8, 9, 14, 15, 12, 13, 2, 3, 0, 1, 6, 7, 4, 5}},
    {"t5_scramble",
     5,
     4,
     {2 + 0, 2 + 12, 0 + 0, 3 + 8, 0 + 12, 2 + 8, 1 + 8, 0 + 8, 3 + 4, 2 + 4, 1 + 4, 3 + 0, 0 + 4, 3 + 12,
      1 + 0, 1 + 12}},
};

class PfxRaster : public PfxEffectTest, public ::testing::WithParamInterface<RasterCase> {};

// 30 x 18 leaves a remainder column or row for blocks of 4 and 8: those pixels keep the picture.
TEST_P(PfxRaster, EveryBlockTakesItsPixelsFromTheTable) {
    const RasterCase& k = GetParam();
    start_effects(30, 18);
    lines({"raster,on", "raster_type," + std::to_string(k.type)});
    render();
    const int32_t b = k.side, cols = w / b * b, rows = h / b * b;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t want = coded(x, y);
            if (x < cols && y < rows) {
                const int32_t f = k.from[(y % b) * b + x % b];
                want = coded(x - x % b + f % b, y - y % b + f / b);
            }
            ASSERT_EQ(at(x, y), want) << k.name << " at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Types, PfxRaster, ::testing::ValuesIn(RASTER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Types 6 and 7: every block of one render has the same permutation of its cells, and the next
// render of the same picture draws another.
TEST_F(PfxEffectTest, RandomRastersPermuteEveryBlockAlikeAndChangeEachRender) {
    for (const auto [type, b] : {std::pair{6, 4}, std::pair{7, 8}}) {
        start_effects(64, 40);
        lines({"raster,on", "raster_type," + std::to_string(type)});
        std::vector<std::vector<int32_t>> perms;
        for (int render_no = 0; render_no < 2; ++render_no) {
            fill(coded);
            render();
            std::vector<int32_t> first;
            for (int32_t y = 0; y < h / b * b; ++y)
                for (int32_t x = 0; x < w / b * b; ++x) {
                    const uint32_t p = at(x, y);
                    const int32_t sx = coded_x(p) - (x - x % b), sy = coded_y(p) - (y - y % b);
                    ASSERT_TRUE(sx >= 0 && sx < b && sy >= 0 && sy < b) << type << " at " << x << "," << y;
                    const int32_t cell = (y % b) * b + x % b;
                    if (x < b && y < b) {
                        first.resize(size_t(b) * b);
                        first[cell] = sy * b + sx;
                    } else {
                        ASSERT_EQ(sy * b + sx, first[cell]) << type << " at " << x << "," << y;
                    }
                }
            EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()).size(), size_t(b) * b) << type;
            perms.push_back(first);
        }
        EXPECT_NE(perms[0], perms[1]) << type;
    }
}

// Flat triangles over a two-colour frame: the left half red, the right half blue. The picture is
// covered, and every pixel well inside a half takes that half's colour.
TEST_F(PfxEffectTest, VectorizeFlatTrianglesKeepTheColoursOfTheirPlaces) {
    start_effects(160, 120);
    const uint32_t red = 0xFF0000, blue = 0x0000FF;
    fill([&](int32_t x, int32_t) { return x < 80 ? red : blue; });
    lines({"vectorize,1000", "vectorize_type,flat_luma"});
    render();
    int64_t covered = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = at(x, y) & 0xFFFFFF;
            covered += p != 0;
            if (p != 0 && (x < 60 || x >= 100)) ASSERT_EQ(p, x < 60 ? red : blue) << x << "," << y;
        }
    EXPECT_GT(covered, pixels() * 9 / 10);
}

// Wire triangles: lines in the picture's colour on black, far fewer lit pixels than the frame holds.
TEST_F(PfxEffectTest, VectorizeWireDrawsEdgesOnBlack) {
    start_effects(160, 120);
    fill([](int32_t, int32_t) { return 0x808080u; });
    lines({"vectorize,200", "vectorize_type,wire_luma"});
    render();
    int64_t lit = 0;
    for (int64_t i = 0; i < pixels(); ++i) lit += (slot[i] & 0xFFFFFF) != 0;
    EXPECT_GT(lit, pixels() / 50);
    EXPECT_LT(lit, pixels() * 3 / 4);
}

} // namespace
} // namespace tv::test
