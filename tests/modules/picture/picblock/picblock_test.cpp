// picblock: the slots and the faded alpha, the blocks' sizes, sources and places with a seeded
// generator, the alpha bytes (ramp and round mask), the kept background, the border rectangles,
// the parameter lines, and two rows at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/random.h"
#include "gui/panel.h"
#include "gui/widgets.h"
#include "modules/generative/colors/colors.h"
#include "modules/module_harness.h"
#include "modules/picture/picblock/picblock.h"
#include "modules/picture/picture_fixture.h"

namespace tv::test {
namespace {

constexpr int32_t W = 160, H = 120;

// A photo's pixel (x, y): blue x, green y, red both high bits.
uint32_t photo_pixel(int x, int y) {
    return 0xFF000000u | uint32_t((x >> 8) | (y >> 8) << 4) << 16 | uint32_t(y & 255) << 8 |
           uint32_t(x & 255);
}

// What the bilinear scaler makes of a source pixel at a block corner: each byte x 255 / 256.
uint32_t corner_of(uint32_t p) {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) out |= (((p >> (8 * i)) & 255) * 255 >> 8) << (8 * i);
    return out;
}

class PicblockTest : public ::testing::Test {
  protected:
    TempFolder folder;
    PictureStore pictures;
    ModuleHarness h;
    Picture* photo = nullptr;

    void TearDown() override { harness_close(&h); }
    void open(int pw = 2000, int ph = 1500, bool with_photo = true) {
        if (with_photo) photo = pictures.add("photos\\big.tga", pw, ph, photo_pixel);
        ASSERT_TRUE(harness_open(&h, "picblock", W, H, {"source_picblock"}));
        harness_attach(&h, 0);
    }
    PicblockState* st(int row = 0) { return static_cast<PicblockState*>(harness_row_state(&h, row)); }
    uint32_t* frame(int row = 0) { return harness_frame(&h, row); }
    void parse(const std::string& line, int row = 0) { harness_parse(&h, row, line.c_str()); }
    void fill(uint32_t v, int row = 0) { std::fill(frame(row), frame(row) + W * H, v); }
    void render_at(int t, int row = 0) {
        harness_set_time(t);
        harness_render(&h, row);
    }
};

// fade_pic: over the first half of each period the alpha rises from 0 to its full value, over the
// second it falls back.
TEST_F(PicblockTest, TheFadedAlphaRisesAndFallsOverEachPeriod) {
    open();
    for (const char* l : {"fade_pic,1", "v9,1000", "v10,200", "v12,0"}) parse(l);
    const struct {
        int phase, alpha;
    } cases[] = {{0, 0}, {250, 100}, {499, 199}, {500, 200}, {750, 100}, {999, 1}};
    for (int period : {3, 4})
        for (const auto& c : cases) {
            render_at(period * 1000 + c.phase);
            EXPECT_EQ(st()->alpha, c.alpha) << c.phase;
            EXPECT_EQ(st()->last_slot, period);
        }
}

// Without fade_pic a block is drawn once a period: in between, the frame is left alone, or shows the
// kept background.
TEST_F(PicblockTest, ABlockIsDrawnOncePerPeriod) {
    open();
    for (const char* l : {"v9,1000", "keep_bg,0"}) parse(l);
    render_at(1000);
    const int32_t slot = st()->last_slot;
    fill(0x123456);
    render_at(1999);
    EXPECT_EQ(st()->last_slot, slot);
    for (int i = 0; i < W * H; i += 37) ASSERT_EQ(frame()[i], 0x123456u) << i;
    render_at(2000);
    EXPECT_EQ(st()->last_slot, slot + 1);
    // With the background kept, the frame between two blocks is what the last one left.
    parse("keep_bg,1");
    render_at(3000);
    const std::vector<uint32_t> shown(frame(), frame() + W * H);
    fill(0x654321);
    render_at(3500);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), frame()));
}

// The block's size comes from the seeded generator and is cut to 800; the source rectangle is cut
// to the photo's width - 1 and height - 1 (and is at least 2 x 2) and lies inside it; the block is placed
// where its source lies in the photo, less a quarter of its size (a half in round mode).
TEST_F(PicblockTest, BlocksAndSourcesStayWithinTheirLimits) {
    open();
    parse("keep_bg,0");
    const struct {
        int v1, v2, v3, v4, v5, v6;
    } cases[] = {
        {20, 60, 20, 60, 160, 120}, {700, 790, 300, 300, 0, 0}, {5, 5, 3, 3, 5000, 9000}, {1, 1, 1, 1, 0, 0}};
    int slot = 10;
    for (const auto& c : cases)
        for (uint32_t seed : {1u, 77u, 4242u}) {
            for (const auto& [key, v] : {std::pair{"v1", c.v1},
                                         {"v2", c.v2},
                                         {"v3", c.v3},
                                         {"v4", c.v4},
                                         {"v5", c.v5},
                                         {"v6", c.v6}})
                parse(std::string(key) + "," + std::to_string(v));
            rand_seed(seed);
            const int w = std::min(rand_next() % c.v3 + c.v1, 800),
                      hh = std::min(rand_next() % c.v4 + c.v2, 800);
            const int sw = std::clamp(w + c.v5, 2, 1999), sh = std::clamp(hh + c.v6, 2, 1499);
            const int sx = rand_next() % (2000 - sw), sy = rand_next() % (1500 - sh);
            rand_seed(seed);
            render_at(slot++ * 1); // v9 = 1: a new block every millisecond
            const PicblockState* s = st();
            EXPECT_EQ(s->block.width, w) << seed;
            EXPECT_EQ(s->block.height, hh) << seed;
            EXPECT_EQ(s->src_w, sw) << seed;
            EXPECT_EQ(s->src_h, sh) << seed;
            EXPECT_EQ(s->src_x, sx) << seed;
            EXPECT_EQ(s->src_y, sy) << seed;
            EXPECT_EQ(picblock::blocks[0].pixels32()[0] & 0xFFFFFF, corner_of(photo_pixel(sx, sy))) << seed;
            // Its place: the frame pixel under the block's corner, where that lies inside the frame.
            const int x = sx * W / (2000 - sw) - w / 4, y = sy * H / (1500 - sh) - hh / 4;
            if (x >= 0 && y >= 0 && x < W && y < H) {
                EXPECT_EQ(frame()[y * W + x] & 0xFFFFFF, corner_of(photo_pixel(sx, sy))) << seed;
            }
        }
}

// Round mode: 320 x 320 blocks whose source moves on sine waves, centred on the mapped point; the
// round mask shapes the alpha together with the flat or ramped alpha (the smaller of the two).
TEST_F(PicblockTest, RoundBlocksKeepTheirMaskUnderTheRamp) {
    std::string mask = tga_header(320, 320, 8);
    for (int y = 319; y >= 0; --y)
        for (int x = 0; x < 320; ++x) mask += char(std::min(x, 255)); // the mask's value is its column
    write_file("dat/picblock/round2.tga", mask);
    open();
    for (const char* l : {"round,1", "keep_bg,0", "v1,100", "v2,50"}) parse(l);
    render_at(250);
    const PicblockState* s = st();
    EXPECT_EQ(s->block.width, 320);
    EXPECT_EQ(s->block.height, 320);
    EXPECT_EQ(s->src_w, 320 + 160);
    const int d = 2000 - s->src_w;
    EXPECT_EQ(s->src_x, int(d / 2 + std::sin(2 * M_PI * 250 / 1000.0) * d / 2));
    const uint32_t* px = picblock::blocks[0].pixels32();
    auto alpha = [&](int x, int y) { return int(px[y * 320 + x] >> 24); };
    for (int x : {0, 17, 200, 300, 319}) EXPECT_EQ(alpha(x, 100), std::min(x, 255)) << x;
    parse("shad,1");
    render_at(251);
    for (int x : {0, 17, 100, 159, 160, 200, 300, 319}) {
        const int i = x < 160 ? x : 319 - x, ramp = 255 * i / 160;
        EXPECT_EQ(alpha(x, 100), std::min(std::min(x, 255), ramp)) << x;
    }
    // Centred on the mapped point: at t = 750 the source's corner is (0, 530), the block's at
    // (-160, -100), so that its column 300 and row 200 land on the frame's (140, 100).
    parse("shad,0");
    std::fill(frame(), frame() + W * H, 0u);
    render_at(750);
    EXPECT_EQ(s->src_x, 0);
    EXPECT_EQ(s->src_y, 530);
    EXPECT_EQ(frame()[100 * W + 140] & 0xFFFFFF, px[200 * 320 + 300] & 0xFFFFFF);
    EXPECT_EQ(alpha(300, 200), 255);
}

TEST_F(PicblockTest, AMaskOfAnotherSizeIsNotUsed) {
    const std::string small = tga_header(10, 10, 8) + std::string(100, '\0');
    write_file("dat/picblock/round2.tga", small);
    open();
    for (const char* l : {"round,1", "keep_bg,0"}) parse(l);
    render_at(100);
    EXPECT_EQ(picblock::blocks[0].pixels32()[160 * 320 + 160] >> 24, 255u);
}

// The ramp of a block's width: 0 at both edges, rising to the middle; an odd width leaves its last
// entry at 0. Across the height with shad_dir.
TEST_F(PicblockTest, TheShadRampSoftensTwoEdges) {
    open();
    for (const char* l : {"shad,1", "keep_bg,0", "v1,21", "v3,1", "v2,10", "v4,1"}) parse(l);
    render_at(5);
    const uint32_t* px = picblock::blocks[0].pixels32();
    ASSERT_EQ(st()->block.width, 21);
    const int want[] = {0,   25,  51,  76,  102, 127, 153, 178, 204, 229, 229,
                        204, 178, 153, 127, 102, 76,  51,  25,  0,   0};
    for (int x = 0; x < 21; ++x) EXPECT_EQ(int(px[3 * 21 + x] >> 24), want[x]) << x;
    parse("shad_dir,1");
    render_at(6);
    for (int y = 0; y < 10; ++y) EXPECT_EQ(int(px[y * 21 + 7] >> 24), 255 * (y < 5 ? y : 9 - y) / 5) << y;
}

// With no photo, or an index past the photos, every render clears the frame.
TEST_F(PicblockTest, WithoutAPhotoTheFrameIsCleared) {
    open(0, 0, false);
    fill(0x123456);
    render_at(10);
    EXPECT_EQ(frame()[50], 0u);
    harness_close(&h);
    open();
    parse("photo,3");
    EXPECT_EQ(st()->photo, 0); // not a valid index: unchanged
    st()->photo = 5;
    fill(0x123456);
    render_at(20);
    EXPECT_EQ(frame()[50], 0u);
}

// After the posteffects the newest block is framed by rectangles in the border colour; without the
// overlay nothing is drawn there.
TEST_F(PicblockTest, BorderRectanglesFrameTheNewestBlock) {
    pictures.add("photos\\white.tga", 400, 300, [](int, int) { return 0xFFFFFFFFu; });
    ASSERT_TRUE(harness_open(&h, "picblock", W, H, {"source_picblock"}));
    harness_attach(&h, 0);
    for (const char* l :
         {"keep_bg,0", "v1,20", "v3,1", "v2,20", "v4,1", "v5,10", "v6,10", "col_r,255", "col_g,0", "col_b,0"})
        parse(l);
    // The frame holds black and the block's near-white; the rectangles add pure red.
    for (int overlay : {0, 1}) {
        parse("overlay," + std::to_string(overlay));
        fill(0);
        render_at(1111); // the rectangles' alpha at the top of its wave
        int red = 0;
        for (int i = 0; i < W * H; ++i)
            if (((frame()[i] >> 16) & 255) > 0 && (frame()[i] & 0xFFFF) == 0) ++red;
        if (overlay)
            EXPECT_GT(red, 20);
        else
            EXPECT_EQ(red, 0);
    }
}

// The frame shows the row's block (w x h pixels in its block picture) with its top-left corner at
// (x0, y0), copied whole at level 255, over black.
void expect_block_at(const uint32_t* f, int w, int h, int x0, int y0) {
    const Picture& b = picblock::blocks[0];
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool in = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
            ASSERT_EQ(f[y * W + x] & 0xFFFFFF, in ? b.pixels32()[(y - y0) * w + x - x0] & 0xFFFFFF : 0u)
                << x << "," << y << " block at " << x0 << "," << y0;
        }
}

// The values parsing may set to 0 are read as 1 where they divide: v3 and v4 add nothing to the
// block's size, v9 gives a new block every millisecond, v11 an alpha wave standing at sin 0 (so
// v12 / 2 + v10, here 255); with fade_pic a period of one millisecond never lets the block show;
// round mode's v1 and v2 give source waves of 10 ms.
TEST_F(PicblockTest, ZeroDivisorsFromParsingAreReadAsOne) {
    open();
    for (const char* l : {"v3,0", "v4,0", "v9,0", "v11,0", "v1,30", "v2,20", "keep_bg,0", "clear_bg,1"})
        parse(l);
    for (int t : {500, 501, 777}) {
        // Two draws for the size (each mod 1), then the source's corner in the 1810 x 1360 places.
        rand_seed(uint32_t(t));
        rand_next(), rand_next();
        const int sx = rand_next() % (2000 - 190), sy = rand_next() % (1500 - 140);
        rand_seed(uint32_t(t));
        render_at(t);
        EXPECT_EQ(st()->last_slot, t);
        EXPECT_EQ(st()->alpha, 255);
        ASSERT_EQ(st()->block.width, 30);
        ASSERT_EQ(st()->block.height, 20);
        EXPECT_EQ(st()->src_x, sx);
        EXPECT_EQ(st()->src_y, sy);
        expect_block_at(frame(), 30, 20, sx * W / 1810 - 30 / 4, sy * H / 1360 - 20 / 4);
    }
    parse("fade_pic,1");
    render_at(600);
    EXPECT_EQ(st()->last_slot, 600);
    EXPECT_EQ(st()->alpha, 0);
    for (int i = 0; i < W * H; ++i) ASSERT_EQ(frame()[i] & 0xFFFFFF, 0u) << i;
    // Round: 320 x 320 from a 480 x 440 source whose corner swings on 10 ms waves, centred.
    for (const char* l : {"fade_pic,0", "round,1", "v1,0", "v2,0"}) parse(l);
    render_at(803);
    const double s = std::sin(2 * M_PI * 3 / 10);
    const int sx = int(760 + s * 760), sy = int(530 + s * 530);
    ASSERT_EQ(st()->block.width, 320);
    EXPECT_EQ(st()->src_x, sx);
    EXPECT_EQ(st()->src_y, sy);
    expect_block_at(frame(), 320, 320, sx * W / 1520 - 160, sy * H / 1060 - 160);
}

TEST_F(PicblockTest, SavedLinesParseBackToTheSameLines) {
    open();
    for (const char* l : {"v1,5",       "v2,200000", "v3,-4",      "v4,7",    "v5,8",       "v6,9",
                          "v7,10",      "v8,11",     "v9,12",      "v10,13",  "v11,14",     "v12,15",
                          "overlay,1",  "keep_bg,0", "clear_bg,9", "shad,1",  "shad_dir,1", "round,1",
                          "fade_pic,1", "col_r,300", "col_g,-1",   "col_b,77"})
        parse(l);
    const std::vector<std::string> saved = harness_save(&h, 0);
    const std::vector<std::string> want = {"v1,5",
                                           "v2,100000",
                                           "v3,0",
                                           "v4,7",
                                           "v5,8",
                                           "v6,9",
                                           "v7,10",
                                           "v8,11",
                                           "v9,12",
                                           "v10,13",
                                           "v11,14",
                                           "v12,15",
                                           "photo,photos\\big.tga",
                                           "overlay,1",
                                           "keep_bg,0",
                                           "clear_bg,1",
                                           "shad,1",
                                           "shad_dir,1",
                                           "round,1",
                                           "fade_pic,1",
                                           "col_r,255",
                                           "col_g,0",
                                           "col_b,77"};
    EXPECT_EQ(saved, want);
    expect_lines_read_back(&h, saved);
}

// Two rows render at once on two threads, each building its blocks in its own picture and keeping
// its own background (ThreadSanitizer in CI).
TEST_F(PicblockTest, TwoRowsBuildTheirBlocksAtOnce) {
    open();
    harness_attach(&h, 1);
    for (const char* l : {"round,1", "v9,1"}) parse(l, 0);
    for (const char* l : {"v1,30", "v3,5", "v2,20", "v4,5", "v9,1", "shad,1"}) parse(l, 1);
    for (int t = 1; t <= 12; ++t) {
        harness_set_time(t * 7);
        harness_render_rows(&h, 0x3, 3);
        ASSERT_EQ(st(0)->block.width, 320);
        ASSERT_LE(st(1)->block.width, 34);
    }
    EXPECT_NE(frame(0)[60 * W + 80], 0u);
}

// The panel's "col" button takes the red, green and blue of the palette's first entry (stored blue
// first), and its steps wrap over the photos; both edit the state the panel was built over.
TEST_F(PicblockTest, ThePanelTakesThePaletteColourAndStepsThePhotos) {
    photo = pictures.add("photos\\small.tga", 400, 300, photo_pixel);
    open();
    const PaletteEntry kept = TOOL_PALETTE[0];
    TOOL_PALETTE[0] = PaletteEntry{10, 20, 300, 0};
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_BUILD_PANEL, &call);
    ASSERT_NE(call.panel, nullptr);
    auto* edited = static_cast<PicblockState*>(call.state);
    const int32_t count = picblock::photos.count;
    ASSERT_GE(count, 2);
    for (const WidgetNode* n = call.panel->first; n; n = n->next) {
        if (n->kind == WK_BUTTON) static_cast<ButtonWidget*>(n->record)->on_click();
        if (n->kind != WK_TEXT_ROW) continue;
        auto* steps = static_cast<TextRowWidget*>(n->record);
        edited->photo = 0;
        steps->on_click(0);
        EXPECT_EQ(edited->photo, count - 1);
        steps->on_click(1);
        EXPECT_EQ(edited->photo, 0);
    }
    EXPECT_EQ(edited->col_r, 255);
    EXPECT_EQ(edited->col_g, 20);
    EXPECT_EQ(edited->col_b, 10);
    TOOL_PALETTE[0] = kept;
    panel_release(call.panel);
}

} // namespace
} // namespace tv::test
