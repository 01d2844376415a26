#include <gtest/gtest.h>

#include <vector>

#include "base/startup_state.h"
#include "gfx/histogram.h"

namespace tv {
namespace {

TEST(Histogram, CountsTheSampleGrid) {
    FRAME_WIDTH = 640;
    FRAME_HEIGHT = 480;
    std::vector<uint32_t> frame(640 * 481, 0);
    std::vector<int32_t> h(768, 5);
    gfx_histogram(h.data(), frame.data());
    EXPECT_EQ(h[0], 19200);
    EXPECT_EQ(h[256], 19200);
    EXPECT_EQ(h[512], 19200);
    EXPECT_EQ(h[1], 0);
    // Blue, green and red bytes go to their own thirds; sampled columns are 2, 6, 10, ...
    frame[2 * 640 + 2] = 0x00030201;
    frame[2 * 640 + 3] = 0x00FFFFFF; // not sampled
    gfx_histogram(h.data(), frame.data());
    EXPECT_EQ(h[1], 1);
    EXPECT_EQ(h[256 + 2], 1);
    EXPECT_EQ(h[512 + 3], 1);
    EXPECT_EQ(h[255], 0);
    // A frame narrower than 160 samples every column instead of never stepping.
    FRAME_WIDTH = 80;
    FRAME_HEIGHT = 60;
    gfx_histogram(h.data(), frame.data());
    EXPECT_EQ(h[0] + h[1] + h[255], 78 * 58);
}

TEST(Histogram, ScaleCases) {
    const int32_t H = 100;
    std::vector<int32_t> ends(768, 0);
    for (int p = 0; p < 3; ++p) ends[256 * p] = ends[256 * p + 255] = 100;
    gfx_histogram_scale(ends.data(), H);
    for (int p = 0; p < 3; ++p) {
        const int32_t* h = ends.data() + 256 * p;
        EXPECT_EQ(h[0], H);
        EXPECT_EQ(h[255], H);
        EXPECT_EQ(h[254], H / 2);
        for (int i = 1; i <= 253; ++i) ASSERT_EQ(h[i], 0) << i;
    }
    // Bin v - 1 takes half of bin v, except bin 0, which only ever scales its own count.
    for (int v : {1, 2, 128, 254}) {
        std::vector<int32_t> grey(768, 0);
        for (int p = 0; p < 3; ++p) grey[256 * p + v] = 19200;
        gfx_histogram_scale(grey.data(), H);
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(grey[256 * p + i], ((i == v - 1 && i > 0) || i == v) ? H / 2 : 0) << v << " " << i;
    }
    std::vector<int32_t> empty(768, 0);
    gfx_histogram_scale(empty.data(), H);
    for (int32_t x : empty) EXPECT_EQ(x, 0);
}

} // namespace
} // namespace tv
