// alfapic: the picture list and the collected pictures, the pan and the swing of a picture, turned
// pictures, keys, and the parameter lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "alfapic_fixture.h"
#include "base/show_time.h"

namespace tv::test {
namespace {

using alfapic::table;

TEST_F(AlfapicTest, TheListLoadsSixtyFourPicturesAndLogsThoseThatDoNotLoad) {
    std::string list = "missing.tga\n";
    for (int i = 0; i < 65; ++i) list += "p.tga\n";
    testing::internal::CaptureStderr();
    open({{"p.tga", tga_file(8, 8, 32, 1)}}, list);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(table.count, 64);
    EXPECT_NE(err.find("error loading alfapic picture alfapic\\missing.tga"), std::string::npos) << err;
}

// After every module is loaded the table takes the other modules' 32-bit pictures, each once; its
// own are not listed again.
TEST_F(AlfapicTest, TheOtherModulesThirtyTwoBitPicturesAreCollectedOnce) {
    Picture* other = pictures.add("elsewhere\\one.tga", 4, 4, [](int, int) { return 0xFF102030u; });
    picreg_add(other, "elsewhere\\again.tga", "test"); // the same picture under a second name
    Picture grey{};
    gfx_pic_alloc8(&grey, 4, 4);
    picreg_add(&grey, "elsewhere\\grey.tga", "test");
    open({{"own.tga", tga_file(8, 8, 32, 1)}});
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.pics[0], &table.own[0]);
    EXPECT_EQ(table.pics[1], other);
    gfx_pic_free(&grey);
}

// x and y pan inside a picture larger than the frame: 0, 512 and 1024 show its left (top), middle and
// right (bottom); a picture narrower than the frame is not panned.
TEST_F(AlfapicTest, ThePanShowsTheLeftMiddleAndRightOfALargePicture) {
    open({{"large.tga", tga_file(400, 200, 32, 1)}, {"narrow.tga", tga_file(100, 50, 32, 2)}});
    parse("clear_bg,1");
    parse("alfa2,0"); // picture 2 not drawn
    const struct { int v, ox, oy; } cases[] = {{0, 0, 0}, {512, 120, 40}, {1024, 240, 80}};
    for (const auto& c : cases) {
        parse("x1," + std::to_string(c.v));
        parse("y1," + std::to_string(c.v));
        harness_render(&h, 0);
        EXPECT_EQ(pixel(0, 0), test_pixel(c.ox, c.oy, 1) & 0xFFFFFF) << c.v;
        EXPECT_EQ(pixel(ALFA_W - 1, ALFA_H - 1),
                  test_pixel(c.ox + ALFA_W - 1, c.oy + ALFA_H - 1, 1) & 0xFFFFFF)
            << c.v;
    }
    parse("pic1,alfapic\\narrow.tga");
    for (int v : {0, 512, 1024}) {
        parse("x1," + std::to_string(v));
        parse("y1," + std::to_string(v));
        harness_render(&h, 0);
        EXPECT_EQ(pixel(0, 0), test_pixel(0, 0, 2) & 0xFFFFFF) << v;
        EXPECT_EQ(pixel(99, 49), test_pixel(99, 49, 2) & 0xFFFFFF) << v;
        EXPECT_EQ(pixel(100, 0), 0u) << v; // cleared beside it
    }
}

// The position swings by its amplitude on a sine of its period: a quarter period in, the whole
// amplitude; three quarters in, its negative.
TEST_F(AlfapicTest, ThePositionSwingsByItsAmplitude) {
    open({{"dot.tga", tga_solid(4, 4, 0xFFFFFF)}});
    parse("clear_bg,1");
    parse("alfa2,0");
    parse("xx1,40");
    parse("yy1,50");
    parse("x1add,20");
    parse("x1addt,1000");
    parse("y1add,-10");
    parse("y1addt,2000");
    const struct {
        int t, x, y;
    } cases[] = {{0, 40, 50}, {250, 60, 43}, {500, 40, 40}, {750, 20, 43}, {1000, 40, 50}};
    for (const auto& c : cases) {
        harness_set_time(c.t);
        harness_render(&h, 0);
        // y: 50 - round(10 sin(2 pi t / 2000)).
        const int y = 50 - int(std::lround(10 * std::sin(2 * M_PI * c.t / 2000.0)));
        EXPECT_EQ(pixel(c.x, y), 0xFFFFFFu) << c.t;
        EXPECT_EQ(pixel(c.x - 1, y), 0u) << c.t;
        EXPECT_EQ(pixel(c.x, y - 1), 0u) << c.t;
    }
}

// A turned picture is drawn about the centre offset; an 8-bit picture is not turned at all.
TEST_F(AlfapicTest, OnlyThirtyTwoBitPicturesAreTurned) {
    open({{"colour.tga", tga_solid(32, 32, 0x00FF00)}, {"grey.tga", tga_file(32, 32, 8, 0)}});
    parse("clear_bg,1");
    parse("alfa2,0");
    parse("roto1,1");
    parse("roto1_scale,102");
    parse("x1,512"); // centred on the frame
    parse("y1,512");
    harness_render(&h, 0);
    EXPECT_EQ(pixel(ALFA_W / 2, ALFA_H / 2), 0x00FF00u);
    EXPECT_EQ(pixel(2, 2), 0u);
    parse("pic1,alfapic\\grey.tga");
    harness_render(&h, 0);
    for (int y = 0; y < ALFA_H; y += 4)
        for (int x = 0; x < ALFA_W; x += 4) ASSERT_EQ(pixel(x, y), 0u) << x << "," << y;
    // Not turned, the grey picture is drawn by its levels.
    parse("roto1,0");
    harness_render(&h, 0);
    EXPECT_EQ(pixel(5, 0), 0x050505u);
}

TEST_F(AlfapicTest, AnEmptyTableClearsTheFrame) {
    open({});
    uint32_t* f = harness_frame(&h, 0);
    for (int i = 0; i < ALFA_W * ALFA_H; ++i) f[i] = 0x123456;
    harness_render(&h, 0);
    EXPECT_EQ(pixel(3, 3), 0u);
    harness_input(&h, 0, key_event('W')); // stepping does nothing
    EXPECT_EQ(st()->p[0].pic, 0);
}

TEST_F(AlfapicTest, KeysStepThePicturesAndTheBlendWrappingAround) {
    open({{"a.tga", tga_solid(4, 4, 1)}, {"b.tga", tga_solid(4, 4, 2)}, {"c.tga", tga_solid(4, 4, 3)}});
    const struct {
        uint8_t key;
        const char* mods;
        int pic1, pic2, blend;
    } steps[] = {{'Q', "", 2, 0, 0}, {'W', "", 0, 0, 0},  {'W', "", 1, 0, 0},
                 {'A', "", 1, 2, 0}, {'S', "", 1, 0, 0},  {'Z', "", 1, 0, 9},
                 {'X', "", 1, 0, 0}, {'X', "c", 1, 0, 0}, {'W', "c", 1, 0, 0}};
    for (const auto& s : steps) {
        harness_input(&h, 0, key_event(s.key, s.mods));
        EXPECT_EQ(st()->p[0].pic, s.pic1) << s.key << s.mods;
        EXPECT_EQ(st()->p[1].pic, s.pic2) << s.key << s.mods;
        EXPECT_EQ(st()->blend, s.blend) << s.key << s.mods;
    }
}

// Every line read back gives the same lines again; the pictures by their registered (lower-case)
// names, the turn values with their trailing 's', clamps on clear_bg and overlay.
TEST_F(AlfapicTest, SavedLinesParseBackToTheSameLines) {
    open({{"one.tga", tga_solid(4, 4, 1)}, {"two.tga", tga_solid(4, 4, 2)}}, "One.TGA\ntwo.tga\n");
    const char* lines[] = {"overlay,300",
                           "clear_bg,7",
                           "level,77",
                           "blend,4",
                           "blend_mode,1",
                           "roto1,1",
                           "pic1,alfapic\\ONE.tga",
                           "pic2,alfapic\\two.tga",
                           "x1,5",
                           "y1,6",
                           "xx1,-7",
                           "yy1,8",
                           "x1add,9",
                           "x1addt,1000",
                           "y1add,11",
                           "y1addt,1200",
                           "x2,13",
                           "xx2,15",
                           "y2add,19",
                           "alfa1,200",
                           "roto1_time,300s",
                           "roto1_angle,256s",
                           "roto2_scale,500s",
                           "roto2_time_angle,64"};
    for (const char* l : lines) parse(l);
    const std::vector<std::string> saved = harness_save(&h, 0);
    ASSERT_EQ(saved.size(), 37u);
    const std::vector<std::string> head(saved.begin(), saved.begin() + 8);
    EXPECT_EQ(head,
              (std::vector<std::string>{"overlay,255", "clear_bg,1", "level,77", "blend,4", "blend_mode,1",
                                        "roto1,1", "roto2,0", "pic1,alfapic\\one.tga"}));
    EXPECT_EQ(saved[16], "pic2,alfapic\\two.tga");
    EXPECT_EQ(saved[25], "alfa1,200");
    EXPECT_EQ(saved[27], "roto1_time,300s");
    EXPECT_EQ(saved[31], "roto1_scale,102s");
    EXPECT_EQ(saved[36], "roto2_scale,500s");
    expect_lines_read_back(&h, saved);
}

} // namespace
} // namespace tv::test
