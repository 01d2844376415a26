// rotozoom: the tiles at their own size and turned, the alpha of picture 1 over picture 2, the list
// (grey pictures made 32-bit), keys and the parameter lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "gfx/packed_scalar.h"
#include "modules/module_harness.h"
#include "modules/picture/picture_fixture.h"
#include "modules/picture/rotozoom/rotozoom.h"

namespace tv::test {
namespace {

using rotozoom::table;

// The frame is larger than either test picture (48x30 and 64x40), so the tiles have to repeat
// inside it and the modulo in the expected coordinates is exercised.
constexpr int32_t W = 160, H = 120;

// Each test gets a fresh temporary folder with five pictures and the module opened on row 0. Tests
// feed parameter lines or keys to that row, render, then compare frame pixels or the row's state.
class RotozoomTest : public ::testing::Test {
  protected:
    // Declared before the harness, so it is constructed first and destroyed last.
    TempFolder folder;
    ModuleHarness h;

    void SetUp() override {
        // The order here fixes the indices the tests count on: a 0, b 1, grey 2, solid1 3, solid2
        // 4. The list and its pictures must be on disk before harness_open.
        write_file("dat/rotozoom/list.txt", "a.tga\nb.tga\ngrey.tga\nsolid1.tga\nsolid2.tga\n");
        write_file("dat/rotozoom/a.tga", tga_file(48, 30, 24, 1));
        write_file("dat/rotozoom/b.tga", tga_file(64, 40, 32, 2));
        write_file("dat/rotozoom/grey.tga", tga_file(20, 10, 8, 0));
        write_file("dat/rotozoom/solid1.tga", tga_solid(8, 8, 0xC86432));
        write_file("dat/rotozoom/solid2.tga", tga_solid(8, 8, 0x40A0F0));
        // A failed open is fatal here: gtest then skips the test body but still runs TearDown.
        ASSERT_TRUE(harness_open(&h, "rotozoom", W, H, {"source_rotozoom"}));
        harness_attach(&h, 0);
    }
    void TearDown() override { harness_close(&h); }
    RotozoomState* st() { return static_cast<RotozoomState*>(harness_row_state(&h, 0)); }
    // Drops the top byte, so only the colour is compared; expected values need the same mask.
    uint32_t pixel(int x, int y) { return harness_frame(&h, 0)[y * W + x] & 0xFFFFFF; }
    void parse(const std::string& line, int row = 0) { harness_parse(&h, row, line.c_str()); }
};

TEST_F(RotozoomTest, GreyListPicturesBecomeThirtyTwoBit) {
    // Fatal on a mismatch, because the lines below index the table, up to entry 2 directly.
    ASSERT_EQ(table.count, 5);
    for (int i = 0; i < table.count; ++i) EXPECT_EQ(table.pics[i]->kind, PIC_32) << i;
    // The fourth pixel of the top row has grey level 3, which is repeated in the three colour
    // bytes under an opaque top byte.
    EXPECT_EQ(table.pics[2]->pixels32()[3], 0xFF030303u);
}

// zms 128 and ans 0 tile the picture at its own size, upright; alfa 255 shows picture 1 alone,
// alfa 0 picture 2 alone.
TEST_F(RotozoomTest, TheTilesStandUprightAtTheirOwnSize) {
    parse("p1,rotozoom\\a.tga");
    parse("p2,rotozoom\\b.tga");
    parse("alfa,255");
    harness_render(&h, 0);
    // Every third pixel each way is enough to cover several tiles. The picture's centre falls on
    // the frame's top left corner: pixel (0, 0) shows (24, 15) of the 48x30 picture.
    for (int y = 0; y < H; y += 3)
        for (int x = 0; x < W; x += 3)
            ASSERT_EQ(pixel(x, y), test_pixel((x + 24) % 48, (y + 15) % 30, 1) & 0xFFFFFF) << x << "," << y;
    // Picture 2 has its own size, so the offsets become half of 64x40: pixel (0, 0) shows (32,
    // 20).
    parse("alfa,0");
    harness_render(&h, 0);
    for (int y = 0; y < H; y += 3)
        for (int x = 0; x < W; x += 3)
            ASSERT_EQ(pixel(x, y), test_pixel((x + 32) % 64, (y + 20) % 40, 2) & 0xFFFFFF) << x << "," << y;
}

// ans 64 is a quarter turn: along a row the picture's rows go up, down a column its columns go right;
// adir turns it the other way.
TEST_F(RotozoomTest, AQuarterTurnOfALabelledPicture) {
    parse("p2,rotozoom\\b.tga");
    // With picture 1 out of the mix, only the second picture's angle and direction affect the
    // frame.
    parse("alfa,0");
    parse("ans2,64");
    harness_render(&h, 0);
    for (int y = 0; y < H; y += 5)
        for (int x = 0; x < W; x += 5) {
            // C++ % keeps the sign of the dividend, so v is brought back into 0..39 by a second
            // step: x = 25 gives -5, then 35. u needs none, as 32 + y is never negative.
            const int u = (32 + y) % 64, v = ((20 - x) % 40 + 40) % 40;
            ASSERT_EQ(pixel(x, y), test_pixel(u, v, 2) & 0xFFFFFF) << x << "," << y;
        }
    parse("adir2,1");
    harness_render(&h, 0);
    for (int y = 0; y < H; y += 5)
        for (int x = 0; x < W; x += 5) {
            // The other direction swaps the signs, so now u can go negative: y = 40 gives -8, then
            // 56.
            const int u = ((32 - y) % 64 + 64) % 64, v = (20 + x) % 40;
            ASSERT_EQ(pixel(x, y), test_pixel(u, v, 2) & 0xFFFFFF) << x << "," << y;
        }
}

// Between 0 and 255 the two are blended by the selected kernel (0: crossfade toward picture 1);
// the swing moves the alpha, which is held inside 0..255.
TEST_F(RotozoomTest, TheAlphaBlendsPictureOneOverPictureTwo) {
    parse("p1,rotozoom\\solid1.tga");
    parse("p2,rotozoom\\solid2.tga");
    // The swing adds alfa_a times a wave of period alfa_t: a quarter in, 100 + 50 = 150; three
    // quarters in, 100 - 50 = 50. 200 + 100 is held at 255, so picture 1 stands alone, and 50 -
    // 100 is held at 0.
    const struct {
        int alfa, alfa_t, alfa_a, t;
        int32_t level; // the crossfade level, -1 picture 1 alone
    } cases[] = {{128, 0, 0, 0, 128},       {1, 0, 0, 0, 1},          {254, 0, 0, 0, 254},
                 {100, 1000, 50, 250, 150}, {100, 1000, 50, 750, 50}, {200, 1000, 100, 250, -1},
                 {50, 1000, 100, 750, 0}};
    // The row keeps its values between cases, so each case sets all three lines again, zeros
    // included.
    for (const auto& c : cases) {
        parse("alfa," + std::to_string(c.alfa));
        parse("alfa_t," + std::to_string(c.alfa_t));
        parse("alfa_a," + std::to_string(c.alfa_a));
        harness_set_time(c.t);
        harness_render(&h, 0);
        // The two ends are compared with the plain picture colours, not with a kernel result. In
        // between, picture 2 is the base and the level moves it toward picture 1.
        const uint32_t want = c.level < 0    ? 0xC86432u
                              : c.level == 0 ? 0x40A0F0u
                                             : pk_crossfade_pixel(0x40A0F0u, 0xC86432u, c.level) & 0xFFFFFF;
        EXPECT_EQ(pixel(7, 9), want) << c.alfa << " " << c.t;
    }
}

// p1 and p2 take a registered name, else the number when the value is wholly one and a valid index;
// a name of nothing, also one that begins with digits, leaves the picture as it was.
TEST_F(RotozoomTest, PicturesAreFoundByNameOrByIndex) {
    // The cases build on each other: after "p1,3" the refused lines must still show 3, so their
    // order matters. The last one also shows that a name matches whatever its letter case.
    const struct {
        const char* line;
        int p1;
    } cases[] = {{"p1,rotozoom\\b.tga", 1}, {"p1,3", 3},     {"p1,9", 3}, {"p1,-1", 3},
                 {"p1,unknown.tga", 3},     {"p1,2.tga", 3}, {"p1,1", 1}, {"p1,ROTOZOOM\\A.TGA", 0}};
    for (const auto& c : cases) {
        parse(c.line);
        EXPECT_EQ(st()->p[0].p, c.p1) << c.line;
    }
}

// The steps accumulate from the state after attach. Q, A and Z step back from 0 and wrap to the
// last entry, 4 of five pictures or blend 9; W, S and X step forward and wrap to 0 again.
TEST_F(RotozoomTest, KeysStepThePicturesAndTheBlend) {
    const struct {
        uint8_t key;
        int p1, p2, blend;
    } steps[] = {{'Q', 4, 0, 0}, {'W', 0, 0, 0}, {'A', 0, 4, 0},
                 {'S', 0, 0, 0}, {'Z', 0, 0, 9}, {'X', 0, 0, 0}};
    for (const auto& s : steps) {
        harness_input(&h, 0, key_event(s.key));
        EXPECT_EQ(st()->p[0].p, s.p1) << s.key;
        EXPECT_EQ(st()->p[1].p, s.p2) << s.key;
        EXPECT_EQ(st()->blend, s.blend) << s.key;
    }
}

TEST_F(RotozoomTest, SavedLinesParseBackToTheSameLines) {
    // Six lines, such as adir2 and zmt2, are left out on purpose to see that unset values are
    // saved too, as 0. Picture 2 is given by number but comes back by name.
    for (const char* l : {"blend,3", "alfa,90", "alfa_t,2000", "alfa_a,40", "p1,rotozoom\\b.tga",
                          "p2,2",    "ans1,12", "adir1,1",     "anp1,5000", "ant1,700",
                          "ana1,30", "ans2,-4", "zms1,200",    "zmt1,900",  "zma1,64",
                          "zms2,64", "x1,5",    "y1,6",        "x2,-7",     "y2,8"})
        parse(l);
    const std::vector<std::string> saved = harness_save(&h, 0);
    // The vectors are compared whole, so a changed order, an extra line or a lost one fails as
    // well as a wrong value.
    const std::vector<std::string> want = {"blend,3",
                                           "alfa,90",
                                           "alfa_t,2000",
                                           "alfa_a,40",
                                           "p1,rotozoom\\b.tga",
                                           "p2,rotozoom\\grey.tga",
                                           "ans1,12",
                                           "adir1,1",
                                           "anp1,5000",
                                           "ant1,700",
                                           "ana1,30",
                                           "ans2,-4",
                                           "adir2,0",
                                           "anp2,0",
                                           "ant2,0",
                                           "ana2,0",
                                           "zms1,200",
                                           "zmt1,900",
                                           "zma1,64",
                                           "zms2,64",
                                           "zmt2,0",
                                           "zma2,0",
                                           "x1,5",
                                           "y1,6",
                                           "x2,-7",
                                           "y2,8"};
    EXPECT_EQ(saved, want);
    expect_lines_read_back(&h, saved);
}

TEST_F(RotozoomTest, AnEmptyTableClearsTheFrame) {
    // The list is read at open, so the module has to be closed and opened again to see the new
    // one. TearDown closes this second harness.
    harness_close(&h);
    write_file("dat/rotozoom/list.txt", "");
    ASSERT_TRUE(harness_open(&h, "rotozoom", W, H, {"source_rotozoom"}));
    harness_attach(&h, 0);
    uint32_t* f = harness_frame(&h, 0);
    // Filled with a colour first, so that the black pixel below can only come from the render.
    for (int i = 0; i < W * H; ++i) f[i] = 0x123456;
    harness_render(&h, 0);
    EXPECT_EQ(pixel(5, 5), 0u);
}

} // namespace
} // namespace tv::test
