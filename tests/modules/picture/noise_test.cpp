// noise: the stream kernel on an 8-pixel-wide frame over a labelled texture, the list's rules, the
// digits and the sequence, the tick's wrap, the blend rows, and the parameter lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/blend.h"
#include "gfx/content_tables.h"
#include "gfx/picture_ops.h"
#include "modules/picture/noise/noise.h"
#include "source_fixture.h"

namespace tv::test {
namespace {

constexpr int32_t W = 160, H = 120;

// The blend table as the engine builds it.
std::vector<uint8_t> blend_table() {
    std::vector<uint8_t> t(COLTAB_BYTES);
    gfx_make_coltab(t.data());
    gfx_coltab_mirror(t.data());
    return t;
}

// A picture whose pixel i of the stream (row-major) holds i in its blue and green bytes.
Picture labelled(int32_t w, int32_t h) {
    Picture p{};
    gfx_pic_alloc(&p, w, h);
    for (int32_t i = 0; i < w * h; ++i) p.pixels32()[i] = uint32_t(i & 0xFFFF);
    return p;
}

// With source row 127 and target row 0 the spare frame takes the stream as it is: each pixel shows
// the stream index it was read from.
TEST(NoiseStream, AnEightPixelFrameShowsTheStreamRowByRow) {
    const std::vector<uint8_t> table = blend_table();
    constexpr int32_t FW = 8, FH = 40, PH = 24; // the span: 8 x (24 - 8) = 128 pixels
    Picture pic = labelled(FW, PH);
    struct Case {
        const char* what;
        double pos;
        int32_t skip;
        std::vector<int32_t> first_of_row; // stream index of the first pixel of rows 0, 1, 2, ...
    } cases[] = {
        {"hadd 0", 0, 0, {32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 32, 40}},
        {"hadd W", 0, FW, {32, 48, 64, 80, 96, 112, 32, 48, 64}},
        {"pos 3", 3.7, 0, {35, 43, 51, 59, 67, 75, 83, 91, 99, 107, 115, 123}},
        {"restart past the span", 100, 0, {32, 40, 48}},
        {"skip below the start", 0, -100, {32, 32, 32}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> spare(size_t(FW) * FH, 0);
        noise_stream(spare.data(), FW, FH, &pic, c.pos, c.skip, 127, 0, table.data());
        for (size_t y = 0; y < c.first_of_row.size(); ++y)
            EXPECT_EQ(spare[y * FW] & 0xFFFF, uint32_t(c.first_of_row[y])) << c.what << " row " << y;
    }
    // Within a row the stream runs on pixel by pixel, and restarts in the middle of a row at the span's end.
    std::vector<uint32_t> spare(size_t(FW) * FH, 0);
    noise_stream(spare.data(), FW, FH, &pic, 92, 0, 127, 0, table.data());
    const uint32_t row0[FW] = {124, 125, 126, 127, 32, 33, 34, 35};
    for (int32_t x = 0; x < FW; ++x) EXPECT_EQ(spare[x] & 0xFFFF, row0[x]) << x;
    gfx_pic_free(&pic);
}

TEST(NoiseStream, EachByteBlendsThroughTheTableAndGreyFeedsAllThree) {
    const std::vector<uint8_t> t = blend_table();
    Picture grey{};
    gfx_pic_alloc8(&grey, 8, 16);
    std::memset(grey.pixels, 200, 8 * 16);
    std::vector<uint32_t> spare(8 * 2, 0xAA102030u);
    noise_stream(spare.data(), 8, 2, &grey, 0, 0, 40, 87, t.data());
    const auto mix = [&](uint8_t s, uint8_t o) {
        return uint32_t(uint8_t(t[40 * 256 + s] + t[87 * 256 + o]));
    };
    EXPECT_EQ(spare[5], 0xAA000000u | mix(200, 0x10) << 16 | mix(200, 0x20) << 8 | mix(200, 0x30));
    gfx_pic_free(&grey);
}

class Noise : public SourceTest {
  protected:
    // A frame-sized 32-bit and 8-bit picture, a smaller 32-bit one that reaches the frame height at
    // the frame width, and three that cannot be used: smaller and 8-bit, too flat, and missing.
    void write_list() {
        write_file("dat/noise/list.txt", "# grain\nbig.tga\n\ngrey.tga\n;skipped\nsmall.tga\nsmall8.tga\n"
                                         "flat.tga\nmissing.tga\n");
        write_file("dat/noise/big.tga",
                   tga_of(W, H, 32, [](int32_t x, int32_t y) { return uint32_t(x + y); }));
        write_file("dat/noise/grey.tga",
                   tga_of(W + 16, H, 8, [](int32_t x, int32_t) { return uint32_t(x); }));
        write_file("dat/noise/small.tga", tga_solid(80, 64, 0xFF304050u, 32));
        write_file("dat/noise/small8.tga", tga_of(80, 64, 8, [](int32_t, int32_t) { return 7u; }));
        write_file("dat/noise/flat.tga", tga_solid(160, 50, 0xFF102030u, 32));
    }
    NoiseState* state() { return st<NoiseState>(0); }
};

TEST_F(Noise, TheListTakesFrameSizedPicturesAndScalesSmallerColourOnes) {
    write_list();
    ASSERT_TRUE(open("noise", W, H));
    ASSERT_EQ(NOISE_PICTURES.size(), 3u);
    EXPECT_EQ(NOISE_PICTURES[0]->kind, PIC_32);
    EXPECT_EQ(NOISE_PICTURES[1]->kind, PIC_8);
    EXPECT_EQ(NOISE_PICTURES[2]->width, W); // 80 x 64 scaled to 160 x 128
    EXPECT_EQ(NOISE_PICTURES[2]->height, 128);
    EXPECT_STREQ(picreg_name_of(NOISE_PICTURES[2]), "noise\\small.tga");
    EXPECT_EQ(picreg_count_group("picblur"), 3); // all three stand in the group "noise"
    harness_close(&h);
    std::remove("dat/noise/list.txt");
    EXPECT_FALSE(open("noise", W, H)); // no pictures: the init fails
}

TEST_F(Noise, DigitsChooseAndRecordPicturesAndTheSequenceWraps) {
    write_list();
    ASSERT_TRUE(open("noise", W, H));
    harness_attach(&h, 0);
    for (uint8_t k : {'1', '2', '3'}) press(0, k);
    EXPECT_EQ(state()->pic, 2);
    EXPECT_EQ(std::vector<int>(state()->seq, state()->seq + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(state()->seq_pos, 3);
    press(0, '9'); // beyond the three pictures: nothing chosen, nothing recorded
    EXPECT_EQ(state()->seq_pos, 3);
    for (int n = 0; n < 5; ++n) press(0, '2');
    EXPECT_EQ(state()->seq_pos, 0);
    press(0, '3');
    EXPECT_EQ(state()->seq[0], 2); // the ninth digit overwrites the first entry
    press(0, 'W');
    EXPECT_EQ(state()->pic, 0);
    press(0, 'Q');
    EXPECT_EQ(state()->pic, 2);
    // Sequence entries and picture numbers beyond the list name its pictures modulo the count.
    parse(0, "seq,9,200");
    EXPECT_EQ(state()->seq[7], 200);
    parse(0, "pic_seq,1");
    state()->pic = 1000;
    for (int n = 0; n < 20; ++n) harness_render(&h, 0);
    parse(0, "pic_seq,0");
    parse(0, "pic_rand,0.6");
    EXPECT_EQ(state()->pic_rand, 1);
    for (int n = 0; n < 20; ++n) harness_render(&h, 0);
}

TEST_F(Noise, TheTickKeepsEachPositionInsideItsSpan) {
    write_list();
    ASSERT_TRUE(open("noise", W, H));
    harness_attach(&h, 0);
    const double span = double(W) * (H - 8);
    EXPECT_EQ(state()->attrs[0].add, H - 10);
    EXPECT_EQ(state()->attrs[0].addw, W);
    harness_tick(&h, 0, 10); // 110 x 160 x 10 / 19 = 9263 pixels
    EXPECT_DOUBLE_EQ(state()->attrs[0].pos, 9263);
    for (const int32_t add : {1000000, -1000000, -7}) {
        state()->attrs[1].add = add;
        for (int n = 0; n < 5; ++n) harness_tick(&h, 0, 255);
        EXPECT_GE(state()->attrs[1].pos, 0) << add;
        EXPECT_LT(state()->attrs[1].pos, span) << add;
    }
}

// Past 127 a crossfade's second row would lie before the table: the old output then weighs nothing.
TEST_F(Noise, ABlurAbove127ReadsTheFirstTableRow) {
    write_list();
    ASSERT_TRUE(open("noise", W, H));
    harness_attach(&h, 0);
    parse(0, "attr_blur,200");
    std::fill_n(CHANNEL_SCRATCH[0], W * H, 0x00FFFFFFu);
    harness_render(&h, 0);
    const uint8_t* t = ColtabTable;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{37, 5}, std::pair{W - 1, 100}}) {
        // The stream starts 4 rows in: frame pixel (x, y) reads picture pixel (x, y + 4), x + y + 4.
        const uint32_t v = uint32_t(x + y + 4);
        EXPECT_EQ(pixel(0, x, y), uint32_t(t[200 * 256 + (v >> 8)]) << 8 | t[200 * 256 + (v & 0xFF)])
            << x << " " << y;
    }
}

TEST_F(Noise, LinesAreSavedInOrderAndReadBack) {
    write_list();
    ASSERT_TRUE(open("noise", W, H));
    harness_attach(&h, 0);
    for (const char* line :
         {"pic,noise\\grey.tga", "attr_pos,12.5", "attr_add,7", "attr_addw,-3", "attr_hadd,160",
          "attr_hadd_rand,1", "attr_blur,99", "attr_blur_type,1", "seq,2,1", "pic_seq,1"})
        parse(0, line);
    EXPECT_EQ(state()->pic, 1);
    const std::vector<std::string> saved = harness_save(&h, 0);
    const std::vector<std::string> want = {"pic,noise\\grey.tga",
                                           "pic_rand,0",
                                           "pic_seq,1",
                                           "seq,0,0",
                                           "seq,1,0",
                                           "seq,2,1",
                                           "seq,3,0",
                                           "seq,4,0",
                                           "seq,5,0",
                                           "seq,6,0",
                                           "seq,7,0",
                                           "attr_pos,12.500000",
                                           "attr_add,7",
                                           "attr_addw,-3",
                                           "attr_hadd,160",
                                           "attr_hadd_rand,1",
                                           "attr_blur,99",
                                           "attr_blur_type,1"};
    EXPECT_EQ(saved, want);
    harness_attach(&h, 1);
    for (const std::string& line : saved) parse(1, line);
    EXPECT_EQ(harness_save(&h, 1), want);
    parse(1, "pic,7"); // not registered and beyond the list: no change
    EXPECT_EQ(st<NoiseState>(1)->pic, 1);
    parse(1, "pic,2");
    EXPECT_EQ(st<NoiseState>(1)->pic, 2);
}

} // namespace
} // namespace tv::test
