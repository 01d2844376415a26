// The render: window geometry over pictures of every size and kind, the blend, fire smear, flash and
// colour cuts, the tick, and the keys and parameter lines that steer them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gfx/blend.h"
#include "gfx/packed_scalar.h"
#include "gui/panel.h"
#include "modules/picture/picblur/picblur_parts.h"
#include "picblur_fixture.h"

namespace tv::test {
namespace {

// The crossfade of a work pixel toward the source, as the packed blend computes it.
uint32_t cross(uint32_t d, uint32_t s, int v) {
    return pk_crossfade_pixel(d, s, v);
}

// One list of pictures: larger than the frame (32-bit), smaller (24-bit), portrait (32-bit, smaller in
// width and larger in height), grey (8-bit, larger), a small grey one and a tall one.
void write_geometry_bank() {
    write_file("dat/pictures/geo/list.txt",
               "banka large.tga\nbanka small.tga\nbanka portrait.tga\nbanka grey.tga\nbanka tiny.tga\n"
               "banka tall.tga\n");
    write_file("dat/pictures/geo/large.tga", tga_file(400, 200, 32, 1));
    write_file("dat/pictures/geo/small.tga", tga_file(80, 30, 24, 120));
    write_file("dat/pictures/geo/portrait.tga", tga_file(60, 200, 32, 3));
    write_file("dat/pictures/geo/grey.tga", tga_file(240, 180, 8, 0));
    write_file("dat/pictures/geo/tiny.tga", tga_file(40, 50, 8, 0));
    write_file("dat/pictures/geo/tall.tga", tga_file(200, 600, 32, 4));
}

class PicblurRender : public PicblurTest {
  protected:
    void SetUp() override {
        write_geometry_bank();
        ASSERT_TRUE(open("geo"));
        harness_attach(&h, 0);
        harness_parse(&h, 0, "color_cut,0"); // the cut passes the work frame through
    }
    void show(const char* name) { harness_parse(&h, 0, (std::string("pic,") + name).c_str()); }
};

// The window of the source that reaches the frame, and the source's size, for every kind of picture,
// position and scale; nothing is read outside a picture.
TEST_F(PicblurRender, TheWindowStaysInsideEverySourceAtEveryPositionAndScale) {
    // Every case starts from a "scale" line, which forgets the row's kept size.
    const struct {
        const char* pic;
        int scale;
        int ws, hs; // the source the window lies in
    } cases[] = {
        {"large.tga", 255, 400, 200}, // 1:1, panned
        {"large.tga", 128, 320, 160}, // fitW 240 + (160 x 128 >> 8), 120 + (80 x 128 >> 8)
        {"large.tga", 0, 240, 120},   // its height fitted to the frame
        {"tall.tga", 0, 160, 480},    // the fitted width 40 lies below the frame: it covers the frame
        {"tall.tga", 200, 165, 495},  // 40 + (160 x 200 >> 8), 120 + (480 x 200 >> 8)
        {"small.tga", 255, 160, 120}, // scaled to the frame width (60 rows) between bands
        {"portrait.tga", 255, 160, 533}, {"grey.tga", 255, 240, 180}, // 8-bit, direct
        {"grey.tga", 64, 180, 135},                                   // 8-bit zoomed into a 32-bit grey copy
        {"tiny.tga", 255, 160, 200},                                  // 8-bit, scaled to the frame width
    };
    for (const auto& c : cases)
        for (float pos : {0.0f, 0.5f, 1.0f}) {
            harness_attach(&h, 0);
            harness_parse(&h, 0, "color_cut,0");
            harness_parse(&h, 0, ("scale," + std::to_string(c.scale)).c_str());
            show(c.pic);
            harness_parse(&h, 0, ("pos_x," + std::to_string(pos)).c_str());
            harness_parse(&h, 0, ("pos_y," + std::to_string(pos)).c_str());
            harness_parse(&h, 0, "rand_size,7");
            harness_parse(&h, 0, "rot_size,30");
            for (int frame = 0; frame < 3; ++frame) {
                harness_tick(&h, 0, 40);
                harness_render(&h, 0);
            }
            EXPECT_EQ(picblur::kept_width[0], c.ws) << c.pic << " " << c.scale << " " << pos;
            EXPECT_EQ(picblur::kept_height[0], c.hs) << c.pic << " " << c.scale << " " << pos;
        }
}

// A picture that a "load" line brings later may need more than the rows' fitted pictures hold: they
// grow with it. Run under AddressSanitizer in CI.
TEST_F(PicblurRender, APictureLoadedLaterFitsTheRowsFittedPictures) {
    write_file("dat/pictures/geo/huge.tga", tga_file(700, 900, 32, 9));
    write_file("dat/pictures/geo/thin.tga", tga_file(20, 300, 8, 0));
    harness_parse(&h, 0, "load,b pictures\\geo\\huge.tga");
    harness_parse(&h, 0, "load,b pictures\\geo\\thin.tga");
    ASSERT_EQ(picblur::entry_count, 8);
    for (const char* scale : {"scale,254", "scale,120", "scale,0"}) {
        harness_parse(&h, 0, scale);
        show("pictures\\geo\\huge.tga");
        harness_render(&h, 0);
        EXPECT_GE(picblur::kept_width[0], TEST_W) << scale;
        EXPECT_GE(picblur::kept_height[0], TEST_H) << scale;
        EXPECT_NE(pixel(0, 5, 5) & 0xFF0000, 0u) << scale;
    }
    show("pictures\\geo\\thin.tga"); // 160 x 2400 once fitted to the width
    harness_render(&h, 0);
    EXPECT_EQ(picblur::kept_height[0], 2400);
    EXPECT_GE(picblur::fitted_capacity[0], int64_t{160} * 2400 * 4);
}

TEST_F(PicblurRender, PanPositionsShowTheEdgesOfALargePicture) {
    // blur 0 on an 8-bit picture takes the source exactly: the frame is the window.
    harness_parse(&h, 0, "blur,0");
    show("grey.tga");
    const struct {
        float pos;
        int x0, y0;
    } cases[] = {{0.0f, 0, 0}, {0.5f, 40, 30}, {1.0f, 80, 60}};
    for (const auto& c : cases) {
        harness_parse(&h, 0, ("pos_x," + std::to_string(c.pos)).c_str());
        harness_parse(&h, 0, ("pos_y," + std::to_string(c.pos)).c_str());
        harness_render(&h, 0);
        for (int x : {0, TEST_W - 1}) {
            const uint32_t g = uint32_t((c.x0 + x) & 0xFF); // the grey picture's level is its column
            EXPECT_EQ(pixel(0, x, 0), g << 24 | g * 0x010101u) << c.pos << " " << x;
        }
    }
    // The orbit and the shift move the window; it stays inside the picture.
    harness_parse(&h, 0, "pos_x,0");
    harness_parse(&h, 0, "shift_size,-7");
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 0, 0) & 0xFF, 7u);
    harness_parse(&h, 0, "shift_size,50");
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 0, 0) & 0xFF, 0u);
}

TEST_F(PicblurRender, ASmallPictureIsScaledToTheFrameWidthBetweenBlackBands) {
    harness_parse(&h, 0, "blur,0");
    show("small.tga"); // 80 x 30: 160 x 60 in the middle of the frame
    for (int i = 0; i < 12; ++i) harness_render(&h, 0);
    for (int y : {0, 29, 90, 119}) EXPECT_EQ(pixel(0, 80, y) & 0xFFFFFF, 0u) << y;
    for (int y : {30, 60, 89}) EXPECT_NE(pixel(0, 80, y) & 0xFF0000, 0u) << y; // the picture's mark
}

TEST_F(PicblurRender, TheBlendConvergesOnTheSourceAtItsLevel) {
    // A 32-bit picture of the frame's own size, through the crossfade at 254 - 2 blur.
    write_file("dat/pictures/geo/exact.tga", tga_file(TEST_W, TEST_H, 32, 200));
    harness_parse(&h, 0, "load,a pictures\\geo\\exact.tga");
    show("pictures\\geo\\exact.tga");
    const uint32_t s = test_pixel(100, 50, 200);
    uint32_t expect = 0;
    for (int frame = 0; frame < 30; ++frame) {
        harness_render(&h, 0);
        expect = cross(expect, s, 126);
        ASSERT_EQ(pixel(0, 100, 50), expect) << frame;
    }
    for (int c = 0; c < 24; c += 8) EXPECT_LE(int((s >> c) & 255) - int((expect >> c) & 255), 2);
    harness_parse(&h, 0, "blur,127"); // the old picture only
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 100, 50), expect);
}

TEST_F(PicblurRender, FlashInvertsTheWorkFrameForTheNextBlend) {
    write_file("dat/pictures/geo/exact.tga", tga_file(TEST_W, TEST_H, 32, 200));
    harness_parse(&h, 0, "load,a pictures\\geo\\exact.tga");
    show("pictures\\geo\\exact.tga");
    harness_parse(&h, 0, "blur,64");
    harness_parse(&h, 0, "flash");
    const uint32_t s = test_pixel(10, 20, 200);
    uint32_t work = 0;
    for (int frame = 0; frame < 4; ++frame) {
        harness_render(&h, 0);
        work = cross(work, s, 126) ^ 0x00FFFFFFu;
        EXPECT_EQ(pixel(0, 10, 20), work) << frame;
    }
}

TEST(PicblurStages, FireSmearsEachPixelUpward) {
    FRAME_WIDTH = TEST_W;
    FRAME_HEIGHT = TEST_H;
    std::vector<uint32_t> work(size_t(TEST_W) * TEST_H, 0);
    auto at = [&](int x, int y) -> uint32_t& { return work[size_t(y) * TEST_W + x]; };
    at(50, 60) = 0x7AFFFFFFu;
    at(0, 60) = 0x00FFFFFFu;   // the edge columns are left alone
    at(90, 118) = 0x00FF0000u; // the last three rows are not computed
    picblur_fire(work.data());
    EXPECT_EQ(at(50, 60), 0x7A000000u); // recomputed from the empty rows below, its alpha kept
    EXPECT_EQ(at(50, 59), 0x003F3F3Fu);
    EXPECT_EQ(at(49, 58), 0x003F3F3Fu);
    EXPECT_EQ(at(51, 58), 0x003F3F3Fu);
    EXPECT_EQ(at(50, 58), 0u);
    EXPECT_EQ(at(50, 57), 0x003F3F3Fu);
    EXPECT_EQ(at(0, 60), 0x00FFFFFFu);
    EXPECT_EQ(at(1, 58), 0x003F3F3Fu);
    EXPECT_EQ(at(90, 118), 0x00FF0000u);
    EXPECT_EQ(at(90, 117), 0u);
    EXPECT_EQ(at(89, 116), 0x003F0000u);
    EXPECT_EQ(at(91, 116), 0x003F0000u);
    EXPECT_EQ(at(90, 115), 0x003F0000u);
    int lit = 0;
    for (uint32_t p : work) lit += (p & 0xFFFFFF) != 0;
    EXPECT_EQ(lit, 10);
    picblur_flash(work.data());
    EXPECT_EQ(at(50, 59), 0x00C0C0C0u);
    EXPECT_EQ(at(50, 60), 0x7AFFFFFFu);
}

TEST(PicblurStages, ColourCutsRaiseClearOrThresholdTheLowBits) {
    FRAME_WIDTH = TEST_W;
    FRAME_HEIGHT = TEST_H;
    const struct {
        int type, cut;
        uint8_t r, g, b;
        uint32_t in, out;
    } cases[] = {
        {0, 7, 1, 1, 1, 0x80102030u, 0x80112131u}, // mask 1 raised, alpha kept
        {0, 2, 1, 0, 1, 0x12345678u, 0x123F007Fu}, // mask 63, green off
        {0, 0, 1, 1, 1, 0xAB010203u, 0xAB010203u}, // mask 0: unchanged
        {1, 4, 1, 1, 1, 0xFF1F2F3Fu, 0x00102030u}, // mask 15 cleared, alpha 0
        {1, 1, 0, 1, 1, 0xFFFFFFFFu, 0x00008080u}, // mask 127 cleared, red off
        {2, 1, 1, 1, 1, 0x00404021u, 0xFFFFFFFFu}, // 64 + 64 + 33 = 161 > 97
        {2, 1, 1, 1, 1, 0x00202021u, 0x00000000u}, // 97 is not above 97
        {2, 0, 1, 1, 1, 0x00000002u, 0xFFFFFFFFu}, // 2 > 1
        {3, 7, 1, 1, 1, 0x00102030u, 0xDEADBEEFu}, // no such type: the frame is left as it was
    };
    std::vector<uint32_t> work(size_t(TEST_W) * TEST_H), out(work.size());
    for (const auto& c : cases) {
        PicblurState st{};
        st.color_cut_type = uint8_t(c.type);
        st.color_cut = uint8_t(c.cut);
        st.red = c.r;
        st.green = c.g;
        st.blue = c.b;
        std::fill(work.begin(), work.end(), c.in);
        std::fill(out.begin(), out.end(), 0xDEADBEEFu);
        picblur_cut(work.data(), out.data(), &st);
        EXPECT_EQ(out[777], c.out) << c.type << " " << c.cut;
        EXPECT_EQ(out.back(), c.out) << c.type << " " << c.cut;
    }
}

TEST_F(PicblurRender, ATriangleWaveAnimatesTheScale) {
    show("large.tga");
    harness_parse(&h, 0, "scale,200");
    harness_parse(&h, 0, "scale_anim_min,99");
    harness_parse(&h, 0, "scale_anim_time,1000");
    harness_parse(&h, 0, "scale_anim,1");
    const struct {
        int t, scale;
    } cases[] = {{0, 200}, {250, 150}, {500, 100}, {600, 121}, {999, 200}, {1250, 150}};
    harness_set_time(5000);
    harness_tick(&h, 0, 20); // takes its start time
    for (const auto& c : cases) {
        harness_set_time(5000 + c.t);
        harness_tick(&h, 0, 20);
        EXPECT_EQ(st(0)->anim_scale, c.scale) << c.t;
    }
    harness_render(&h, 0);
    EXPECT_EQ(picblur::kept_width[0], 240 + (160 * 150 >> 8)); // zoomed at the animated scale
    harness_parse(&h, 0, "scale_anim,0");
    harness_tick(&h, 0, 20);
    EXPECT_EQ(st(0)->anim_running, 0);
    // The orbit turns by 0.0005 radians a millisecond.
    const float before = st(0)->rot_pos;
    harness_tick(&h, 0, 200);
    EXPECT_NEAR(st(0)->rot_pos - before, 0.1f, 1e-4f);
}

TEST_F(PicblurTest, GifFramesAdvanceWithTheTickAndSitOnBlack) {
    write_file("dat/pictures/g/list.txt", "banka anim.gif\n");
    write_file("dat/pictures/g/anim.gif", gif_file(40, 30, {1, 2, 3}));
    ASSERT_TRUE(open("g"));
    harness_attach(&h, 0);
    harness_parse(&h, 0, "blur,0");
    harness_parse(&h, 0, "color_cut,0");
    harness_parse(&h, 0, "pos_x,0.25");
    harness_render(&h, 0);
    ASSERT_NE(entry(0).gif_frames, nullptr); // decoded by the first render
    // Frame k is palette entry k + 1, (k + 1, 2 (k + 1), 3 (k + 1)), centred at (40, 60) on black.
    const uint32_t first = cross(0, 0x010203u, 254);
    EXPECT_EQ(pixel(0, 40, 60) & 0xFFFFFF, first);
    EXPECT_EQ(pixel(0, 21, 46) & 0xFFFFFF, first);
    EXPECT_EQ(pixel(0, 100, 60), 0u);
    EXPECT_EQ(pixel(0, 40, 20), 0u);
    // 128 / 8192 of a frame a millisecond.
    int total = 0;
    for (int ms : {32, 32, 64, 64, 128}) {
        harness_tick(&h, 0, ms);
        total += ms;
        EXPECT_EQ(st(0)->gif_frame, (total * 128 / 8192) % 3) << total;
    }
}

TEST_F(PicblurRender, KeysSteerTheRow) {
    const struct {
        uint8_t key;
        const char* mods;
        const char* line; // the saved line that changes, or "" when no line changes
    } cases[] = {
        {'S', "", "rand_size,2"},
        {'A', "", "rand_size,0"},
        {'A', "", ""},
        {'F', "", "rot_size,2"},
        {'H', "", "shift_size,1"},
        {'G', "", "shift_size,0"},
        {'X', "", "blur,68"},
        {'Z', "", "blur,64"},
        {'M', "", "color_cut,1"},
        {'N', "", "color_cut,0"},
        {'N', "", ""},
        {'B', "", "color_cut_type,1"},
        {'C', "", "blur_flash"},
        {'E', "", "fire"},
        {'R', "", "flash"},
        {'V', "", "color_cut_rand"},
        {'J', "", "red_off"},
        {'K', "", "green_off"},
        {'L', "", "blue_off"},
        {'X', "r", ""}, // Right Ctrl: nothing
        {'X', "c", ""}, // Left Ctrl and a letter selects a bank; no entry has bank X
    };
    for (const auto& c : cases) {
        const std::vector<std::string> before = harness_save(&h, 0);
        press(0, c.key, c.mods);
        const std::vector<std::string> after = harness_save(&h, 0);
        std::vector<std::string> changed;
        for (const std::string& l : after)
            if (std::find(before.begin(), before.end(), l) == before.end()) changed.push_back(l);
        EXPECT_EQ(changed, c.line[0] ? std::vector<std::string>{c.line} : std::vector<std::string>{})
            << c.key << c.mods;
    }
    press(0, 'A');
    press(0, 'S');
    press(0, 'S');
    press(0, 'A');
    EXPECT_EQ(st(0)->rand_size, 2);
    st(0)->rand_size = 1;
    press(0, 'A');
    EXPECT_EQ(st(0)->rand_size, -1);
    press(0, 'T');
    EXPECT_EQ(st(0)->rand_size, 0);
    EXPECT_EQ(st(0)->pos_x, 0.5f);
    press(0, 'Y');
    EXPECT_GE(st(0)->pos_x, 0.1f);
    EXPECT_LE(st(0)->pos_x, 0.9f);
    press(0, 'S', "a");
    EXPECT_EQ(st(0)->rescale_8bit, 1);
    // The pointer with a button held places the picture.
    INPUT_SETS.x[3] = 40;
    INPUT_SETS.y[3] = 90;
    INPUT_SETS.button[3] = 1;
    InputEvent ev{};
    ev.type = INPUT_POINTER;
    harness_input(&h, 0, ev);
    EXPECT_EQ(st(0)->pos_x, 0.25f);
    EXPECT_EQ(st(0)->pos_y, 0.75f);
    INPUT_SETS.button[3] = 0;
    INPUT_SETS.x[3] = 0;
    harness_input(&h, 0, ev);
    EXPECT_EQ(st(0)->pos_x, 0.25f);
    // Knob 2 steps the scale by 4 (16 with Left Ctrl), kept within 0..255.
    ev = InputEvent{};
    ev.type = INPUT_KNOBS;
    ev.knob_changed[0][2] = 1;
    ev.knob_delta[0][2] = -5;
    harness_input(&h, 0, ev);
    EXPECT_EQ(st(0)->scale, 235);
    ev.lctrl = 1;
    ev.knob_delta[0][2] = 100;
    harness_input(&h, 0, ev);
    EXPECT_EQ(st(0)->scale, 255);
}

TEST_F(PicblurRender, ParameterLinesRoundTripAndAreClamped) {
    for (const char* line : {"pic,portrait.tga", "pos_x,0.25", "pos_y,0.75", "scale,300", "scale_anim,1",
                             "scale_anim_time,1", "scale_anim_min,-4", "shift_size,3", "rand_size,-2",
                             "rot_size,9", "rot_pos,1.5", "blur,200", "fire", "color_cut,12",
                             "color_cut_type,2", "color_cut_rand", "green_off", "unknown,5", "scale_wid,321"})
        harness_parse(&h, 0, line);
    const std::vector<std::string> saved = harness_save(&h, 0);
    const std::vector<std::string> want = {
        "pic,portrait.tga", "pos_x,0.250000",   "pos_y,0.750000",    "scale,255",        "scale_wid,321",
        "scale_hei,0",      "scale_anim,1",     "scale_anim_time,2", "scale_anim_min,0", "shift_size,3",
        "rand_size,-2",     "rot_size,9",       "rot_pos,1.500000",  "blur,127",         "fire",
        "color_cut,7",      "color_cut_type,2", "color_cut_rand",    "green_off"};
    EXPECT_EQ(saved, want);
    // The saved lines give another row the same state.
    harness_attach(&h, 1);
    for (const std::string& line : saved) harness_parse(&h, 1, line.c_str());
    EXPECT_EQ(harness_save(&h, 1), saved);
}

TEST_F(PicblurRender, RowsZeroAndOneKeepTheirFittedPicturesAcrossTheExchange) {
    harness_attach(&h, 1);
    harness_parse(&h, 0, "blur,0");
    harness_parse(&h, 1, "blur,0");
    harness_parse(&h, 1, "color_cut,0");
    show("small.tga");
    harness_parse(&h, 1, "pic,tiny.tga");
    harness_render_rows(&h, 3, 0);
    const uint32_t row0 = pixel(0, 80, 60), row1 = pixel(1, 80, 60);
    ASSERT_NE(row0, row1);
    // The host sends the exchange to row 0, then swaps the rows' states.
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_SWAP_AB, &call);
    std::swap(h.row_state[0], h.row_state[1]);
    for (int i = 0; i < 4; ++i) harness_render_rows(&h, 3, 0);
    for (int c = 0; c < 24; c += 8) {
        EXPECT_NEAR(int((pixel(0, 80, 60) >> c) & 255), int((row1 >> c) & 255), 2) << c;
        EXPECT_NEAR(int((pixel(1, 80, 60) >> c) & 255), int((row0 >> c) & 255), 2) << c;
    }
}

TEST_F(PicblurRender, ThePanelIsBuiltAndARebuildKeepsOneSetOfWidgets) {
    testing::internal::CaptureStderr();
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_BUILD_PANEL, &call);
    harness_send(&h, 0, MODCMD_BUILD_PANEL, &call);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("not built"), std::string::npos) << err;
    ASSERT_NE(call.panel, nullptr);
    EXPECT_STREQ(call.panel->name, "PICBLUR");
    int32_t widgets = 0;
    for (const WidgetNode* n = call.panel->first; n; n = n->next) ++widgets;
    EXPECT_EQ(widgets, 9);
    EXPECT_EQ(call.state_size, int32_t(sizeof(PicblurState)));
    panel_release(call.panel);
}

} // namespace
} // namespace tv::test
