/*
 * Checks how changed window areas collect in a fixed-size global list: extending can widen the
 * last rectangle, adding appends, and both stop at the capacity or while a full redraw is pending.
 * The fixture empties the list and clears the redraw flag before each test.
 */
#include <gtest/gtest.h>

#include "platform/dirty_rects.h"
#include "platform/windows.h"

namespace tv {
namespace {

class DirtyRects : public ::testing::Test {
  protected:
    void SetUp() override {
        DIRTY_COUNT = 0;
        FULL_REDRAW = 0;
    }
};

TEST_F(DirtyRects, ExtendMergesARectangleThatContinuesTheLastOne) {
    window_dirty_extend(10, 20, 8, 8);
    window_dirty_extend(18, 20, 8, 8);
    // 10 + 8 = 18 on the same row with the same height, so the second call widens the entry to 16.
    ASSERT_EQ(DIRTY_COUNT, 1);
    EXPECT_EQ(DIRTY_RECTS[0].x, 10);
    EXPECT_EQ(DIRTY_RECTS[0].w, 16);
    EXPECT_EQ(DIRTY_RECTS[0].h, 8);
    // a gap, another row, another height: appended
    window_dirty_extend(30, 20, 8, 8);
    window_dirty_extend(38, 21, 8, 8);
    window_dirty_extend(46, 21, 8, 9);
    EXPECT_EQ(DIRTY_COUNT, 4);
    // add never merges
    window_dirty_add(54, 21, 8, 9);
    EXPECT_EQ(DIRTY_COUNT, 5);
}

TEST_F(DirtyRects, CapAndFullRedrawStopAdding) {
    for (int i = 0; i < DIRTY_CAPACITY + 10; ++i) window_dirty_add(i * 2, 0, 1, 1);
    EXPECT_EQ(DIRTY_COUNT, DIRTY_CAPACITY);
    window_dirty_extend(100000, 5, 1, 1);
    EXPECT_EQ(DIRTY_COUNT, DIRTY_CAPACITY);
    DIRTY_COUNT = 0;
    FULL_REDRAW = 1;
    window_dirty_add(0, 0, 4, 4);
    window_dirty_extend(0, 0, 4, 4);
    EXPECT_EQ(DIRTY_COUNT, 0);
}

} // namespace
} // namespace tv
