#include "base/work_share.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tv {
namespace {

// Every item is run exactly once, in parts that start at multiples of the grain, whether the calling
// thread runs them alone or helpers take some.
void expect_each_item_once(int64_t items, int64_t grain, int32_t helpers) {
    std::vector<std::atomic<int32_t>> seen(static_cast<size_t>(items > 0 ? items : 1));
    std::atomic<int32_t> busy{helpers + 1};
    std::vector<std::thread> threads;
    for (int32_t h = 0; h < helpers; ++h) threads.emplace_back([&] { work_share_help(busy); });
    bool aligned = true;
    work_share(items, grain, [&](int64_t first, int64_t count) {
        if (first % grain != 0 && grain > 1) aligned = false;
        for (int64_t i = first; i < first + count; ++i) seen[static_cast<size_t>(i)].fetch_add(1);
    });
    work_share_done(busy);
    for (int32_t h = 0; h < helpers; ++h) work_share_done(busy);
    for (auto& t : threads) t.join();
    for (int64_t i = 0; i < items; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)].load(), 1) << "item " << i;
    EXPECT_TRUE(aligned);
}

TEST(WorkShare, EveryItemRunsOnceAloneAndWithHelpers) {
    struct Case {
        int64_t items, grain;
        int32_t helpers;
    } cases[] = {{0, 1, 0},       {1, 1, 0},     {7, 1, 0},   {720, 1, 0}, {720, 1, 3},
                 {921600, 64, 3}, {1000, 64, 2}, {65, 64, 1}, {64, 64, 3}, {9, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, grain " << c.grain << ", " << c.helpers);
        expect_each_item_once(c.items, c.grain, c.helpers);
    }
}

TEST(WorkShare, HelpersTakePartsAndAPassSharedInsideAPartRunsEachItemOnce) {
    std::atomic<int32_t> busy{2};
    std::atomic<int32_t> helper_parts{0};
    std::thread helper([&] { work_share_help(busy); });
    const std::thread::id caller = std::this_thread::get_id();
    // Each part waits (generously) for the helper to have taken a part, so both run parts.
    std::atomic<int32_t> inner_items{0};
    work_share(8, 1, [&](int64_t, int64_t) {
        if (std::this_thread::get_id() != caller) {
            helper_parts.fetch_add(1);
        } else {
            for (int i = 0; i < 2000 && helper_parts.load() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A pass shared inside a part takes the other slot (or runs alone): each item still once.
        work_share(100, 1,
                   [&](int64_t, int64_t count) { inner_items.fetch_add(static_cast<int32_t>(count)); });
    });
    work_share_done(busy);
    work_share_done(busy);
    helper.join();
    EXPECT_GT(helper_parts.load(), 0);
    EXPECT_EQ(inner_items.load(), 800);
}

TEST(WorkShare, PassesSharedFromSeveralThreadsAtOnceEachRunEveryItemOnce) {
    // Three threads share passes at once while a helper waits: two find a slot, the third runs alone.
    constexpr int32_t POSTERS = 3, ROUNDS = 200, ITEMS = 720;
    std::atomic<int32_t> busy{POSTERS + 1};
    std::vector<std::vector<int32_t>> seen(POSTERS, std::vector<int32_t>(ITEMS, 0));
    std::thread helper([&] { work_share_help(busy); });
    std::vector<std::thread> posters;
    for (int32_t p = 0; p < POSTERS; ++p)
        posters.emplace_back([&, p] {
            for (int32_t round = 0; round < ROUNDS; ++round)
                work_share(ITEMS, 1, [&](int64_t first, int64_t count) {
                    for (int64_t i = first; i < first + count; ++i) ++seen[size_t(p)][size_t(i)];
                });
            work_share_done(busy);
        });
    for (auto& t : posters) t.join();
    work_share_done(busy);
    helper.join();
    for (int32_t p = 0; p < POSTERS; ++p)
        for (int32_t i = 0; i < ITEMS; ++i) ASSERT_EQ(seen[size_t(p)][size_t(i)], ROUNDS) << p << " " << i;
}

} // namespace
} // namespace tv
