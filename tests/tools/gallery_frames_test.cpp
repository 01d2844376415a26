// A frame of each procedural source's gallery script, saved by tvframe as scripts/gallery saves it
// (the module loaded by its "source_" line, at the script's "# frame at" time), looks as the module
// draws: a few plain properties of the frame, and its 8 x 8 averages against the reference beside
// this file, which was checked by eye once (TV_UPDATE_REFERENCE=1 writes the references anew).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "reference_picture.h"
#include "run_program.h"

namespace tv {
namespace {

constexpr int32_t W = 1280, H = 720;

uint32_t channel(uint32_t p, int shift) {
    return (p >> shift) & 0xFF;
}

bool grey(uint32_t p) {
    return channel(p, 16) == channel(p, 8) && channel(p, 8) == channel(p, 0);
}

// The share of the frame's pixels, in per cent, for which the test holds.
template <class F> int32_t percent(const std::vector<uint32_t>& frame, F test) {
    int64_t n = 0;
    for (uint32_t p : frame) n += test(p) ? 1 : 0;
    return int32_t(n * 100 / int64_t(frame.size()));
}

// Stars: grey only, none above the middle row (they start below the vanishing point's row), many lit.
void starfield_looks(const std::vector<uint32_t>& f) {
    EXPECT_EQ(percent(f, [](uint32_t p) { return !grey(p); }), 0);
    for (int32_t i = 0; i < W * H / 2; ++i) ASSERT_EQ(f[size_t(i)], 0u) << "above the middle at " << i;
    EXPECT_GT(std::count_if(f.begin(), f.end(), [](uint32_t p) { return p != 0; }), 5000);
}

// The radial map's open disc shows the black channel: black at the centre, the picture at the corners.
void black_looks(const std::vector<uint32_t>& f) {
    for (int32_t y = H / 2 - 100; y < H / 2 + 100; ++y)
        for (int32_t x = W / 2 - 100; x < W / 2 + 100; ++x)
            ASSERT_EQ(f[size_t(y) * W + x], 0u) << x << "," << y;
    for (size_t corner : {size_t(0), size_t(W - 1), size_t(W) * (H - 1), size_t(W) * H - 1})
        EXPECT_NE(f[corner], 0u) << corner;
}

// Bars in colour over a black background.
void copper_looks(const std::vector<uint32_t>& f) {
    EXPECT_GT(percent(f, [](uint32_t p) { return p == 0; }), 30);
    EXPECT_GT(percent(f, [](uint32_t p) { return !grey(p); }), 20);
}

// Coloured dots and glows over black.
void screw_looks(const std::vector<uint32_t>& f) {
    EXPECT_GT(percent(f, [](uint32_t p) { return p == 0; }), 10);
    EXPECT_GT(percent(f, [](uint32_t p) { return channel(p, 16) > 128; }), 5);
}

// The picture left by the picture bank, kept whole as it moves: nothing of it is cleared.
void shifter_looks(const std::vector<uint32_t>& f) {
    EXPECT_GT(percent(f, [](uint32_t p) { return p != 0; }), 99);
}

struct Source {
    const char* module;
    void (*looks)(const std::vector<uint32_t>&);
};

void PrintTo(const Source& s, std::ostream* os) {
    *os << s.module;
}

class ProceduralFrame : public ::testing::TestWithParam<Source> {};

TEST_P(ProceduralFrame, LooksAsTheSourceDrawsAndMatchesItsReference) {
    const Source& c = GetParam();
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
    const std::string script =
        (here.parent_path().parent_path() / "content" / "gallery" / (std::string(c.module) + ".ctl"))
            .string();
    std::smatch at;
    const std::string text = test::read_file(script);
    ASSERT_TRUE(std::regex_search(text, at, std::regex("# frame at (\\d+)"))) << script;
    test::TempFolder folder;
    test::RunResult r =
        test::run_program(test::BUILT_TVFRAME, {"-c", std::string("source_") + c.module, "-s", script,
                                                std::string(TV_BUILD_DIR) + "/show", at[1], "frame.png"});
    ASSERT_EQ(r.code, 0) << r.out;
    int32_t w = 0, h = 0;
    const std::vector<uint32_t> frame = test::png_pixels(test::read_file("frame.png"), &w, &h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    ASSERT_EQ(frame.size(), size_t(W) * H);
    c.looks(frame);
    test::expect_pixels_match_reference(frame, W, H, "gallery_" + std::string(c.module), 8, 0);
}

INSTANTIATE_TEST_SUITE_P(ProceduralSources, ProceduralFrame,
                         ::testing::Values(Source{"starfield", starfield_looks}, Source{"black", black_looks},
                                           Source{"copper", copper_looks}, Source{"screw", screw_looks},
                                           Source{"shifter", shifter_looks}),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             return std::string(info.param.module);
                         });

} // namespace
} // namespace tv
