// picliner: where the lines run (sweep, spacing, mirroring), the source offsets, the list and the
// collected pictures, keys and the parameter lines.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/show_time.h"
#include "modules/module_harness.h"
#include "modules/picture/picliner/picliner.h"
#include "modules/picture/picture_fixture.h"

namespace tv::test {
namespace {

using picliner::table;

constexpr int32_t W = 160, H = 120;

class PiclinerTest : public ::testing::Test {
  protected:
    TempFolder folder;
    PictureStore pictures;
    ModuleHarness h;

    void TearDown() override { harness_close(&h); }
    void open(const std::string& list, const std::vector<std::pair<std::string, std::string>>& files,
              std::vector<std::string> config = {}) {
        write_file("dat/picliner/list.txt", list);
        for (const auto& f : files) write_file("dat/picliner/" + f.first, f.second);
        config.insert(config.begin(), "source_picliner");
        ASSERT_TRUE(harness_open(&h, "picliner", W, H, config));
        harness_attach(&h, 0);
    }
    // Lines of full opacity, without wobble, one render over a black frame.
    void plain_lines() {
        for (const char* l : {"keep_bg,0", "v4,0", "v10,255", "v12,0", "v2,1000", "v6,0"}) parse(l);
    }
    void render_on_black(int t) {
        uint32_t* f = harness_frame(&h, 0);
        for (int i = 0; i < W * H; ++i) f[i] = 0;
        harness_set_time(t);
        harness_render(&h, 0);
    }
    uint32_t pixel(int x, int y) { return harness_frame(&h, 0)[y * W + x] & 0xFFFFFF; }
    void parse(const std::string& line, int row = 0) { harness_parse(&h, row, line.c_str()); }
    PiclinerState* st() { return static_cast<PiclinerState*>(harness_row_state(&h, 0)); }
};

// v2 = 1000: the base position crosses the frame once a second; the lines stand v7 apart; dirh
// counts the positions from the right edge.
TEST_F(PiclinerTest, ColumnsStandAtTheSweepPositionSpacedAndMirrored) {
    open("white.tga\n", {{"white.tga", tga_solid(W, H, 0xFFFFFF)}});
    plain_lines();
    const struct {
        int lines, spacing, dirh, t;
        std::set<int> columns;
    } cases[] = {
        {3, 0, 0, 250, {40}},
        {3, 10, 0, 250, {40, 50, 60}},
        {4, 50, 0, 250, {40, 90, 140, 30}},
        {4, 50, 1, 250, {119, 69, 19, 129}},
        {2, 7, 0, 1500, {80, 87}},
        {1, 0, 1, 0, {159}},
    };
    for (const auto& c : cases) {
        parse("v1," + std::to_string(c.lines));
        parse("v7," + std::to_string(c.spacing));
        parse("dirh," + std::to_string(c.dirh));
        render_on_black(c.t);
        std::set<int> lit;
        for (int x = 0; x < W; ++x)
            if (pixel(x, 60) == 0xFFFFFFu)
                lit.insert(x);
            else
                EXPECT_EQ(pixel(x, 60), 0u) << x;
        EXPECT_EQ(lit, c.columns) << c.lines << " lines " << c.spacing << " apart, dirh " << c.dirh;
        EXPECT_EQ(pixel(*c.columns.begin(), 0), 0xFFFFFFu);
        EXPECT_EQ(pixel(*c.columns.begin(), H - 1), 0xFFFFFFu);
    }
}

// The row lines are bands of 11 rows at the sweep position over the frame's height, mirrored by dirv.
TEST_F(PiclinerTest, RowBandsSweepDownAndMirror) {
    open("white.tga\n", {{"white.tga", tga_solid(W, H, 0xFFFFFF)}});
    plain_lines();
    parse("hor,0");
    parse("ver,1");
    parse("v1,1");
    for (int dirv : {0, 1}) {
        parse("dirv," + std::to_string(dirv));
        render_on_black(250);
        const int top = dirv ? H - 30 - 1 : 30;
        for (int y = 0; y < H; ++y)
            EXPECT_EQ(pixel(5, y), y >= top && y < top + 11 ? 0xFFFFFFu : 0u)
                << "dirv " << dirv << " row " << y;
    }
}

// A picture exactly as wide as the frame is offset vertically, any other horizontally, by the wave
// times v9/1024 of the picture's excess size.
TEST_F(PiclinerTest, AFrameWidePictureTakesItsOffsetVertically) {
    open("tall.tga\nwide.tga\n",
         {{"tall.tga", tga_file(W, 200, 24, 1)}, {"wide.tga", tga_file(240, H, 24, 2)}});
    plain_lines();
    for (const char* l : {"v1,1", "v9,512", "v8,1000"}) parse(l);
    // At t = 250 the wave is at its top: the offset is twice v9/1024 of the excess, column 40.
    const struct {
        const char* photo;
        int mark, sx, sy;
    } cases[] = {{"photo,picliner\\tall.tga", 1, 40, 80}, {"photo,picliner\\wide.tga", 2, 120, 0}};
    for (const auto& c : cases) {
        parse(c.photo);
        render_on_black(250);
        for (int y : {0, 60, H - 1})
            EXPECT_EQ(pixel(40, y), test_pixel(c.sx, c.sy + y, c.mark) & 0xFFFFFF) << c.photo;
    }
}

// The list's own pictures (grey ones made opaque 32-bit) come first, then the other modules' 32-bit
// pictures, none twice; W and Q step through all of them.
TEST_F(PiclinerTest, TheListAndTheCollectedPicturesAreSteppedThrough) {
    Picture* other = pictures.add("elsewhere\\p.tga", 4, 4, [](int, int) { return 0xFF000001u; });
    testing::internal::CaptureStderr();
    open("# pictures\n\none.tga\n;two\ngrey.tga\nmissing.tga\n",
         {{"one.tga", tga_solid(4, 4, 1)}, {"grey.tga", tga_file(8, 8, 8, 0)}});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("picliner error load picliner\\missing.tga"), std::string::npos) << err;
    ASSERT_EQ(table.count, 3);
    EXPECT_EQ(table.pics[1]->kind, PIC_32);
    EXPECT_EQ(table.pics[1]->pixels32()[5], 0xFF050505u);
    EXPECT_EQ(table.pics[2], other);
    for (int want : {1, 2, 0, 1}) {
        harness_input(&h, 0, key_event('W'));
        EXPECT_EQ(st()->photo, want);
    }
    harness_input(&h, 0, key_event('Q'));
    harness_input(&h, 0, key_event('Q'));
    EXPECT_EQ(st()->photo, 2);
    parse("photo,elsewhere\\p.tga");
    EXPECT_EQ(st()->photo, 2);
    parse("photo,picliner\\grey.tga");
    EXPECT_EQ(st()->photo, 1);
    parse("photo,7");
    EXPECT_EQ(st()->photo, 1);
}

TEST_F(PiclinerTest, TheConfiguredListIsReadAndAMissingOneIsLogged) {
    write_file("dat/picliner/other.txt", "one.tga\n");
    testing::internal::CaptureStderr();
    open("", {{"one.tga", tga_solid(4, 4, 1)}}, {"picliner_list=other.txt"});
    EXPECT_EQ(table.count, 1);
    harness_close(&h);
    open("", {}, {"picliner_list=none.txt"});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("picliner error access picliner\\none.txt"), std::string::npos) << err;
    EXPECT_EQ(table.count, 0);
    // No pictures: the frame is cleared and the keys step nothing.
    uint32_t* f = harness_frame(&h, 0);
    for (int i = 0; i < W * H; ++i) f[i] = 0x123456;
    harness_render(&h, 0);
    EXPECT_EQ(pixel(9, 9), 0u);
    harness_input(&h, 0, key_event('W'));
    EXPECT_EQ(st()->photo, 0);
}

// The periods that parsing may set to 0 are read as 1; the render then runs on (the sanitizers
// watch for a division by zero).
TEST_F(PiclinerTest, PeriodsParsedAsZeroAreReadAsOne) {
    open("white.tga\n", {{"white.tga", tga_solid(W, H, 0xFFFFFF)}});
    for (const char* l : {"v2,0", "v3,0", "v8,0", "v9_s,0", "v11,0", "v9_a,9", "ver,1", "keep_bg,0"})
        parse(l);
    render_on_black(1234);
    // Every line at the sweep's start plus half the wobble's swing (v4 = 200).
    EXPECT_EQ(pixel(100, 60), 0xFFFFFFu);
    EXPECT_EQ(pixel(99, 60), 0u);
}

TEST_F(PiclinerTest, SavedLinesParseBackToTheSameLines) {
    open("one.tga\n", {{"one.tga", tga_solid(4, 4, 1)}});
    for (const char* l : {"v1,20",  "v2,2000", "v3,300", "v4,-5",       "v5,40",  "v6,7",    "v7,9",
                          "v8,100", "v9,900",  "v9_m,3", "v9_s,200000", "v9_a,6", "v10,128", "v11,500",
                          "v12,64", "v13,2",   "hor,0",  "ver,300",     "dirh,1", "dirv,1",  "keep_bg,5"})
        parse(l);
    const std::vector<std::string> saved = harness_save(&h, 0);
    const std::vector<std::string> want = {"v1,20",
                                           "v2,2000",
                                           "v3,300",
                                           "v4,0",
                                           "v5,40",
                                           "v6,7",
                                           "v7,9",
                                           "v8,100",
                                           "v9,900",
                                           "v9_m,3",
                                           "v9_s,100000",
                                           "v9_a,6",
                                           "v10,128",
                                           "v11,500",
                                           "v12,64",
                                           "v13,2",
                                           "photo,picliner\\one.tga",
                                           "hor,0",
                                           "ver,44",
                                           "dirh,1",
                                           "dirv,1",
                                           "keep_bg,1"};
    EXPECT_EQ(saved, want);
    expect_lines_read_back(&h, saved);
}

} // namespace
} // namespace tv::test
