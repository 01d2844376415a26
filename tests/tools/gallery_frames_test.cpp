// A frame of each procedural source's gallery script, saved by tvframe as scripts/gallery saves it
// (the module loaded by its "source_" line and the script's "# config" lines, at its "# frame at"
// time), looks as the module
// draws: a few plain properties of the frame, and its 8 x 8 averages against the reference beside
// this file, which was checked by eye once (TV_UPDATE_REFERENCE=1 writes the references anew).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "gallery_script.h"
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

// The share of the pixels, in per cent, of the box x0..x1, y0..y1 for which the test holds.
template <class F>
int32_t percent_in(const std::vector<uint32_t>& frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                   F test) {
    int64_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) n += test(frame[size_t(y) * W + x]) ? 1 : 0;
    return int32_t(n * 100 / (int64_t(x1 - x0) * (y1 - y0)));
}

bool black(uint32_t p) {
    return (p & 0xFFFFFF) == 0;
}
bool white(uint32_t p) {
    return channel(p, 16) >= 235 && channel(p, 8) >= 235 && channel(p, 0) >= 235;
}
bool dark(uint32_t p) {
    return channel(p, 16) < 90 && channel(p, 8) < 90 && channel(p, 0) < 90;
}
bool red(uint32_t p) {
    return channel(p, 16) > 150 && channel(p, 8) < 100 && channel(p, 0) < 100;
}

// A frame-sized background in colour, faded in over the whole frame: nothing left black.
void backgrshow_looks(const std::vector<uint32_t>& f) {
    EXPECT_EQ(percent(f, black), 0);
    EXPECT_LT(percent(f, grey), 5);
}

// The claim's white words in the upper third over the background, none in the lower third.
void claimshow_looks(const std::vector<uint32_t>& f) {
    EXPECT_EQ(percent(f, black), 0);
    EXPECT_GE(percent_in(f, 0, 0, W, H / 3, white), 2);
    EXPECT_EQ(percent_in(f, 0, 2 * H / 3, W, H, white), 0);
}

// The product in colour at the left, its dark text at the right, on the plain grey backdrop.
void prodshow_looks(const std::vector<uint32_t>& f) {
    EXPECT_GE(percent_in(f, 1200, 400, W, H, grey), 95);
    EXPECT_LT(percent_in(f, 100, 140, 500, 330, grey), 10);
    EXPECT_GE(percent_in(f, 700, 160, 1180, 310, dark), 2);
}

// The slide's picture on the left half, its words dark on the grey page at the right.
void slideshow_looks(const std::vector<uint32_t>& f) {
    EXPECT_LT(percent_in(f, 0, 210, W / 2, 510, grey), 5);
    EXPECT_GE(percent_in(f, W / 2, 0, W, H, grey), 90);
    EXPECT_GE(percent_in(f, 700, 280, 1010, 390, dark), 5);
}

// The theme's picture over the top 600 rows with its white title, the grey page below it.
void themeshow_looks(const std::vector<uint32_t>& f) {
    EXPECT_GE(percent_in(f, 0, 600, W, H, grey), 95);
    EXPECT_LT(percent_in(f, 0, 0, W, 600, grey), 5);
    EXPECT_GE(percent_in(f, 60, 40, 380, 120, white), 10);
}

// Grey blocks and their links over the light backdrop, the black hexadecimal panel at the bottom.
void bmove_looks(const std::vector<uint32_t>& f) {
    EXPECT_GE(percent_in(f, 20, 550, W - 20, 685, black), 5);
    EXPECT_GE(percent_in(f, 0, 200, W, 540, grey), 40);
}

// Packets of black and white cells along the pipes, some with red, over the grey backdrop.
void packf_looks(const std::vector<uint32_t>& f) {
    EXPECT_GE(percent(f, black), 3);
    EXPECT_GE(percent(f, grey), 10);
    EXPECT_GE(percent_in(f, 340, 40, 990, 680, red), 1);
}

// The banner whole in the centre, its light and dark cells, over the code backdrop with no white.
void qr_looks(const std::vector<uint32_t>& f) {
    EXPECT_GE(percent_in(f, 495, 215, 785, 505, white), 25);
    EXPECT_GE(percent_in(f, 495, 215, 785, 505, dark), 25);
    EXPECT_EQ(percent_in(f, 0, 0, 300, H, white), 0);
}

// The lava plug: warm colours only (red over green over blue), to the frame's edges.
void krond_looks(const std::vector<uint32_t>& f) {
    EXPECT_GE(
        percent(f,
                [](uint32_t p) { return channel(p, 16) >= channel(p, 8) && channel(p, 8) >= channel(p, 0); }),
        99);
}

// Blue bubbles over black, more of them up where they rise to than low where they start.
void pemrin_looks(const std::vector<uint32_t>& f) {
    EXPECT_GE(percent(f, black), 80);
    EXPECT_EQ(percent(f, [](uint32_t p) { return channel(p, 16) > 0 || channel(p, 8) > 100; }), 0);
    EXPECT_GT(percent_in(f, 0, 0, W, H / 2, [](uint32_t p) { return channel(p, 0) > 100; }),
              percent_in(f, 0, H / 2, W, H, [](uint32_t p) { return channel(p, 0) > 100; }));
}

// Coloured cracks on black: most of the frame black, the trails in colour.
void v_netsp_looks(const std::vector<uint32_t>& f) {
    EXPECT_GT(percent(f, [](uint32_t p) { return (p & 0xFFFFFF) == 0; }), 80);
    EXPECT_GT(std::count_if(f.begin(), f.end(), [](uint32_t p) { return !grey(p); }), 2000);
}

// The clip player fading from the tide (sky, sea and its boat) to the lanterns: the frame is lit, the
// lanterns' warm glows in the sky, the deep water at the bottom darker and bluer than the sky.
void aviplay_looks(const std::vector<uint32_t>& f) {
    EXPECT_GT(percent(f, [](uint32_t p) { return p != 0; }), 99);
    int32_t warm = 0;
    for (size_t i = 0; i < size_t(W) * H / 2; ++i) warm += channel(f[i], 16) > 200 && channel(f[i], 0) < 160;
    EXPECT_GT(warm, 2000);
    auto mean = [&](int32_t y0, int32_t y1, int shift) {
        int64_t sum = 0;
        for (size_t i = size_t(y0) * W; i < size_t(y1) * W; ++i) sum += channel(f[i], shift);
        return sum / (int64_t(y1 - y0) * W);
    };
    EXPECT_LT(mean(H - 80, H, 16) + 40, mean(0, H / 3, 16));
    EXPECT_GT(mean(H - 80, H, 0), mean(H - 80, H, 16) + 20);
}

// The test pattern: colour bars under the grey ramp at the top, the counter's white digits on black
// at the lower left.
void capture_looks(const std::vector<uint32_t>& f) {
    EXPECT_GT(percent(f, [](uint32_t p) { return !grey(p); }), 50);
    EXPECT_LT(channel(f[size_t(10) * W + W / 10], 8) + 100, channel(f[size_t(10) * W + W - W / 10], 8));
    int32_t white = 0, black = 0;
    for (int32_t y = H - H / 4; y < H; ++y)
        for (int32_t x = 0; x < W / 3; ++x) {
            const uint32_t p = f[size_t(y) * W + x];
            white += channel(p, 8) > 200 && grey(p);
            black += p == 0;
        }
    EXPECT_GT(white, 1000);
    EXPECT_GT(black, 10000);
}

// The globe's rings in the surface colours on light grey: the grey left inside the innermost ring
// and round the rings, nothing black.
void earth_looks(const std::vector<uint32_t>& f) {
    EXPECT_EQ(percent_in(f, W / 2 - 100, H / 2 - 100, W / 2 + 100, H / 2 + 100,
                         [](uint32_t p) { return p == 0xC0C0C0u; }),
              100);
    EXPECT_EQ(percent(f, black), 0);
    EXPECT_GT(percent(f, [](uint32_t p) { return !grey(p); }), 20);
    EXPECT_GT(percent(f, [](uint32_t p) { return p == 0xC0C0C0u; }), 20);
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
    const std::string script = test::gallery_script_path(c.module);
    std::smatch at;
    const std::string text = test::read_file(script);
    ASSERT_TRUE(std::regex_search(text, at, std::regex("# frame at (\\d+)"))) << script;
    std::vector<std::string> args = test::gallery_config_args(c.module, text);
    args.insert(args.end(), {"-s", script, std::string(TV_BUILD_DIR) + "/show", at[1], "frame.png"});
    test::TempFolder folder;
    test::RunResult r = test::run_program(test::BUILT_TVFRAME, args);
    ASSERT_EQ(r.code, 0) << "signal " << r.signal << "\n" << r.out;
    int32_t w = 0, h = 0;
    const std::vector<uint32_t> frame = test::png_pixels(test::read_file("frame.png"), &w, &h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    ASSERT_EQ(frame.size(), size_t(W) * H);
    c.looks(frame);
    std::string reference = "gallery_" + std::string(c.module);
    reference.erase(std::remove(reference.begin(), reference.end(), '-'), reference.end());
    test::expect_pixels_match_reference(frame, W, H, reference, 8, 0);
}

INSTANTIATE_TEST_SUITE_P(ProceduralSources, ProceduralFrame,
                         ::testing::Values(Source{"starfield", starfield_looks}, Source{"black", black_looks},
                                           Source{"copper", copper_looks}, Source{"screw", screw_looks},
                                           Source{"shifter", shifter_looks}, Source{"v_netsp", v_netsp_looks},
                                           Source{"earth", earth_looks}),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             return std::string(info.param.module);
                         });

INSTANTIATE_TEST_SUITE_P(
    PresentationSources, ProceduralFrame,
    ::testing::Values(Source{"v_backgrshow", backgrshow_looks}, Source{"v_claimshow", claimshow_looks},
                      Source{"v_prodshow", prodshow_looks}, Source{"v_slideshow", slideshow_looks},
                      Source{"v_themeshow", themeshow_looks}, Source{"v_bmove", bmove_looks},
                      Source{"v_packf", packf_looks}, Source{"v_qr", qr_looks},
                      Source{"-krond-", krond_looks}, Source{"pemrin", pemrin_looks}),
    [](const ::testing::TestParamInfo<Source>& info) {
        std::string name = info.param.module;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// The video sources, the capture on its test pattern (no camera is opened).
INSTANTIATE_TEST_SUITE_P(VideoSources, ProceduralFrame,
                         ::testing::Values(Source{"aviplay", aviplay_looks},
                                           Source{"capture", capture_looks}),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             return std::string(info.param.module);
                         });

} // namespace
} // namespace tv
