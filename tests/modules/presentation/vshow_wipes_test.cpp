// The picture wipes: the box blur with its mirrored edges, the slideshow's slides, prodshow's slide-in
// and text wipe, themeshow's fading blur and the pairs that do not exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "modules/presentation/vshow/vshow.h"
#include "modules/presentation/vshow/vshow_blur.h"
#include "modules/presentation/vshow/vshow_levels.h"
#include "presentation_fixture.h"

namespace tv::test {
namespace {

using VshowWipesTest = PresentationTest;

constexpr uint32_t GREY = 0xE6E6E6;
// Blue 20, green 80, red 160, fourth byte 240: each byte is averaged on its own.
constexpr uint32_t IMPULSE = 0xF0A05014;

uint32_t divided(uint32_t p, uint32_t n) {
    uint32_t out = 0;
    for (int c = 0; c < 32; c += 8) out |= (((p >> c) & 0xFF) / n) << c;
    return out;
}

TEST_F(VshowWipesTest, TheBoxBlurAveragesAlongTheRowsAndMirrorsItsEdges) {
    struct Case {
        int32_t n, at;
        std::vector<int32_t> lit; // the columns that hold the impulse / n afterwards
    };
    const Case cases[] = {
        {1, 10, {10}},
        {1, 159, {}}, // the last column copies the one before it
        {1, 158, {158, 159}},
        {5, 50, {48, 49, 50, 51, 52}},
        {5, 1, {0, 1, 2, 3}}, // out 2, 3; mirrored into 1 and 0
        {5, 158, {156, 157}}, // out 156; 157 mirrors 156, 158 and 159 mirror 155 and 154
        {4, 50, {49, 50, 51, 52}},
        {4, 0, {1, 2}}, // out 2; 1 mirrors 2, 0 mirrors 3
        {4, 159, {}},   // no window reaches the last column
    };
    ASSERT_TRUE(open("v_prodshow", 160, 120));
    for (const Case& c : cases) {
        SCOPED_TRACE("window " + std::to_string(c.n) + " at " + std::to_string(c.at));
        fill(0);
        for (int32_t y = 0; y < 120; ++y) frame()[y * 160 + c.at] = IMPULSE;
        FrameSlot before = h.frame[0];
        ModuleCall call{};
        call.layer = 0;
        call.frame = &h.frame[0];
        vshow_box_blur(&call, c.n);
        EXPECT_NE(h.frame[0], before) << "the spare frame takes the frame's place";
        for (int32_t y : {0, 119})
            for (int32_t x = 0; x < 160; ++x) {
                const bool lit = std::find(c.lit.begin(), c.lit.end(), x) != c.lit.end();
                ASSERT_EQ(frame()[y * 160 + x], lit ? divided(IMPULSE, uint32_t(c.n)) : 0u) << x << ", " << y;
            }
    }
    // Wide windows over a varied frame: each byte is the integer mean of the window's bytes.
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x) frame()[y * 160 + x] = uint32_t(x * 2654435761u ^ y * 40503u);
    const std::vector<uint32_t> original(frame(), frame() + 160 * 120);
    for (const int32_t n : {3, 7, 64, 129, 157}) {
        SCOPED_TRACE(n);
        std::vector<uint32_t> in = original;
        std::copy(in.begin(), in.end(), frame());
        ModuleCall call{};
        call.frame = &h.frame[0];
        vshow_box_blur(&call, n);
        for (int32_t y : {0, 77})
            for (int32_t x = 0; n / 2 + x < 160 - n / 2 - 1; x += 5) { // left of the mirrored edge
                uint32_t expected = 0;
                for (int c = 0; c < 32; c += 8) {
                    uint32_t sum = 0;
                    for (int32_t k = 0; k < n; ++k) sum += (in[y * 160 + x + k] >> c) & 0xFF;
                    expected |= sum / uint32_t(n) << c;
                }
                ASSERT_EQ(frame()[y * 160 + n / 2 + x], expected) << x;
            }
    }
    // Windows outside 1..255 change nothing.
    FrameSlot before = h.frame[0];
    ModuleCall call{};
    call.frame = &h.frame[0];
    for (int32_t n : {0, -3, 256}) vshow_box_blur(&call, n);
    EXPECT_EQ(h.frame[0], before);
}

uint32_t slide_colour(int32_t k) {
    return 0xFF000000u | uint32_t(16 * k) << 16 | 0x4080u;
}

TEST_F(VshowWipesTest, TheSlidesFollowEachOtherAndTheCyclesEndShowsTheBackground) {
    for (int32_t k = 1; k <= 13; ++k) {
        write_picture("vokt/slideshow/image" + std::to_string(k) + ".tga", 160, 40, slide_colour(k));
        // The text: one opaque white band, rows 10..12.
        std::vector<uint32_t> text(160 * 40, 0);
        for (int32_t x = 0; x < 160 * 3; ++x) text[10 * 160 + x] = 0xFFFFFFFF;
        write_picture("vokt/slideshow/text" + std::to_string(k) + ".tga", 160, 40, text);
    }
    ASSERT_TRUE(open("v_slideshow", 160, 300));
    // Ten seconds into the sixth slide: image6 and text6 whole, no shake, no blur.
    FrameSlot before = h.frame[0];
    render_at(5 * 18000 + 10000);
    EXPECT_EQ(h.frame[0], before);
    EXPECT_EQ(pixel(50, 205 + 5), slide_colour(6) & 0xFFFFFF);
    EXPECT_EQ(pixel(0, 205 + 11), 0xFFFFFFu);
    EXPECT_EQ(pixel(159, 205 + 12), 0xFFFFFFu);
    EXPECT_EQ(pixel(50, 204), GREY);
    EXPECT_EQ(pixel(50, 205 + 40), GREY);
    // Fading in, the slide shakes and blurs.
    render_at(2 * 18000 + 700);
    EXPECT_NE(h.frame[0], before);
    // The cycle's last moment is a thirteenth slide without pictures.
    render_at(13 * 18000);
    EXPECT_EQ(count_not(GREY), 0);
    // The lines are read and kept nowhere; nothing is saved.
    harness_parse(&h, 0, "pic,3");
    EXPECT_TRUE(harness_save(&h, 0).empty());
}

class VprodShowTest : public VshowWipesTest {
  protected:
    static constexpr uint32_t PRODUCT = 0xFF2050A0;
    void SetUp() override {
        VshowWipesTest::SetUp();
        write_picture("vokt/prodshow/1_prod.tga", 100, 50, PRODUCT);
        std::vector<uint32_t> text(320 * 60, 0);
        for (int32_t i = 55 * 320; i < 60 * 320; ++i) text[i] = 0xFFFFFFFF;
        write_picture("vokt/prodshow/1_text.tga", 320, 60, text);
        ASSERT_TRUE(open("v_prodshow", 320, 240));
    }
};

TEST_F(VprodShowTest, AtTheStartTheProductIsOffTheFrameInAWideBlur) {
    FrameSlot before = h.frame[0];
    render_at(0);
    EXPECT_NE(h.frame[0], before) << "blurred";
    EXPECT_EQ(count_not(GREY), 0) << "product shifted out by the frame width, text hidden";
}

TEST_F(VprodShowTest, AfterTheFadeInTheProductStandsAtTheLeftAndTheTextWipesIn) {
    struct Moment {
        int32_t e;
        uint32_t text_left, text_right; // the text band's first and last column
    };
    // fade_in 4000, fade_text_start 4000, fade_text_in 3000: at 5500 the window starts at 1280, so
    // column k is at level floor(255 k / 1280): over the grey 230, column 319 (level 63) gives
    // 255 x 31 / 127 + 230 x 96 / 127 = 62 + 173.
    for (const Moment m : {Moment{4000, GREY, GREY}, Moment{5500, GREY, 0xEBEBEB},
                           Moment{7000, 0xFFFFFF, 0xFFFFFF}, Moment{8499, 0xFFFFFF, 0xFFFFFF}}) {
        SCOPED_TRACE(m.e);
        FrameSlot before = h.frame[0];
        render_at(m.e);
        EXPECT_EQ(h.frame[0], before) << "no blur";
        EXPECT_EQ(pixel(0, 103), PRODUCT & 0xFFFFFF);
        EXPECT_EQ(pixel(99, 152), PRODUCT & 0xFFFFFF);
        EXPECT_EQ(pixel(100, 103), GREY);
        EXPECT_EQ(pixel(99, 153), GREY);
        EXPECT_EQ(pixel(0, 160), m.text_left);
        EXPECT_EQ(pixel(319, 160), m.text_right);
    }
    // Only the first pair exists.
    harness_parse(&h, 0, "prod,1");
    render_at(6000);
    EXPECT_EQ(count_not(GREY), 0);
    EXPECT_EQ(harness_save(&h, 0), std::vector<std::string>{"prod,1"});
    harness_attach(&h, 0);
    EXPECT_EQ(st<ProdShowState>()->prod, 0);
}

TEST_F(VshowWipesTest, ThemeShowFadesInUnderAShrinkingBlurOrShakesWhenAsked) {
    write_picture("vokt/themeshow/1_pic.tga", 160, 60, 0xFF804020);
    write_picture("vokt/themeshow/24_pic.tga", 160, 60, 0xFF204080);
    ASSERT_TRUE(open("v_themeshow", 160, 120));
    EXPECT_EQ(st<ThemeShowState>()->no_shake, 1);
    FrameSlot before = h.frame[0];
    render_at(0);
    EXPECT_NE(h.frame[0], before) << "a blur of 48 at the start";
    before = h.frame[0];
    render_at(3000);
    EXPECT_EQ(h.frame[0], before) << "no blur after the fade-in";
    EXPECT_EQ(pixel(0, 0), 0x804020u);
    EXPECT_EQ(pixel(159, 59), 0x804020u);
    EXPECT_EQ(pixel(0, 60), GREY);
    harness_parse(&h, 0, "theme,23");
    render_at(3000);
    EXPECT_EQ(pixel(10, 10), 0x204080u);
    for (const char* line : {"theme,24", "theme,255"}) {
        harness_parse(&h, 0, line);
        render_at(3000);
        EXPECT_EQ(count_not(GREY), 0) << line;
    }
    // With the shake on, every fade-in frame shakes by a pixel and blurs.
    harness_parse(&h, 0, "theme,0");
    harness_parse(&h, 0, "no_shake,0");
    for (const int32_t e : {1, 1500, 2999}) {
        before = h.frame[0];
        render_at(e);
        EXPECT_NE(h.frame[0], before) << e;
    }
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"theme,0", "no_shake,0"}));
}

TEST(VshowLevels, TablesLieBackToBackAndTheSecondReachesTheWidestReading) {
    LevelTables t{};
    rand_seed(1);
    vshow_levels_build(&t, {0.12, 0.0097, 1.77, -0.017}, {2.23, 0.0177, 2.0123, -0.0167}, false);
    EXPECT_EQ(t.a()[0], int32_t(64 * std::sin(0.12) + 128 + 64 * std::cos(1.77)));
    EXPECT_EQ(t.a()[2048], t.b()[0]);
    EXPECT_EQ(t.b()[2303],
              int32_t(64 * std::sin(2.23 + 2303 * 0.0177) + 128 + 64 * std::cos(2.0123 - 2303 * 0.0167)));
    uint8_t out[WIPE_COLUMNS];
    vshow_levels_pattern(t, 255, 1024, 1024, WIPE_COLUMNS, out);
    EXPECT_EQ(out[1279], 255) << "clamped";
    vshow_levels_pattern(t, 0, 0, 0, WIPE_COLUMNS, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(WIPE_RAMP[1279], 0);
    EXPECT_EQ(WIPE_RAMP[1280 + 640], 127);
    EXPECT_EQ(WIPE_RAMP[2560], 255);
}

} // namespace
} // namespace tv::test
