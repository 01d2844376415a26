// twister: its tables, every index of a frame inside its table at two frame sizes, the picture list
// and what it collects, the lines, keys and tick, the depth map without its file, and the spectrum's
// column shift.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/fft_track.h"
#include "gfx/picture_ops.h"
#include "modules/picture/twister/twister.h"
#include "source_fixture.h"

namespace tv::test {
namespace {

// Texel (row, column) of the labelled texture holds row << 10 | column.
uint32_t label(int32_t row, int32_t column) {
    return 0xFF000000u | uint32_t(row) << 10 | uint32_t(column);
}

class Twister : public SourceTest {
  protected:
    void write_bank(bool depth_file = true) {
        write_file("dat/twister/list.txt", "a.tga\nb.tga\nsmall.tga\ngrey.tga\nmissing.tga\n");
        write_file("dat/twister/a.tga",
                   tga_of(1024, 1024, 32, [](int32_t x, int32_t y) { return label(y, x); }));
        write_file("dat/twister/b.tga", tga_solid(1024, 1024, 0xFF00FF00u, 32));
        write_file("dat/twister/small.tga", tga_solid(512, 512, 0xFF0000FFu, 32));
        write_file("dat/twister/grey.tga", tga_of(1024, 1024, 8, [](int32_t, int32_t) { return 90u; }));
        if (depth_file)
            write_file("dat/twister/d.tga", tga_of(1536, 1536, 8, [](int32_t x, int32_t y) {
                           return uint32_t((x * 3 + y) % 50);
                       }));
    }
    TwisterState* state() { return st<TwisterState>(0); }
};

TEST_F(Twister, TheTablesFollowTheirFormulas) {
    write_bank();
    ASSERT_TRUE(open("twister", 320, 240));
    const TwisterTables& t = TWISTER;
    EXPECT_EQ(t.depth_u[0], 1023);
    EXPECT_EQ(t.depth_u[4], 1023 - 31); // sqrt(1023) = 31.98
    EXPECT_EQ(t.depth_u[2047], 300);
    EXPECT_EQ(t.depth_shift[0], 0);
    EXPECT_EQ(t.depth_shift[512], 128 + 256);
    EXPECT_EQ(t.depth_shift[2047], 1023);
    // The orbit rings the middle of the frame: right of it at a quarter turn, below it at the start.
    EXPECT_EQ(t.orbit_x[0], 160);
    EXPECT_EQ(t.orbit_y[0], 120 + 128);
    EXPECT_EQ(t.orbit_x[256], 160 + 128);
    EXPECT_EQ(t.orbit_x[1024 + 256], 160 + 128);
    EXPECT_EQ(t.orbit_y[512], 120 - 128);
    const auto cell = [](int32_t a, int32_t b) { return int64_t{a} * TWISTER_MAP + b; };
    EXPECT_EQ(t.angle_map[cell(768, 768)], 0);
    EXPECT_EQ(t.angle_map[cell(768, 769)], 1023);
    EXPECT_EQ(t.angle_map[cell(769, 768)], 257);
    EXPECT_EQ(t.angle_map[cell(767, 768)], 767);
    EXPECT_EQ(t.depth_map[cell(3, 4)], (4 * 3 + 3) % 50 + 2); // the byte at row 3, column 4, plus 5 / 2
    EXPECT_EQ(t.depth_map[cell(1535, 1535)], (1535 * 3 + 1535) % 50 + 1085);
}

// Every read of a frame lies inside its table, over all pixels and orbit positions around the ring
// (among them the last); at the built-in frame size no position needs the bounds at all.
TEST_F(Twister, EveryIndexOfAFrameStaysInsideItsTable) {
    write_bank();
    const int64_t cells = int64_t{TWISTER_MAP} * TWISTER_MAP;
    for (const auto& [w, hgt] : {std::pair{1280, 720}, std::pair{1920, 1088}}) {
        ASSERT_TRUE(open("twister", w, hgt));
        const bool built_in = w == 1280;
        int64_t outside = 0, clamped = 0;
        const std::vector<int32_t> positions =
            built_in ? std::vector<int32_t>{0, 205, 410, 615, 820, 1023} : std::vector<int32_t>{0, 1023};
        for (const int32_t orbit : positions) {
            twister_scan(TWISTER, orbit, 255, w, hgt, [&](int64_t, const TwisterPixel& p) {
                outside += p.orbit < 0 || p.orbit >= TWISTER_TABLE || p.depth_cell < 0 ||
                           p.depth_cell >= cells || p.angle_cell < 0 || p.angle_cell >= cells ||
                           p.depth < 0 || p.depth >= TWISTER_TABLE || p.row < 0 || p.row >= 1024 ||
                           p.column < 0 || p.column >= 1024;
                clamped +=
                    p.dx < -768 || p.dx > 767 || p.dy < -768 || p.dy > 767 || p.orbit == TWISTER_TABLE - 1;
            });
        }
        EXPECT_EQ(outside, 0) << w;
        if (built_in) {
            EXPECT_EQ(clamped, 0);
        } else {
            EXPECT_GT(clamped, 0); // the larger frame reaches past the maps
        }
        harness_close(&h);
    }
}

TEST_F(Twister, TheListHoldsOnly32BitPicturesOf1024AndCollectsTheOtherModulesOnes) {
    write_bank();
    Picture other{}, wrong{};
    gfx_pic_alloc(&other, 1024, 1024);
    gfx_pic_alloc(&wrong, 1024, 512);
    picreg_add(&other, "pictures\\other.tga", "picblur");
    picreg_add(&wrong, "pictures\\wrong.tga", "picblur");
    ASSERT_TRUE(open("twister", 320, 240));
    ASSERT_EQ(TWISTER_PICTURES.size(), 3u);
    EXPECT_STREQ(picreg_name_of(TWISTER_PICTURES[0]), "twister\\a.tga");
    EXPECT_STREQ(picreg_name_of(TWISTER_PICTURES[1]), "twister\\b.tga");
    EXPECT_EQ(TWISTER_PICTURES[2], &other); // the module's own pictures are not listed twice
    harness_close(&h);
    // The released module takes its pictures out of the registry; the other module's stay.
    EXPECT_EQ(picreg_count(), 2);
    EXPECT_EQ(picreg_nth(0), &other);
    picreg_clear();
    gfx_pic_free(&other);
    gfx_pic_free(&wrong);
}

TEST_F(Twister, LinesKeysAndTheTick) {
    write_bank();
    ASSERT_TRUE(open("twister", 320, 240));
    harness_attach(&h, 0);
    EXPECT_EQ(state()->hi, 255);
    const struct {
        const char* line;
        int32_t pic;
    } lines[] = {{"pic,twister\\b.tga", 1},
                 {"pic,0", 0},
                 {"pic,9", 0},
                 {"pic,1", 1},
                 // A name of nothing, also one that begins with a digit, leaves the picture as it was.
                 {"pic,pictures\\none.tga", 1},
                 {"pic,0x.tga", 1}};
    for (const auto& l : lines) {
        parse(0, l.line);
        EXPECT_EQ(state()->pic, l.pic) << l.line;
    }
    parse(0, "fft,0"); // any value turns the shift on
    EXPECT_EQ(state()->fft, 1);
    parse(0, "pic,1");
    EXPECT_EQ(harness_save(&h, 0), std::vector<std::string>{"pic,twister\\b.tga"});
    press(0, 'W');
    EXPECT_EQ(state()->pic, 0); // two pictures: wraps
    press(0, 'Q');
    EXPECT_EQ(state()->pic, 1);
    const struct {
        float from;
        int32_t time;
        float to;
    } ticks[] = {{1020.5f, 10, 0.5f}, {1020.0f, 10, 1023.0f}, {0.0f, 255, 76.5f}};
    for (const auto& t : ticks) {
        TWISTER_ORBIT_F = t.from;
        harness_tick(&h, 0, t.time);
        EXPECT_FLOAT_EQ(TWISTER_ORBIT_F, t.to) << t.from;
        EXPECT_EQ(TWISTER_ORBIT, int32_t(t.to));
    }
}

TEST_F(Twister, WithoutItsFileTheDepthMapHoldsHalfTheDistance) {
    write_bank(false);
    ASSERT_TRUE(open("twister", 320, 240));
    for (const auto& [a, b] : {std::pair{0, 0}, std::pair{3, 4}, std::pair{100, 7}, std::pair{1535, 1535}})
        EXPECT_EQ(TWISTER.depth_map[int64_t{a} * TWISTER_MAP + b],
                  int32_t(std::sqrt(double(a * a + b * b))) / 2);
    // An empty list: the steps change nothing and the frame is cleared.
    std::remove("dat/twister/list.txt");
    harness_close(&h);
    ASSERT_TRUE(open("twister", 320, 240));
    harness_attach(&h, 0);
    press(0, 'W');
    press(0, 'Q');
    EXPECT_EQ(state()->pic, 0);
    std::fill_n(harness_frame(&h, 0), 320 * 240, 0x123456u);
    harness_render(&h, 0);
    EXPECT_EQ(lit(0), 0);
}

// With the sound switch on, every picture column moves on by 25 x the spectrum sum, modulo 256.
TEST_F(Twister, TheSpectrumShiftsThePictureColumns) {
    write_bank();
    ASSERT_TRUE(open("twister", 320, 240));
    // One track frame of 1/64 each: the sum of what is left of the track is 4, the shift 100.
    std::vector<uint8_t> track(4 + 4 + FFT_BINS * 4);
    track[0] = 1;
    const float v = 1.0f / 64;
    for (int32_t i = 0; i < FFT_BINS; ++i) std::memcpy(&track[8 + 4 * i], &v, 4);
    ASSERT_TRUE(fft_track_parse(track.data(), int32_t(track.size())));
    harness_attach(&h, 0);
    TWISTER_ORBIT = 300;
    harness_render(&h, 0);
    const std::vector<uint32_t> plain = frame_copy(0);
    parse(0, "fft");
    harness_render(&h, 0);
    const std::vector<uint32_t> shifted = frame_copy(0);
    for (size_t i = 0; i < plain.size(); ++i) {
        const uint32_t row = (plain[i] >> 10) & 1023, column = plain[i] & 1023;
        ASSERT_EQ(shifted[i] & 0xFFFFFF, label(int32_t(row), int32_t((column + 100) & 1023)) & 0xFFFFFF) << i;
    }
}

} // namespace
} // namespace tv::test
