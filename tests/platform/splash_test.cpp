/*
 * These tests drive the splash screen through its public functions and globals, mostly with a fake
 * window and a fake sleep that count their calls. The fixture installs both fakes and two flat
 * pictures before each test, then stops the splash and frees the pictures afterwards. The blend is
 * called directly and checked byte by byte, while the thread tests launch the splash, poll the
 * atomic counters and read the results once the stop has returned.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "base/config.h"
#include "base/file_fixture.h"
#include "base/mem.h"
#include "os/video_thread.h"
#include "platform/splash.h"

namespace tv {
namespace {

// The pixels come from malloc, so the caller owns them and hands them to free_picture. PIC_32
// takes four bytes a pixel and other kinds one, all set to the same value.
Picture make_picture(PictureKind kind, int32_t w, int32_t h, uint8_t value) {
    Picture p{};
    p.kind = kind;
    p.width = w;
    p.height = h;
    size_t bytes = size_t(w) * size_t(h) * (kind == PIC_32 ? 4 : 1);
    p.pixels = static_cast<uint8_t*>(std::malloc(bytes));
    std::memset(p.pixels, value, bytes);
    return p;
}

void free_picture(Picture* p) {
    std::free(p->pixels);
    *p = Picture{};
}

// The splash thread raises these counters while the test thread polls them, hence the atomics.
// SLEEPS needs its own lock because a vector cannot grow atomically.
std::atomic<int> PRESENTS{0}, OPENS{0}, CLOSES{0}, SLEEP_COUNT{0};
std::mutex SLEEPS_LOCK;
std::vector<int32_t> SLEEPS;

// Opening succeeds only at the exact splash size, so a launch that asked for other dimensions
// would see a failed open.
bool fake_open(int32_t w, int32_t h) {
    ++OPENS;
    return w == SPLASH_WIDTH && h == SPLASH_HEIGHT;
}
void fake_present(const uint32_t*, int32_t, int32_t) {
    ++PRESENTS;
}
void fake_close() {
    ++CLOSES;
}
// It records the delay and returns without waiting, so the redraw loop runs at full speed and the
// tests can check the delays themselves.
void fake_sleep(int32_t ms) {
    std::lock_guard<std::mutex> hold(SLEEPS_LOCK);
    SLEEPS.push_back(ms);
    ++SLEEP_COUNT;
}
const SplashWindow FAKE_WINDOW{fake_open, fake_present, fake_close};

struct SplashTest : ::testing::Test {
    void SetUp() override {
        config_clear();
        PRESENTS = OPENS = CLOSES = SLEEP_COUNT = 0;
        SLEEPS.clear();
        splash_set_window(&FAKE_WINDOW);
        SPLASH_SLEEP = fake_sleep;
        SPLASH_PIC = make_picture(PIC_32, SPLASH_WIDTH, SPLASH_HEIGHT, 200);
        SPLASH_MASK = make_picture(PIC_8, SPLASH_WIDTH, SPLASH_HEIGHT, 64);
    }
    void TearDown() override {
        // Stopping comes first because the splash thread may still be reading the pictures and
        // calling the window that the next steps take away.
        splash_stop();
        splash_restore_desktop();
        free_picture(&SPLASH_PIC);
        free_picture(&SPLASH_MASK);
        splash_set_window(nullptr);
        config_clear();
        // A clear request left set would blacken the background in a later test's blend.
        SPLASH_CLEAR = 0;
    }
};

// Sums above 255 are mirrored to 511 minus the sum: 300 gives 211 and 349 gives 162, while 249
// stays as it is. In the band the picture counts only by its mask, here 255 - 64 = 191, so 200 x
// 191 / 256 gives 149 with the fraction dropped.
TEST_F(SplashTest, BlendFoldsSumsBackAndWeighsTheBandByTheInvertedMask) {
    ASSERT_TRUE(splash_grab_desktop());
    EXPECT_EQ(SPLASH_MASK.pixels[0], 255 - 64);            // the band's mask is inverted
    EXPECT_EQ(SPLASH_MASK.pixels[SPLASH_BAND_PIXELS], 64); // the rest is not
    for (int32_t i = 0; i < SPLASH_BITS_SIZE; ++i) EXPECT_EQ(SPLASH_SAVED[i], 0) << i; // black background
    std::memset(SPLASH_SAVED, 100, SPLASH_BITS_SIZE);
    // Only this byte is raised, so one band pixel passes 255 and folds while its neighbours do
    // not.
    SPLASH_SAVED[0] = 200;
    splash_blend();
    // SPLASH_BITS holds three bytes a pixel, so this is the first byte of the sixth pixel after
    // the band.
    const int32_t below = 3 * (SPLASH_BAND_PIXELS + 5);
    EXPECT_EQ(SPLASH_BITS[below], 211);     // 100 + 200 = 300 folds to 211
    EXPECT_EQ(SPLASH_BITS[3 * 7 + 1], 249); // 100 + 200 x 191 / 256 = 100 + 149
    EXPECT_EQ(SPLASH_BITS[0], 162);         // 200 + 149 = 349 folds to 162
    splash_show();
    EXPECT_EQ(SPLASH_BITMAP[SPLASH_BAND_PIXELS + 5], 0xD3D3D3u);
    // A clear request blackens the background at the next redraw and is then taken back.
    SPLASH_CLEAR = 1;
    splash_blend();
    EXPECT_EQ(SPLASH_CLEAR, 0);
    EXPECT_EQ(SPLASH_BITS[below], 200);
    EXPECT_EQ(SPLASH_BITS[0], 149);
}

// Each refusal pairs one wrong picture with the fixture's good one, so it can only come from the
// picture that was swapped.
TEST_F(SplashTest, PicturesOfAnotherSizeOrKindDoNotFit) {
    Picture small = make_picture(PIC_32, 100, 100, 0);
    Picture grey = make_picture(PIC_8, SPLASH_WIDTH, SPLASH_HEIGHT, 0);
    Picture colour = make_picture(PIC_32, SPLASH_WIDTH, SPLASH_HEIGHT, 0);
    Picture none{};
    EXPECT_TRUE(splash_pictures_fit(SPLASH_PIC, SPLASH_MASK));
    EXPECT_FALSE(splash_pictures_fit(small, SPLASH_MASK));
    EXPECT_FALSE(splash_pictures_fit(grey, SPLASH_MASK));
    EXPECT_FALSE(splash_pictures_fit(SPLASH_PIC, colour));
    EXPECT_FALSE(splash_pictures_fit(SPLASH_PIC, none));
    EXPECT_FALSE(splash_pictures_fit(none, SPLASH_MASK));
    free_picture(&small);
    free_picture(&grey);
    free_picture(&colour);
}

// An uncompressed TGA: type 2 with 24 bits a pixel, or type 3 with 8.
std::string tga_bytes(uint8_t type, int32_t w, int32_t h, uint8_t value) {
    uint8_t depth = type == 3 ? 8 : 24;
    std::string b(18, '\0');
    b[2] = char(type);
    // Width and height are stored low byte first: 384 becomes 128 and then 1, since 1 x 256 + 128
    // = 384.
    b[12] = char(w & 255);
    b[13] = char(w >> 8);
    b[14] = char(h & 255);
    b[15] = char(h >> 8);
    b[16] = char(depth);
    b.append(size_t(w) * size_t(h) * (depth / 8), char(value));
    return b;
}

TEST_F(SplashTest, StartsWithPicturesOfTheRightSizeAndSkipsOthers) {
    test::TempFolder folder;
    const struct {
        int32_t pic_w, mask_w;
        uint8_t mask_type;
        bool runs;
    } cases[] = {{384, 384, 3, true}, {100, 384, 3, false}, {384, 383, 3, false}, {384, 384, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pic_w * 1000 + c.mask_w);
        test::write_file("dat/tarvelin/splash.tga", tga_bytes(2, c.pic_w, 256, 90));
        test::write_file("dat/tarvelin/splash_mask.tga", tga_bytes(c.mask_type, c.mask_w, 256, 128));
        splash_start();
        EXPECT_EQ(SPLASH_RUNNING, c.runs ? 1 : 0);
        // The file has three bytes a pixel but the loaded picture four, so this is the first byte
        // of the last pixel and shows that the data was read to its end.
        if (c.runs) EXPECT_EQ(SPLASH_PIC.pixels[4 * (SPLASH_PIXELS - 1)], 90);
        splash_stop();
        EXPECT_EQ(SPLASH_RUNNING, 0);
    }
}

TEST_F(SplashTest, DrawsInItsOwnWindowOfTheWindowLayer) {
    splash_set_window(nullptr);
    ASSERT_TRUE(splash_launch());
    // Polls for at most about 5 s, so a window that never opens fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 1000 && SLEEP_COUNT == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    splash_stop();
    EXPECT_GT(SLEEP_COUNT, 0); // the window opened under the dummy video driver and was drawn
    EXPECT_EQ(SPLASH_RUNNING, 0);
    os_video_stop();
}

TEST_F(SplashTest, MissingPicturesMeanNoSplash) {
    test::TempFolder folder;
    testing::internal::CaptureStderr();
    splash_start();
    EXPECT_TRUE(test::contains(testing::internal::GetCapturedStderr(), "no splash"));
    EXPECT_EQ(SPLASH_RUNNING, 0);
    // SetUp had put a picture here, so null shows that splash_start does not keep an earlier one
    // when the files are absent.
    EXPECT_EQ(SPLASH_PIC.pixels, nullptr);
    EXPECT_EQ(OPENS, 0);
    splash_stop(); // nothing runs: returns at once
}

TEST_F(SplashTest, ThreadRedrawsWithGrowingDelaysUntilStoppedAndJoined) {
    // Priority 0 makes the first delay 0, and the recorded 1, 2, 3 show it growing by one before
    // each of these sleeps.
    config_add_line("loader_priority=0");
    ASSERT_TRUE(splash_launch());
    EXPECT_EQ(SPLASH_RUNNING, 1);
    EXPECT_FALSE(splash_launch()); // one splash at a time
    for (int i = 0; i < 1000 && PRESENTS < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    splash_stop();
    EXPECT_EQ(SPLASH_RUNNING, 0);
    EXPECT_EQ(SPLASH_ACK, 1);
    EXPECT_EQ(OPENS, 1);
    EXPECT_EQ(CLOSES, 1);
    // SLEEPS is read without its lock because the splash thread has already been joined.
    ASSERT_GE(SLEEPS.size(), 3u);
    EXPECT_EQ(SLEEPS[0], 1);
    EXPECT_EQ(SLEEPS[1], 2);
    EXPECT_EQ(SLEEPS[2], 3);
    EXPECT_EQ(SPLASH_SAVED, nullptr);
}

TEST_F(SplashTest, AnAcknowledgementSetBeforeTheStopStillJoinsTheThread) {
    ASSERT_TRUE(splash_launch());
    SPLASH_ACK = 1; // the Esc path during loading
    splash_stop();
    EXPECT_EQ(SPLASH_RUNNING, 0);
    EXPECT_EQ(CLOSES, OPENS.load());
}

TEST_F(SplashTest, TwoThreadsStoppingAtOnceJoinItOnce) {
    ASSERT_TRUE(splash_launch());
    // Both calls may find the splash running, yet a thread can be joined only once; the single
    // close shows that it also ended once.
    std::thread other(splash_stop);
    splash_stop();
    other.join();
    EXPECT_EQ(SPLASH_RUNNING, 0);
    EXPECT_EQ(CLOSES, 1);
}

// A priority step is worth 25 ms: 4 gives 100, 99 would give 2475 but is capped at 500, and no
// setting counts like 1.
TEST(SplashDelay, FirstDelayFromLoaderPriority) {
    const struct {
        const char* line;
        int32_t delay;
    } cases[] = {
        {nullptr, 25}, {"loader_priority=0", 0}, {"loader_priority=4", 100}, {"loader_priority=99", 500}};
    for (const auto& c : cases) {
        config_clear();
        if (c.line) config_add_line(c.line);
        EXPECT_EQ(splash_first_delay(), c.delay) << (c.line ? c.line : "none");
    }
    config_clear();
}

} // namespace
} // namespace tv
