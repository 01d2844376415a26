// picslicer: strip widths and the skip pattern, wrapping over small photos, the strips' level,
// shade mode's edge lines, the tint and the kept background, the luminance mesh, keys and the
// parameter lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/frames.h"
#include "gfx/blend.h"
#include "modules/module_harness.h"
#include "modules/picture/picslicer/picslicer.h"
#include "modules/picture/picture_fixture.h"

namespace tv::test {
namespace {

constexpr int32_t W = 160, H = 120;
constexpr uint32_t SENTINEL = 0x5A3C1Eu;

uint32_t blend_pixel(int32_t half_level, uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i)
        out |= uint32_t(gfx_blend(ColtabTable, half_level, uint8_t(s >> (8 * i)), uint8_t(d >> (8 * i))))
               << (8 * i);
    return out;
}

class PicslicerTest : public ::testing::Test {
  protected:
    TempFolder folder;
    PictureStore pictures;
    ModuleHarness h;

    void TearDown() override { harness_close(&h); }
    // Opens with a labelled photo of the size (none for 0).
    void open(int pw = W, int ph = H) {
        if (pw > 0) pictures.add("photos\\one.tga", pw, ph, [](int x, int y) { return test_pixel(x, y, 9); });
        ASSERT_TRUE(harness_open(&h, "picslicer", W, H, {"source_picslicer"}));
        harness_attach(&h, 0);
    }
    PicslicerState* st(int row = 0) { return static_cast<PicslicerState*>(harness_row_state(&h, row)); }
    uint32_t pixel(int x, int y, int row = 0) { return harness_frame(&h, row)[y * W + x] & 0xFFFFFF; }
    void parse(const std::string& line, int row = 0) { harness_parse(&h, row, line.c_str()); }
    void parse_all(std::initializer_list<const char*> lines, int row = 0) {
        for (const char* l : lines) parse(l, row);
    }
    void render_over(uint32_t fill, int row = 0) {
        std::fill(harness_frame(&h, row), harness_frame(&h, row) + W * H, fill);
        harness_render(&h, row);
    }
};

// dir_v with v3 = 0: strips of exactly v1 pixels, of which every skip-th (counted from skip_add) is
// drawn; the gaps keep what the frame held. A photo as high as the frame gives source row 0.
TEST_F(PicslicerTest, StripsAreExactlyTheirWidthAndSkipsLeaveTheGaps) {
    open();
    parse("v3,0");
    const struct {
        int v1, skip, skip_add;
    } cases[] = {{10, 0, 0}, {10, 2, 0}, {10, 2, 1}, {7, 3, 2}, {16, 1, 5}, {33, 4, 3}};
    for (const auto& c : cases) {
        parse("v1," + std::to_string(c.v1));
        parse("skip," + std::to_string(c.skip));
        parse("skip_add," + std::to_string(c.skip_add));
        render_over(SENTINEL);
        for (int x = 0; x < W; ++x) {
            const int n = x / c.v1;
            const bool drawn = c.skip == 0 || (c.skip_add + n) % c.skip == 0;
            for (int y : {0, 61, H - 1})
                ASSERT_EQ(pixel(x, y), drawn ? test_pixel(x, y, 9) & 0xFFFFFF : SENTINEL)
                    << c.v1 << " " << c.skip << " " << c.skip_add << " at " << x << "," << y;
        }
    }
}

// A photo narrower than the frame: each strip starts at its position wrapped into the photo.
TEST_F(PicslicerTest, SourcePositionsWrapAroundANarrowPhoto) {
    open(50, H);
    parse_all({"v3,0", "v1,10"});
    render_over(SENTINEL);
    for (int x = 0; x < W; ++x) ASSERT_EQ(pixel(x, 30), test_pixel(x % 50, 30, 9) & 0xFFFFFF) << x;
}

// photo_alfa 255 copies the strips; 254 blends them by their level.
TEST_F(PicslicerTest, FullLevelCopiesAndLowerLevelsBlend) {
    open();
    parse_all({"v3,0", "v1,10"});
    for (int level : {255, 254, 100}) {
        parse("photo_alfa," + std::to_string(level));
        render_over(SENTINEL);
        const int32_t half = level == 255 ? 127 : (255 * level) >> 9;
        for (int x : {0, 55, W - 1})
            EXPECT_EQ(pixel(x, 40), blend_pixel(half, test_pixel(x, 40, 9), SENTINEL)) << level << " " << x;
    }
    EXPECT_EQ(blend_pixel(127, 0x123456, SENTINEL), 0x123456u);
}

// Shade mode, vertical: the strips themselves stay out; on each side v9 one-pixel columns fade from
// photo_alfa downward, blended one after another as the strips come.
TEST_F(PicslicerTest, ShadeDrawsOnlyTheFadingEdgeColumnsOfVerticalStrips) {
    open();
    parse_all({"v3,0", "v1,10", "v9,3", "shade,1"});
    render_over(SENTINEL);
    std::vector<uint32_t> model(W, SENTINEL);
    auto edge = [&](int x, int i) {
        const int32_t level = 255 - i * 255 / 3;
        model[x] = blend_pixel(level == 255 ? 127 : (255 * level) >> 9, test_pixel(x, 50, 9), model[x]);
    };
    for (int x = 0; x < W; x += 10)
        for (int i = 0; i < 3; ++i) {
            if (x - i >= 0) edge(x - i, i);
            if (x + 10 + i < W) edge(x + 10 + i, i);
        }
    for (int x = 0; x < W; ++x) EXPECT_EQ(pixel(x, 50), model[x]) << x;
    EXPECT_EQ(pixel(5, 50), SENTINEL);
}

// Shade mode, horizontal: the strips are drawn, and each one's edge rows blend over their
// neighbours; a photo as wide as the frame gives source column 0.
TEST_F(PicslicerTest, ShadeDrawsHorizontalStripsAndTheirEdgeRows) {
    open();
    parse_all({"dir_v,0", "dir_h,1", "v3,0", "v1,10", "v9,2", "shade,1"});
    render_over(SENTINEL);
    for (int y = 0; y < H; ++y) {
        const uint32_t p = test_pixel(33, y, 9) & 0xFFFFFF;
        // The row above each strip (after the first) took its blend at level 128 over itself.
        const uint32_t want = y % 10 == 9 && y < H - 1 ? blend_pixel((255 * 128) >> 9, p, p) : p;
        EXPECT_EQ(pixel(33, y), want) << y;
    }
}

TEST_F(PicslicerTest, TheDirectionLineAddsADirection) {
    open();
    const struct {
        const char* line;
        int dir_h, dir_v;
    } steps[] = {{"dir_v,0", 0, 0}, {"dir_h,1", 1, 0}, {"dir,0", 1, 1}, {"dir_v,0", 1, 0},
                 {"dir,7", 1, 0},   {"dir_h,0", 0, 0}, {"dir,3", 1, 0}};
    for (const auto& s : steps) {
        parse(s.line);
        EXPECT_EQ(st()->dir_h, s.dir_h) << s.line;
        EXPECT_EQ(st()->dir_v, s.dir_v) << s.line;
    }
}

// levels below 255 dim the frame; keep_bg keeps the frame in the row's scratch frame, so strips
// drawn in two renders add up.
TEST_F(PicslicerTest, TheTintDimsAndTheKeptBackgroundAddsUp) {
    open();
    parse_all({"v3,0", "v1,10", "levels,128"});
    render_over(SENTINEL);
    const uint32_t p = test_pixel(12, 7, 9);
    uint32_t dim = 0;
    for (int i = 0; i < 3; ++i) dim |= ((((p >> (8 * i)) & 255) * 128) >> 8) << (8 * i);
    EXPECT_EQ(pixel(12, 7), dim);
    parse_all({"levels,255", "keep_bg,1", "skip,2", "skip_add,0"});
    std::fill(CHANNEL_SCRATCH[0], CHANNEL_SCRATCH[0] + W * H, SENTINEL);
    render_over(0);
    EXPECT_EQ(pixel(15, 7), SENTINEL);
    parse("skip_add,1");
    render_over(0);
    for (int x = 0; x < W; ++x) ASSERT_EQ(pixel(x, 7), test_pixel(x, 7, 9) & 0xFFFFFF) << x;
}

// The mesh's points move by the brightness under them (b = (b + g + r) / 20 - 19) times their level
// / 256; each row keeps its own points; samples stay inside a frame smaller than 640 x 480.
TEST_F(PicslicerTest, TheMeshPointsMoveByTheBrightnessUnderThem) {
    open();
    harness_attach(&h, 1);
    parse_all({"level_x,128", "level_y,-256", "pos_x,3"}, 0);
    parse_all({"level2_x,512", "pos2_y,-5"}, 1);
    std::vector<uint32_t> grey(size_t(W) * (H + 1), 0x646464u), white(size_t(W) * (H + 1), 0xFFFFFFu);
    pfx_luma_grid_lines(grey.data(), st(0), 0);  // b = 300 / 20 - 19 = -4
    pfx_luma_grid_lines(white.data(), st(1), 1); // b = 19
    using picslicer::centres;
    using picslicer::corners;
    // Row 0: corner (k, j) at (3 + 10k - 2, 10j + 4); centre (k, j) at (5 + 10k - 2, 5 + 10j - 2).
    for (int j : {0, 7, 48})
        for (int k : {0, 13, 64}) {
            EXPECT_EQ(corners[0][j * MESH_CORNERS_X + k].x, 3 + 10 * k - 2) << k << "," << j;
            EXPECT_EQ(corners[0][j * MESH_CORNERS_X + k].y, 10 * j + 4) << k << "," << j;
        }
    EXPECT_EQ(centres[0][5 * MESH_CENTRES_X + 6].x, 5 + 60 - 2);
    EXPECT_EQ(centres[0][5 * MESH_CENTRES_X + 6].y, 5 + 50 - 2);
    // Row 1: the centre grid moves 512 x 19 / 256 = 38 across and 128 x 19 / 256 = 9 down.
    EXPECT_EQ(centres[1][2 * MESH_CENTRES_X + 3].x, 5 + 30 + 38);
    EXPECT_EQ(centres[1][2 * MESH_CENTRES_X + 3].y, -5 + 20 + 9);
    EXPECT_EQ(corners[0][MESH_CORNERS_X + 1].x, 3 + 10 - 2); // row 0's points are its own
}

// With the overlay on, the render lays the mesh over the strips in its colour: the pixels it
// touches turn toward red.
TEST_F(PicslicerTest, TheOverlayDrawsTheMeshInItsColour) {
    open();
    parse_all({"col_r,255", "col_g,0", "col_b,0"});
    render_over(0);
    const std::vector<uint32_t> plain(harness_frame(&h, 0), harness_frame(&h, 0) + W * H);
    parse("overlay,1");
    render_over(0);
    int redder = 0;
    for (int i = 0; i < W * H; ++i) {
        const uint32_t now = harness_frame(&h, 0)[i], was = plain[i];
        if ((now >> 16 & 255) >= (was >> 16 & 255) + 16) ++redder;
        ASSERT_LE(now & 0xFF, was & 0xFF) << i;         // a red line adds no blue
        ASSERT_LE(now >> 8 & 255, was >> 8 & 255) << i; // nor green
    }
    EXPECT_GT(redder, 1000);
}

// With no photo, or an index past the photos, the frame is cleared; the keys then step nothing.
TEST_F(PicslicerTest, WithoutAPhotoTheFrameIsClearedAndTheKeysDoNothing) {
    open(0, 0);
    render_over(SENTINEL);
    EXPECT_EQ(pixel(9, 9), 0u);
    harness_input(&h, 0, key_event('W'));
    harness_input(&h, 0, key_event('Q'));
    EXPECT_EQ(st()->photo, 0);
    harness_close(&h);
    open();
    parse("photo,5");
    render_over(SENTINEL);
    EXPECT_EQ(pixel(9, 9), 0u);
    harness_input(&h, 0, key_event('W')); // (5 + 1) mod 1
    EXPECT_EQ(st()->photo, 0);
}

// Periods of 0 from parsing are read as 1, so every wave stands at sin 0: strips of v1 + v3 / 2 pixels
// from source row 2 B (B a quarter of the photo's extra height), and horizontal strips from source
// column 0 (a photo as wide as the frame).
TEST_F(PicslicerTest, ZeroPeriodsFromParsingAreReadAsOne) {
    open(W, H + 40);
    // Vertical strips 16 + 25 = 41 wide, every other one drawn, from source row 2 x (40 >> 1) / 2 = 20.
    parse_all({"v2,0", "v5,0", "v7,0", "v3,50", "skip,2"});
    harness_set_time(1234);
    render_over(SENTINEL);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(pixel(x, y), (x / 41) % 2 == 0 ? test_pixel(x, y + 20, 9) & 0xFFFFFF : SENTINEL)
                << x << "," << y;
    // Shade with no edge lines: the vertical pass draws nothing, and the horizontal strips, 41 rows
    // each from the vertical pass's last source row (20) on, copy the photo row for row.
    parse_all({"skip,0", "dir_h,1", "shade,1", "v9,0"});
    render_over(SENTINEL);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(pixel(x, y), y < 20 ? SENTINEL : test_pixel(x, y, 9) & 0xFFFFFF) << x << "," << y;
}

TEST_F(PicslicerTest, SavedLinesParseBackToTheSameLines) {
    open();
    parse_all({"v1,3",           "v2,4",       "v3,5",        "v4,-6",     "v5,7",
               "v6,8",           "v7,9",       "v8,10",       "v9,200000", "photo,2",
               "photo_alfa,300", "dir_h,1",    "dir_v,0",     "skip,2",    "skip_add,1",
               "levels,999",     "keep_bg,1",  "shade,1",     "overlay,1", "overlay_alfa,77",
               "pos_x,-30000",   "pos_y,4",    "level_x,5",   "level_y,6", "pos2_x,7",
               "pos2_y,8",       "level2_x,9", "level2_y,10", "col_r,11",  "col_g,12",
               "col_b,300"});
    const std::vector<std::string> saved = harness_save(&h, 0);
    const std::vector<std::string> want = {"v1,3",         "v2,4",     "v3,5",           "v4,0",
                                           "v5,7",         "v6,8",     "v7,9",           "v8,10",
                                           "v9,100000",    "photo,2",  "photo_alfa,300", "dir_h,1",
                                           "dir_v,0",      "skip,2",   "skip_add,1",     "levels,255",
                                           "keep_bg,1",    "shade,1",  "overlay,1",      "overlay_alfa,77",
                                           "pos_x,-20000", "pos_y,4",  "level_x,5",      "level_y,6",
                                           "pos2_x,7",     "pos2_y,8", "level2_x,9",     "level2_y,10",
                                           "col_r,11",     "col_g,12", "col_b,255"};
    EXPECT_EQ(saved, want);
    expect_lines_read_back(&h, saved);
}

} // namespace
} // namespace tv::test
