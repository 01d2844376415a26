// mtadist: the columns under a silent spectrum, the reads at the track's end on a wide frame, the
// default picture index with a one-picture list, what it collects, and the parameter lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/fft_track.h"
#include "gfx/picture_ops.h"
#include "modules/module_spectrum.h"
#include "modules/picture/mtadist/mtadist.h"
#include "source_fixture.h"

namespace tv::test {
namespace {

// A track of n frames, frame k holding k + 1 in every value.
void load_track(int32_t n) {
    std::vector<uint8_t> track(4 + size_t(n) * (4 + FFT_BINS * 4), 0);
    track[0] = uint8_t(n);
    for (int32_t k = 0; k < n; ++k) {
        track[4 + 4 * k] = uint8_t(40 * k);
        const float v = float(k + 1);
        for (int32_t i = 0; i < FFT_BINS; ++i) std::memcpy(&track[4 + 4 * n + (k * FFT_BINS + i) * 4], &v, 4);
    }
    ASSERT_TRUE(fft_track_parse(track.data(), int32_t(track.size())));
}

class WaveDist : public SourceTest {
  protected:
    Picture pics[3] = {};
    // 32-bit pictures registered by another module: one of the frame size, one larger, one smaller.
    void register_pictures(int32_t w, int32_t hgt) {
        gfx_pic_alloc(&pics[0], w, hgt);
        gfx_pic_alloc(&pics[1], w + 40, hgt + 200);
        gfx_pic_alloc(&pics[2], w - 16, hgt);
        for (Picture& p : pics)
            for (int32_t i = 0; i < p.width * p.height; ++i)
                p.pixels32()[i] = 0x200000u | uint32_t(i % p.width);
        picreg_add(&pics[0], "pictures\\frame.tga", "picblur");
        picreg_add(&pics[1], "pictures\\large.tga", "picblur");
        picreg_add(&pics[2], "pictures\\small.tga", "picblur");
    }
    void TearDown() override {
        SourceTest::TearDown();
        picreg_clear();
        for (Picture& p : pics) gfx_pic_free(&p);
    }
    WaveDistState* state() { return st<WaveDistState>(0); }
};

// Silent: the band widths are their bases, the drift is one column every 25 ms, mirrored at the
// picture's right edge, and the window heights follow time alone.
TEST_F(WaveDist, ASilentSpectrumLeavesTimeAlone) {
    ASSERT_TRUE(open("mtadist", 160, 120));
    harness_attach(&h, 0);
    const float silent[FFT_BINS] = {};
    std::vector<WaveColumn> cols(160);
    const struct {
        int32_t t, x, source_x;
    } cases[] = {{0, 0, 0},        {0, 159, 159},    {25, 0, 1},   {1250, 149, 199},
                 {1250, 150, 199}, {1250, 159, 190}, {5000, 0, 0}, {5025, 10, 11}};
    for (const auto& c : cases) {
        mtadist_columns(state(), c.t, silent, 0.0, 160, 120, 200, 300, cols.data());
        EXPECT_EQ(cols[c.x].source_x, c.source_x) << c.t << " " << c.x;
    }
    // At t = 0 the first column's window is the picture's extra height; 3 ms later in phase per column.
    mtadist_columns(state(), 0, silent, 0.0, 160, 120, 200, 300, cols.data());
    EXPECT_EQ(cols[0].first_row, (300 - 180) / 2);
    EXPECT_EQ(cols[0].step, (180 << 16) / 120);
    for (const WaveColumn& c : cols) {
        const int64_t rows = (int64_t{c.step} * 120) >> 16;
        EXPECT_GE(rows, 31);
        EXPECT_LT(c.first_row + ((int64_t{119} * c.step) >> 16), 300);
    }
}

// At the last frame of the track the sum takes that frame alone, and a wide frame with bands of one
// value reads no further than its last value (run under AddressSanitizer in CI).
TEST_F(WaveDist, AtTheTracksEndTheReadsStayInsideTheTrack) {
    load_track(3);
    FFT_FRAME_INDEX = 0;
    EXPECT_DOUBLE_EQ(module_fft_sum_ahead(1024), 256.0 * (1 + 2 + 3));
    FFT_FRAME_INDEX = 2;
    EXPECT_DOUBLE_EQ(module_fft_sum_ahead(1024), 256.0 * 3);
    register_pictures(1280, 720);
    ASSERT_TRUE(open("mtadist", 1280, 720));
    harness_attach(&h, 0);
    for (const char* line :
         {"div1_add,1", "div1_mul,0", "div2_add,1", "div2_mul,0", "hor_fft_mul,60000", "time2_fft_mul,30000"})
        parse(0, line);
    for (int32_t t : {0, 40, 12345}) {
        harness_set_time(t);
        harness_render(&h, 0);
        EXPECT_GT(lit(0), 0);
    }
}

TEST_F(WaveDist, TheDefaultIndexWithOnePictureShowsThatPicture) {
    Picture only{};
    gfx_pic_alloc(&only, 160, 120);
    std::fill_n(only.pixels32(), 160 * 120, 0x336699u);
    picreg_add(&only, "pictures\\only.tga", "picblur");
    ASSERT_TRUE(open("mtadist", 160, 120));
    harness_attach(&h, 0);
    EXPECT_EQ(state()->pic, 1);
    harness_render(&h, 0);
    EXPECT_EQ(lit(0), 160 * 120);
    EXPECT_EQ(pixel(0, 80, 60), 0x336699u);
    EXPECT_EQ(harness_save(&h, 0)[0], "pic,pictures\\only.tga");
    harness_close(&h);
    picreg_clear();
    gfx_pic_free(&only);
}

TEST_F(WaveDist, ItCollectsThe32BitPicturesOfAtLeastTheFrameSize) {
    register_pictures(160, 120);
    ASSERT_TRUE(open("mtadist", 160, 120));
    EXPECT_EQ(MTADIST_PICTURES, (std::vector<Picture*>{&pics[0], &pics[1]}));
    harness_attach(&h, 0);
    press(0, 'W');
    EXPECT_EQ(state()->pic, 0); // 1 + 1 wraps to 0
    press(0, 'Q');
    EXPECT_EQ(state()->pic, 1);
    parse(0, "pic,pictures\\frame.tga");
    EXPECT_EQ(state()->pic, 0);
    parse(0, "pic,pictures\\small.tga"); // registered, but not in the list
    EXPECT_EQ(state()->pic, 0);
}

TEST_F(WaveDist, LinesAreClampedAndSavedInOrder) {
    register_pictures(160, 120);
    ASSERT_TRUE(open("mtadist", 160, 120));
    harness_attach(&h, 0);
    for (const char* line : {"div1_add,99", "div1_mul,-1", "div2_add,3,7", "div2_mul,5000", "time1,0",
                             "time1_mul,65", "time1_amp,3000", "time2,70000", "time2_amp,-5",
                             "time2_fft_mul,0", "hor_shift_speed,0", "hor_fft_mul,70000", "pic,1"})
        parse(0, line);
    EXPECT_EQ(harness_save(&h, 0),
              (std::vector<std::string>{"pic,pictures\\large.tga", "div1_add,64", "div1_mul,0", "div2_add,3",
                                        "div2_mul,4096", "time1,1", "time1_mul,64", "time1_amp,2048",
                                        "time2,60000", "time2_amp,0", "time2_fft_mul,1", "hor_shift_speed,1",
                                        "hor_fft_mul,60000"}));
}

} // namespace
} // namespace tv::test
