/*
 * Allocates the global work frames and checks their size, alignment and distinctness, then a
 * failed allocation, then the accepted dimensions. Each allocating test sets FRAME_WIDTH and
 * FRAME_HEIGHT first, as the byte counts follow from them. Memory is compared as a change in
 * MEM_TOTAL, so earlier allocations do not count.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/frames.h"
#include "base/mem.h"
#include "base/random.h"
#include "base/startup_state.h"

namespace tv {
namespace {

// Holds the addresses of the slots, not the frames, so swapping through it changes the globals.
std::vector<FrameSlot*> all_slots() {
    std::vector<FrameSlot*> slots = {&MIX_FRAME, &OUTPUT_FRAME, &CUT_WORK_FRAME, &CUT_SNAPSHOT_FRAME,
                                     &LAYOUT_COPY_FRAME};
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        slots.push_back(&CHANNEL_SCRATCH[c]);
        slots.push_back(&CHANNEL_SCRATCH2[c]);
    }
    for (FrameSlot& s : RENDER_HISTORY) slots.push_back(&s);
    return slots;
}

TEST(Frames, WorkFramesAtFullSize) {
    FRAME_WIDTH = 1280;
    FRAME_HEIGHT = 720;
    // One spare row is included: 1280 x 721 x 4 bytes, and 21 such frames make 77521920.
    EXPECT_EQ(frame_bytes(), 3691520u);
    int64_t before = MEM_TOTAL;
    engine_alloc_frames();
    EXPECT_EQ(MEM_TOTAL - before, 77521920);
    std::vector<FrameSlot*> slots = all_slots();
    ASSERT_EQ(slots.size(), size_t{WORK_FRAME_COUNT});
    // The spare row is there and zero.
    for (int x = 0; x < FRAME_WIDTH; ++x) ASSERT_EQ(MIX_FRAME[FRAME_WIDTH * FRAME_HEIGHT + x], 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(MIX_FRAME) % 32, 0u);

    rand_seed(7);
    // Both draws may pick one slot, so a swap with itself must keep the frame.
    for (int i = 0; i < 1000; ++i)
        mem_swap(slots[rand_next() % slots.size()], slots[rand_next() % slots.size()]);
    std::set<FrameSlot> distinct;
    for (FrameSlot* s : slots) {
        ASSERT_NE(*s, nullptr);
        distinct.insert(*s);
    }
    EXPECT_EQ(distinct.size(), slots.size());
}

TEST(Frames, FailedAllocationLeavesNullAndRaisesTheFlag) {
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    RESOURCE_ERROR = 0;
    int64_t before = MEM_TOTAL;
    mem_fail_next(1);
    engine_alloc_frames();
    EXPECT_EQ(MIX_FRAME, nullptr);
    EXPECT_NE(OUTPUT_FRAME, nullptr);
    EXPECT_EQ(RESOURCE_ERROR, 1);
    // 20 of the 21 frames are counted; the failed one adds nothing.
    EXPECT_EQ(MEM_TOTAL - before, int64_t{20} * 160 * 121 * 4);
}

// 168 lies in range but is no multiple of 16; 144 and 4112 are multiples outside 160 to 4096.
TEST(Frames, SizeCheck) {
    struct Case {
        int64_t w, h;
        bool ok;
    } cases[] = {{1280, 720, true}, {160, 120, true},   {4096, 2048, true}, {144, 120, false},
                 {168, 120, false}, {4112, 720, false}, {320, 119, false},  {320, 2049, false},
                 {0, 0, false},     {-16, 240, false}};
    for (const Case& c : cases) EXPECT_EQ(frame_size_valid(c.w, c.h), c.ok) << c.w << "x" << c.h;
}

} // namespace
} // namespace tv
