// barok: its tables from the fixed seed, the band it publishes, the flash's 300 ms, the script lines,
// and two rows rendering at once while a flash tree is grown.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "base/random.h"
#include "modules/fft_band.h"
#include "modules/generative/barok/barok.h"
#include "modules/harness_fixture.h"

namespace tv {
namespace {

using test::HarnessModule;

constexpr double PI = 3.141592653589793;

// The generator as the show's scripts rely on it.
struct Draws {
    uint32_t state;
    // Advances the state modulo 2^32 and returns its bits 16 to 30, a value from 0 to 32767. From
    // state 1 the new state is 214013 + 2531011 = 2745024, and dividing by 65536 gives 41, the
    // first value expected of rand_next below.
    int32_t next() {
        state = state * 214013u + 2531011u;
        return int32_t(state >> 16 & 0x7FFF);
    }
};

TEST(Barok, TheFirstBranchesAndSpiralsComeFromTheSeedsDraws) {
    rand_seed(1);
    for (int32_t want : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(rand_next(), want);

    HarnessModule m("barok", 320, 240);
    // A separate generator with the tables' seed recomputes the expected values. Each check below
    // consumes a draw, so the checks must stay in the order in which the module draws; moving or
    // dropping one shifts all that follow.
    Draws d{703983};
    // Branch 0 heads group 0 at the bottom centre: four draws.
    const BarokBranch& b0 = BAROK_BRANCH[0];
    EXPECT_EQ(b0.link, -1);
    EXPECT_EQ(b0.start.x, 160);
    EXPECT_EQ(b0.start.y, 239);
    EXPECT_EQ(b0.angle, 0.0);
    // The ranges are -128..127 for d1.x, -191..-64 for d1.y, -512..511 for d2.x and -64..63 for
    // d2.y. As d1.y is never positive, the first step points up the screen.
    EXPECT_EQ(b0.d1.x, d.next() % 256 - 128);
    EXPECT_EQ(b0.d1.y, -(d.next() % 128) - 64);
    EXPECT_EQ(b0.d2.x, d.next() % 1024 - 512);
    EXPECT_EQ(b0.d2.y, d.next() % 128 - 64);
    // Branches 1 and 2 (levels 1 and 2) draw their link first, then their narrower steps.
    for (int32_t e = 1; e <= 2; ++e) {
        const BarokBranch& b = BAROK_BRANCH[e];
        SCOPED_TRACE(e);
        EXPECT_EQ(b.link, d.next() % 20 + 8);
        // The range narrows with the level but stays centred: level 1 draws from 232 values,
        // -116..115, and level 2 from 208 values, -104..103.
        EXPECT_EQ(b.d1.x, d.next() % (256 - 24 * e) - (128 - 12 * e));
        EXPECT_EQ(b.d1.y, -(d.next() % (128 - 8 * e)) - 64);
        EXPECT_EQ(b.d2.x, d.next() % (1024 - 96 * e) - (512 - 48 * e));
        EXPECT_EQ(b.d2.y, d.next() % (128 - 6 * e) - (64 - 3 * e));
        EXPECT_GE(b.link, 8);
        EXPECT_LE(b.link, 27);
    }
    // Groups hold eight branches, and each group turns by a further -PI/16. Branch 8 heads group
    // 1, hence its link of -1; branch 511 lies in group 511 / 8 = 63.
    EXPECT_DOUBLE_EQ(BAROK_BRANCH[8].angle, -PI / 16);
    EXPECT_DOUBLE_EQ(BAROK_BRANCH[511].angle, -63 * PI / 16);
    EXPECT_EQ(BAROK_BRANCH[8].link, -1);

    // The spirals follow the 64 x 4 + 448 x 5 branch draws.
    for (int32_t i = 14; i < 64 * 4 + 448 * 5; ++i) d.next();
    // The loop above starts at 14 because branches 0 to 2 already took 4 + 5 + 5 draws, and it
    // ends at 256 + 2240 = 2496. This further draw is skipped because none of the spiral values
    // checked here depends on it.
    d.next();
    const int32_t r2 = d.next(), r3 = d.next(), r4 = d.next();
    const BarokSpiral& s = BAROK_SPIRAL[0];
    // Both divisions are integer divisions, so the step is either 8 or 9 and h0 is a whole number
    // from 5 to 20. Dividing as floats would give other values.
    const float step = float(8 + (r2 % 48) / 32), h0 = float((r3 & 511) / 32 + 5);
    EXPECT_FLOAT_EQ(s.rotation, float((r4 & 127) * 2 * PI / 128));
    EXPECT_FLOAT_EQ(s.x[10], step * 10 * std::sin(2.5f));
    EXPECT_FLOAT_EQ(s.y[10], 10 * (h0 + 1.0f));
}

TEST(Barok, ATreeOfDepthEightFills255SegmentsAndTheTableHoldsTwoAndAPart) {
    HarnessModule m("barok", 320, 240);
    barok_tree_build(4321);
    const BarokSegment* t = barok_tree();
    // A binary tree of depth 8 has 2^8 - 1 = 255 segments, so roots stand at 0, 255 and 510. The
    // segment after a root has depth 7 because a branch is stored directly behind its parent.
    for (int32_t start : {0, 255, 510}) EXPECT_EQ(t[start].depth, 8) << start;
    EXPECT_EQ(t[1].depth, 7);
    EXPECT_EQ(t[511].depth, 7);
    for (int32_t i = 0; i < BAROK_SEGMENTS; ++i) {
        ASSERT_GE(t[i].depth, 1);
        ASSERT_LE(t[i].depth, 8);
    }
    // Grown from the same seed, the same tree; the previous one stays in the other buffer.
    BarokSegment copy[BAROK_SEGMENTS];
    // The copy is needed because two buffers take turns: the build from 1234 goes to the other
    // one, and the second build from 4321 overwrites the buffer t points to.
    std::copy(t, t + BAROK_SEGMENTS, copy);
    barok_tree_build(1234);
    EXPECT_NE(barok_tree(), t);
    barok_tree_build(4321);
    EXPECT_EQ(barok_tree(), t);
    for (int32_t i = 0; i < BAROK_SEGMENTS; ++i) {
        ASSERT_EQ(t[i].depth, copy[i].depth);
        ASSERT_EQ(t[i].x1, copy[i].x1);
    }
}

TEST(Barok, TheBandFollowsTheRootAndTheSpreadWithItsPause) {
    HarnessModule m("barok", 320, 240);
    harness_set_time(1000);
    harness_attach(&m.h, 0);
    struct Step {
        int32_t time;
        const char* line; // parsed before the render
        int32_t top, bottom;
    };
    const Step steps[] = {
        {1000, nullptr, 239, 239},         {5000, nullptr, 239, 239},
        {5000, "scale", 239, 239},         {9000, nullptr, 239 - 160, 239 + 160},
        {9000, "scale_pause,1", 79, 399},  {13000, nullptr, 79, 399},
        {15000, "scale_pause,0", 79, 399}, {17000, nullptr, 239 - 240, 239 + 240},
    };
    for (const Step& s : steps) {
        harness_set_time(s.time);
        if (s.line) harness_parse(&m.h, 0, s.line);
        harness_render(&m.h, 0);
        EXPECT_EQ(FFT_BAND_TOP.load(), s.top) << s.time << " " << (s.line ? s.line : "");
        EXPECT_EQ(FFT_BAND_BOTTOM.load(), s.bottom) << s.time;
    }
    // With zoom the root rises by 500 (k - 1) and its offset from the middle grows by k.
    harness_set_time(20000);
    // Row 1 never gets "scale", so its spread is zero and the band's top shows the root's position
    // alone.
    harness_attach(&m.h, 1);
    harness_parse(&m.h, 1, "zoom");
    harness_set_time(25000); // k = 2
    harness_render(&m.h, 1);
    // This is 120 + 2 * 119 - 500 = -142: the published band may lie above the frame and is not
    // clamped to it.
    EXPECT_EQ(FFT_BAND_TOP.load(), int32_t(120 + 2 * (239 - 120) - 500));
}

TEST(Barok, AFlashStillDrawsAt300MsAndEndsAt301) {
    HarnessModule m("barok", 320, 240);
    harness_attach(&m.h, 0);
    // Without the other drawing, the lit pixels counted below come from the flash alone.
    harness_parse(&m.h, 0, "only_flash");
    harness_set_time(10000);
    harness_parse(&m.h, 0, "flash");
    EXPECT_EQ(m.state<BarokState>(0)->flash_time, 10000);
    harness_render(&m.h, 0);
    EXPECT_EQ(m.count_lit(0), 0) << "no segment at 0 ms";
    harness_set_time(10150);
    harness_render(&m.h, 0);
    const int32_t half = m.count_lit(0);
    EXPECT_GT(half, 0);
    harness_set_time(10300);
    harness_render(&m.h, 0);
    EXPECT_GT(m.count_lit(0), half);
    bool grey[256] = {};
    for (int32_t i = 0; i < 320 * 240; ++i) {
        const uint32_t p = m.frame(0)[i];
        ASSERT_TRUE((p & 0xFF) == (p >> 16 & 0xFF) && (p & 0xFF) == (p >> 8 & 0xFF));
        grey[p & 0xFF] = true;
    }
    // Each depth has its own grey, from 45 at depth 1 to 255 at depth 8. Finding all eight shows
    // that the whole tree is drawn at 300 ms, down to its last level.
    for (int32_t depth = 1; depth <= 8; ++depth) EXPECT_TRUE(grey[30 * depth + 15]) << depth;
    EXPECT_EQ(m.state<BarokState>(0)->flash_time, 10000);
    // The flash ends when more than 300 ms have passed, so one millisecond decides it. The render
    // that finds it over also resets flash_time to 0, the value for no flash.
    harness_set_time(10301);
    harness_render(&m.h, 0);
    EXPECT_EQ(m.count_lit(0), 0);
    EXPECT_EQ(m.state<BarokState>(0)->flash_time, 0);
}

TEST(Barok, BranchesGrowInFromTheBottomCentreOverBlack) {
    HarnessModule m("barok", 640, 480);
    harness_set_time(0);
    harness_attach(&m.h, 0);
    harness_render(&m.h, 0);
    EXPECT_EQ(m.count_lit(0), 0);
    int32_t lit_before = 0;
    for (int32_t n = 1; n <= 20; ++n) {
        harness_tick(&m.h, 0, 200); // 40 steps of growth each
        harness_render(&m.h, 0);
        const int32_t lit = m.count_lit(0);
        // Growth adds to the curves and removes nothing, so the lit count may stand still between
        // two ticks but must not drop.
        EXPECT_GE(lit, lit_before) << n;
        lit_before = lit;
    }
    EXPECT_FLOAT_EQ(m.state<BarokState>(0)->modes.growth, 800.0f);
    int64_t sum_x = 0, lowest = 0, count = 0;
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            const uint32_t p = m.pixel(0, x, y);
            if ((p & 0xFFFFFF) == 0) continue;
            ASSERT_TRUE((p & 0xFF) == (p >> 16 & 0xFF) && (p & 0xFF) == (p >> 8 & 0xFF)) << "white lines";
            sum_x += x;
            // As y runs downwards, the largest y is the lowest lit row. It must be among the last
            // ten of the 480 rows, where the branches are rooted.
            lowest = std::max<int64_t>(lowest, y);
            ++count;
        }
    ASSERT_GT(count, 0);
    EXPECT_GE(lowest, 470);
    EXPECT_NEAR(double(sum_x) / count, 320, 160);
    harness_parse(&m.h, 0, "stop");
    harness_tick(&m.h, 0, 200);
    // A tick of the same length added 40 before; after "stop" it adds nothing, so the growth stays
    // at 20 * 40 = 800.
    EXPECT_FLOAT_EQ(m.state<BarokState>(0)->modes.growth, 800.0f);
}

TEST(Barok, ScriptLinesSetTheRowKeysAndKnobsTheTemplate) {
    HarnessModule m("barok", 320, 240);
    harness_attach(&m.h, 2);
    harness_set_time(777);
    for (const char* line : {"rot", "flow", "zoom", "zoom_pause", "fft_scale,-20", "Stop", "nonsense,1"})
        harness_parse(&m.h, 2, line);
    const BarokState* st = m.state<BarokState>(2);
    EXPECT_EQ(st->modes.rot, 1);
    EXPECT_EQ(st->modes.flow, 1);
    EXPECT_EQ(st->modes.flow_start, 777);
    EXPECT_EQ(st->modes.zoom_start, 777);
    EXPECT_EQ(st->modes.zoom_pause_time, 777);
    EXPECT_EQ(st->fft_scale, -20) << "a plain number";
    EXPECT_EQ(st->modes.show, 0);
    // G alone sets green to 255, while T with Ctrl held must leave red at 0. The knob event turns
    // row 2's knob 2 by two steps of 8, giving blue 16.
    harness_input(&m.h, 2, test::key_down('G'));
    harness_input(&m.h, 2, test::key_down('T', 1));
    harness_input(&m.h, 2, test::knob_event(2, 2, 2));
    EXPECT_EQ(BAROK_TEMPLATE.colour.green_level, 255);
    EXPECT_EQ(BAROK_TEMPLATE.colour.red_level, 0);
    EXPECT_EQ(BAROK_TEMPLATE.colour.blue_level, 16);
    // Keys and knobs reach the template but not the showing row. Saving reads the template, so the
    // saved lines differ from the row's own levels.
    EXPECT_EQ(st->colour.green_level, 0);
    EXPECT_EQ(harness_save(&m.h, 2),
              (std::vector<std::string>{"red_level,0", "green_level,255", "blue_level,16"}));
    harness_parse(&m.h, 2, "red_level,40"); // saved, not read back
    EXPECT_EQ(BAROK_TEMPLATE.colour.red_level, 0);
    // Attaching again starts the row afresh: the modes set by the lines are gone, and green is 0
    // although the template still holds 255.
    harness_attach(&m.h, 2);
    EXPECT_EQ(m.state<BarokState>(2)->modes.rot, 0);
    EXPECT_EQ(m.state<BarokState>(2)->colour.green_level, 0);
}

// Four rows render at once, row 0 on this thread and the others as render workers, while the engine
// thread's parse grows new flash trees (threads of the test's own: the harness never parses while its
// workers render); then the harness's three workers render a flash, and each row rendered alone
// afterwards gives the same picture.
TEST(Barok, RowsRenderTheirOwnCurvesAtOnceWhileAFlashTreeGrows) {
    HarnessModule m("barok", 320, 240);
    harness_set_time(5000);
    for (int32_t r = 0; r < 4; ++r) harness_attach(&m.h, r);
    harness_parse(&m.h, 1, "zoom");
    harness_parse(&m.h, 2, "flow");
    harness_parse(&m.h, 3, "scale");
    for (int32_t r = 0; r < 4; ++r) harness_parse(&m.h, r, "flash");
    for (int32_t frame = 0; frame < 12; ++frame) {
        harness_set_time(5200 + 20 * frame);
        std::vector<std::thread> workers;
        // Each thread takes its own copy of r, since the loop changes that variable while the
        // threads run. The module can be captured by reference because the threads are joined
        // within the frame.
        for (int32_t r = 1; r < 4; ++r) workers.emplace_back([&m, r] { harness_render(&m.h, r); });
        // Frames 0, 3, 6 and 9 start a new flash on row 0 while rows 1 to 3 may be reading the
        // current tree. This is the overlap that the two tree buffers have to withstand.
        if (frame % 3 == 0) harness_parse(&m.h, 0, "flash");
        harness_render(&m.h, 0);
        // Ticks change the state that a render reads, so the workers must have finished before the
        // rows are ticked.
        for (std::thread& t : workers) t.join();
        for (int32_t r = 0; r < 4; ++r) harness_tick(&m.h, r, 20);
    }
    harness_set_time(6000);
    for (int32_t r = 0; r < 4; ++r) harness_parse(&m.h, r, "flash");
    harness_set_time(6100);
    harness_render_rows(&m.h, 0xF, 3);
    std::vector<std::vector<uint32_t>> together;
    // The pictures are copied because the single renders below draw into the same frames. Time and
    // state stay as they are in between, so the two pictures of a row must match exactly.
    for (int32_t r = 0; r < 4; ++r) together.emplace_back(m.frame(r), m.frame(r) + 320 * 240);
    for (int32_t r = 0; r < 4; ++r) {
        harness_render(&m.h, r);
        EXPECT_TRUE(std::equal(together[r].begin(), together[r].end(), m.frame(r))) << r;
        EXPECT_GT(m.count_lit(r), 0);
    }
    // Row 1 zooms and row 0 does not. Equal pictures would mean that the rows share curve data,
    // which the comparison of each row with itself could miss.
    EXPECT_FALSE(together[0] == together[1]);
}

} // namespace
} // namespace tv
