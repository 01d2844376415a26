// vq-schm: the crossfade cycle of scheme 2, every scheme's window over times and picture sizes (run
// under AddressSanitizer in CI), missing pictures, the tiles and the divisors at their bounds, the
// stripe's scroll, and the parameter lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modules/picture/vq_schm/vq_schm.h"
#include "source_fixture.h"

namespace tv::test {
namespace {

constexpr int32_t W = 160, H = 120;
constexpr const char* FILES[] = {"pictures/stripe.tga",  "pictures/rontgen.tga", "tembrik/substr02.tga",
                                 "pictures/substr3.tga", "pictures/substr6.tga", "pictures/signs1.tga",
                                 "pictures/signs2.tga",  "pictures/signs3.tga",  "pictures/substr05.tga"};

class Schemes : public SourceTest {
  protected:
    // Every picture at the size; pixel (x, y) of picture k is its own colour mixed with the position.
    void write_all(int32_t w, int32_t hgt) {
        int32_t k = 0;
        for (const char* f : FILES) {
            const uint32_t mark = uint32_t(40 + 20 * k++) << 16;
            write_file(std::string("dat/") + f, tga_of(w, hgt, 32, [mark](int32_t x, int32_t y) {
                           return 0xFF000000u | mark | uint32_t(y & 0xFF) << 8 | uint32_t(x & 0xFF);
                       }));
        }
    }
    SchemeState* state() { return st<SchemeState>(0); }
    void step(int32_t t) {
        harness_set_time(t);
        harness_tick(&h, 0, 20);
        harness_render(&h, 0);
    }
};

// d + floor((s - d) x level / 256) per byte, as the packed crossfade moves a byte.
uint32_t crossfade(uint32_t d, uint32_t s, int32_t level) {
    uint32_t out = 0;
    for (int32_t shift = 0; shift < 24; shift += 8) {
        const int32_t a = (d >> shift) & 0xFF, b = (s >> shift) & 0xFF;
        const int32_t diff = (b - a) * level;
        out |= uint32_t(a + (diff >= 0 ? diff / 256 : -((-diff + 255) / 256))) << shift;
    }
    return out;
}

TEST_F(Schemes, SchemeTwoCyclesThroughTheStructuresEvery120Ms) {
    const uint32_t colours[3] = {0x204060u, 0xA0C0E0u, 0x406080u};
    write_file("dat/tembrik/substr02.tga", tga_solid(W, H, 0xFF000000u | colours[0], 32));
    write_file("dat/pictures/substr3.tga", tga_solid(W + 32, H + 8, 0xFF000000u | colours[1], 32));
    write_file("dat/pictures/substr6.tga", tga_solid(W, H, 0xFF000000u | colours[2], 32));
    ASSERT_TRUE(open("vq-schm", W, H));
    harness_set_time(1000);
    harness_attach(&h, 0);
    parse(0, "type,2");
    parse(0, "v1,10");
    EXPECT_EQ(state()->start, 1000);
    const struct {
        int32_t since, step, level;
    } cases[] = {{0, 0, 0},     {20, 0, 127}, {39, 0, 248}, {40, 1, 0},
                 {119, 2, 248}, {120, 0, 0},  {-1, 2, 248}, {100000, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(vq_schm_cycle_step(state(), 1000 + c.since), c.step) << c.since;
        EXPECT_EQ(vq_schm_fade_level(state(), 1000 + c.since), c.level) << c.since;
        harness_set_time(1000 + c.since);
        harness_render(&h, 0);
        const uint32_t want = crossfade(colours[c.step], colours[(c.step + 1) % 3], c.level);
        EXPECT_EQ(pixel(0, 0, 0), want) << c.since;
        EXPECT_EQ(pixel(0, W - 1, H - 1), want) << c.since;
    }
}

// Small, frame-sized, large and tall pictures under every scheme over a range of times and settings:
// every window is read inside its picture.
TEST_F(Schemes, EveryWindowStaysInsideItsPictureAtEveryTime) {
    const std::pair<int32_t, int32_t> sizes[] = {{64, 48}, {W, H}, {400, 300}, {100, 400}, {2, 2}};
    const char* const settings[] = {"v1,10", "v4,100000", "v5,100000", "v2,1", "v9,0", "v8,1"};
    for (const auto& [w, hgt] : sizes) {
        write_all(w, hgt);
        ASSERT_TRUE(open("vq-schm", W, H));
        harness_attach(&h, 0);
        for (int32_t type = 0; type <= 7; ++type) {
            parse(0, "type," + std::to_string(type));
            for (const char* s : settings) {
                parse(0, s);
                for (int32_t t : {0, 137, 500, 999, 1500, 2750, 10001, 123457}) step(t);
            }
            if (type == 1 || type == 3 || type == 5) {
                // The tick's window may exceed its picture; the render clips it.
                EXPECT_GE(state()->ww, 0) << w << " " << type;
            }
        }
        harness_close(&h);
    }
}

TEST_F(Schemes, ASchemeWithoutItsPicturesDrawsNothing) {
    ASSERT_TRUE(open("vq-schm", W, H)); // nothing loads; the init does not fail
    harness_attach(&h, 0);
    for (int32_t type = 0; type <= 6; ++type) {
        parse(0, "type," + std::to_string(type));
        parse(0, "v2,4");
        parse(0, "v3,3");
        std::fill_n(harness_frame(&h, 0), W * H, 0x00ABCDEFu);
        step(1234);
        EXPECT_EQ(lit(0), int64_t{W} * H) << type;
        EXPECT_EQ(pixel(0, W / 2, H / 2), 0xABCDEFu) << type;
    }
    // Structures smaller than the frame give scheme 2 nothing to cycle through.
    write_all(W - 16, H);
    harness_close(&h);
    ASSERT_TRUE(open("vq-schm", W, H));
    harness_attach(&h, 0);
    parse(0, "type,2");
    std::fill_n(harness_frame(&h, 0), W * H, 0x00ABCDEFu);
    step(50);
    EXPECT_EQ(pixel(0, 3, 3), 0xABCDEFu);
}

// Tiles as large as the frame width fit the work picture; zero divisors and counts draw nothing
// and divide by nothing.
TEST_F(Schemes, TilesAndDivisorsStayInBounds) {
    write_all(256, 192);
    ASSERT_TRUE(open("vq-schm", W, H));
    harness_attach(&h, 0);
    parse(0, "type,6");
    for (const char* line : {"v1,100000", "v2,1", "v3,1"}) parse(0, line);
    step(10);
    EXPECT_EQ(lit(0), int64_t{W} * H); // one tile over the whole frame
    parse(0, "v2,4");
    parse(0, "v3,3");
    parse(0, "v1,256");
    step(20);
    for (int32_t type = 0; type <= 6; ++type) {
        parse(0, "type," + std::to_string(type));
        for (int32_t v = 1; v <= 9; ++v) parse(0, "v" + std::to_string(v) + ",0");
        step(777);
        step(-5);
    }
    parse(0, "v2,200"); // cells narrower than two pixels: nothing to scale
    parse(0, "v3,100");
    parse(0, "type,6");
    step(30);
}

// The stripe scrolls by its speed and offset; a stripe narrower than the frame leaves the columns to
// its right as they were. The accelerating sum runs in 64 bits.
TEST_F(Schemes, TheStripeScrollsAndWrapsAroundItsHeight) {
    write_file("dat/pictures/stripe.tga",
               tga_of(80, 300, 32, [](int32_t, int32_t y) { return 0xFF000000u | uint32_t(y) << 4; }));
    ASSERT_TRUE(open("vq-schm", W, H));
    harness_set_time(0);
    harness_attach(&h, 0);
    for (const char* line : {"v1,0", "v3,5", "v4,0", "v5,0"}) parse(0, line);
    std::fill_n(harness_frame(&h, 0), W * H, 0x00ABCDEFu);
    for (int32_t n = 1; n <= 3; ++n) {
        step(0);
        const int32_t y = ((-5 * n) % 300 + 300) % 300;
        EXPECT_EQ(state()->y, y);
        for (int32_t r : {0, 4, 119})
            EXPECT_EQ(pixel(0, 10, r), uint32_t((r + y) % 300) << 4) << n << " " << r;
        EXPECT_EQ(pixel(0, 100, 50), 0xABCDEFu);
    }
    parse(0, "v1,100000");
    parse(0, "v2,1");
    for (int32_t t : {2000000000, 2100000000}) {
        step(t);
        EXPECT_GE(state()->y, 0);
        EXPECT_LT(state()->y, 300);
    }
}

// The panel's steps wrap over the seven drawings from any parsed type; reaching the tiles, from
// either side, sets their grid; each step runs the tick and restarts the cycles.
TEST_F(Schemes, ThePanelStepsWrapAndReachingTheTilesSetsTheirGrid) {
    write_file("dat/pictures/stripe.tga", tga_solid(80, 300, 0xFF000000u, 32));
    ASSERT_TRUE(open("vq-schm", W, H));
    harness_attach(&h, 0);
    SchemeState* s = state();
    vq_schm_step_type(s, -1, 500);
    EXPECT_EQ(s->type, 6);
    EXPECT_EQ(s->v1, 256);
    EXPECT_EQ(s->v2, 4);
    EXPECT_EQ(s->v3, 3);
    EXPECT_EQ(s->start, 500);
    s->v1 = 30;
    vq_schm_step_type(s, 1, 900);
    EXPECT_EQ(s->type, 0);
    EXPECT_EQ(s->v1, 30);
    EXPECT_EQ(s->start, 900);
    // The tick ran once on the stripe, before the restart: 400 ms x 30 / 10, less the offset of 3 the
    // tiles left, and the waves at 900 ms, wrapped into the stripe's 300 rows.
    EXPECT_EQ(s->y, 247);
    parse(0, "type,100000");
    vq_schm_step_type(s, 1, 0);
    EXPECT_EQ(s->type, 100001 % 7);
    vq_schm_step_type(s, 1, 0);
    EXPECT_EQ(s->type, 100002 % 7);
}

TEST_F(Schemes, LinesAreClampedAndSavedInOrder) {
    ASSERT_TRUE(open("vq-schm", W, H));
    harness_attach(&h, 0);
    for (const char* line : {"v1,-4", "v2,200000", "v3,3", "scheme,1", "type,6", "keep_bg,7"}) parse(0, line);
    EXPECT_EQ(harness_save(&h, 0),
              (std::vector<std::string>{"v1,0", "v2,100000", "v3,3", "v4,640", "v5,640", "v6,1000", "v7,2000",
                                        "v8,1000", "v9,2000", "scheme,1", "type,6", "keep_bg,1"}));
    // A reset brings the defaults back.
    harness_attach(&h, 0);
    EXPECT_EQ(state()->type, 0);
    EXPECT_EQ(state()->v1, 10);
}

} // namespace
} // namespace tv::test
