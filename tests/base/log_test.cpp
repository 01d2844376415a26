#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "base/startup_state.h"

namespace tv {
namespace {

std::vector<std::string> TITLES;
void record_title(const char* title) {
    TITLES.push_back(title);
}

std::vector<std::string> log_texts() {
    std::vector<std::string> out;
    for (LogCell* c = LOG_LIST; c && c->text; c = c->next) out.push_back(c->text);
    return out;
}

// The cells the list holds after n more calls: it grows up to its bound.
int32_t cells_after(int32_t before, int32_t n) {
    return std::min(before + n, LOG_HISTORY_MAX);
}

TEST(Log, AnimatesTitleWhileLoadingAndAlwaysGrowsTheList) {
    TITLES.clear();
    int before = log_list_count();
    uint8_t start = TITLE_INDEX;
    LOG_TITLE_SINK = record_title;
    for (int i = 0; i < 10; ++i) log("step %d", i);
    ASSERT_EQ(TITLES.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(TITLES[i], TITLE_FRAMES[(start + i) % 9]);
    ENGINE_RUNNING = 1;
    log("running");
    EXPECT_EQ(TITLES.size(), 10u);
    EXPECT_EQ(log_list_count(), cells_after(before, 11));
    ENGINE_RUNNING = 0;
    LOG_TITLE_SINK = nullptr;
    int64_t calls = log_calls();
    log("no window");
    EXPECT_EQ(log_list_count(), cells_after(before, 12));
    EXPECT_EQ(log_calls(), calls + 1);
    EXPECT_EQ(LOG_TAIL->text, nullptr);
}

TEST(Log, ListHoldsOnlyFrameTextsWhateverTheCallerPassed) {
    log("%s", "%n%n%s%x"); // outside text printed as an argument, never read as a format
    logf("> %s <", "%n%n%n");
    logf("%s", std::string(500, 'x').c_str()); // cut to 127 characters
    for (const std::string& text : log_texts()) {
        bool frame = false;
        for (int i = 0; i < 9; ++i) frame |= text == TITLE_FRAMES[i];
        EXPECT_TRUE(frame) << text;
    }
}

TEST(Log, BannerIsSevenSteps) {
    int before = log_list_count();
    int64_t calls = log_calls();
    log_banner();
    EXPECT_EQ(log_list_count(), cells_after(before, 7));
    EXPECT_EQ(log_calls(), calls + 7);
}

TEST(Log, ManyThreads) {
    int before = log_list_count();
    uint8_t start = TITLE_INDEX;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) log("thread line %d", i);
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(log_list_count(), cells_after(before, 1600));
    EXPECT_EQ(TITLE_INDEX, (start + 1600) % 9);
}

// A show that logs for hours keeps only the newest lines: the oldest cells go, in order.
TEST(Log, KeepsABoundedHistory) {
    for (int i = 0; i < LOG_HISTORY_MAX + 500; ++i) log("line %d", i);
    EXPECT_EQ(log_list_count(), LOG_HISTORY_MAX);
    std::vector<std::string> texts = log_texts();
    ASSERT_EQ(texts.size(), size_t(LOG_HISTORY_MAX));
    // The newest cell shows the frame before TITLE_INDEX, and each cell the frame after its older one.
    EXPECT_EQ(texts.back(), TITLE_FRAMES[(TITLE_INDEX + 8) % 9]);
    for (size_t i = 1; i < texts.size(); ++i) {
        int older = 0;
        while (texts[i - 1] != TITLE_FRAMES[older]) ++older;
        ASSERT_EQ(texts[i], TITLE_FRAMES[(older + 1) % 9]) << i;
    }
    EXPECT_EQ(LOG_LIST->prev, nullptr);
    EXPECT_EQ(LOG_TAIL->text, nullptr);
    EXPECT_EQ(LOG_TAIL->prev->next, LOG_TAIL);
}

} // namespace
} // namespace tv
