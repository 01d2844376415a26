// pemrin: the bubbles' seeding and their reseed above the frame, the clamps of the lines, the keys and
// the pointer, the credits picture, and the type that draws nothing.
#include <gtest/gtest.h>

#include "modules/presentation/pemrin/pemrin.h"
#include "platform/input_context.h"
#include "presentation_fixture.h"

namespace tv::test {
namespace {

using PemrinTest = PresentationTest;

TEST_F(PemrinTest, BubblesAreSeededInTheFrameAndReseededOnlyBelowMinus64) {
    harness_set_time(700);
    ASSERT_TRUE(open("pemrin", 320, 240));
    PemrinState* s = st<PemrinState>();
    int32_t eights = 0;
    for (const PemrinBubble& b : s->bubbles) {
        ASSERT_GE(b.bx, 0);
        ASSERT_LT(b.bx, 320);
        ASSERT_GE(b.by, 0);
        ASSERT_LT(b.by, 240);
        ASSERT_GE(b.period, 3000);
        ASSERT_LE(b.period, 3999);
        ASSERT_GE(b.swing, 16);
        ASSERT_LE(b.swing, 31);
        ASSERT_TRUE(b.speed == 7 || b.speed == 8);
        ASSERT_EQ(b.born, 700);
        eights += b.speed == 8;
    }
    EXPECT_GT(eights, 0);
    EXPECT_LT(eights, 64);
    // One bubble lands exactly on -64 and stays; one goes just past it and is seeded again.
    s->bubbles[0].by = -64 + 7.0f;
    s->bubbles[0].speed = 7;
    s->bubbles[1].by = -64 + 7.0f;
    s->bubbles[1].speed = 6.9f;
    s->bubbles[1].born = 0;
    harness_set_time(900);
    harness_tick(&h, 0, 49); // 49 / 7 = 7 rows
    EXPECT_EQ(s->bubbles[0].by, -64);
    EXPECT_GE(s->bubbles[1].by, 0);
    EXPECT_LT(s->bubbles[1].by, 240);
    EXPECT_EQ(s->bubbles[1].born, 900);
    // The bubbles draw blue.
    render_at(900);
    int64_t blue = 0;
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x) blue += pixel(x, y) != 0 && (pixel(x, y) >> 16) == 0;
    EXPECT_GT(blue, 100);
    EXPECT_EQ(blue, count_not(0));
}

TEST_F(PemrinTest, LinesAreClampedAndSavedInOrder) {
    ASSERT_TRUE(open("pemrin", 320, 240));
    struct Line {
        const char* text;
        int32_t type, x, y, level;
    };
    for (const Line l :
         {Line{"x,-500", 0, -200, 0, 0}, Line{"x,99999", 0, 320, 0, 0}, Line{"y,-201", 0, 320, -200, 0},
          Line{"y,241", 0, 320, 240, 0}, Line{"level,300", 0, 320, 240, 255},
          Line{"type,999", 255, 320, 240, 255}, Line{"size,3", 255, 320, 240, 255}}) {
        harness_parse(&h, 0, l.text);
        const PemrinState* s = st<PemrinState>();
        EXPECT_EQ(s->type, l.type) << l.text;
        EXPECT_EQ(s->x, l.x) << l.text;
        EXPECT_EQ(s->y, l.y) << l.text;
        EXPECT_EQ(s->level, l.level) << l.text;
    }
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"type,255", "x,320", "y,240", "level,255"}));
}

TEST_F(PemrinTest, KeysChooseTheLookAndThePointerPlacesTheCredits) {
    write_picture("pemrin/credits.tga", 40, 20, 0xFF804020);
    ASSERT_TRUE(open("pemrin", 320, 240));
    harness_input(&h, 0, key_down('3'));
    EXPECT_EQ(st<PemrinState>()->type, 2);
    harness_input(&h, 0, key_down('1', 1));
    EXPECT_EQ(st<PemrinState>()->type, 2) << "not with Ctrl";
    // The pointer moves the picture only with a button held.
    harness_input(&h, 0, pointer_event(0, InputPointer{50, 60, 0, 0, 0, 0}));
    EXPECT_EQ(st<PemrinState>()->x, 0);
    harness_input(&h, 0, pointer_event(0, InputPointer{50, 60, 0, 1, 0, 0}));
    EXPECT_EQ(st<PemrinState>()->x, 50);
    EXPECT_EQ(st<PemrinState>()->y, 60);
    // Added at level / 256.
    harness_parse(&h, 0, "level,128");
    render_at(0);
    EXPECT_EQ(pixel(50, 60), 0x402010u);
    EXPECT_EQ(pixel(89, 79), 0x402010u);
    EXPECT_EQ(pixel(90, 60), 0u);
    EXPECT_EQ(count_not(0), 40 * 20);
    // Partly off the frame: clipped.
    harness_parse(&h, 0, "x,-200");
    harness_parse(&h, 0, "y,-10");
    render_at(0);
    EXPECT_EQ(count_not(0), 0);
    harness_parse(&h, 0, "x,-30");
    render_at(0);
    EXPECT_EQ(count_not(0), 10 * 10);
    // Type 1 leaves the frame as it was.
    harness_input(&h, 0, key_down('2'));
    EXPECT_EQ(st<PemrinState>()->type, 1);
    fill(0x13579B);
    render_at(0);
    EXPECT_EQ(count_not(0x13579B), 0);
}

} // namespace
} // namespace tv::test
