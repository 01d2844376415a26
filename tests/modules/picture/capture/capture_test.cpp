// capture on the module harness with the test pattern as its source (no camera is ever opened): the
// ring index, the display modes from labelled ring frames, flip, letterbox and crop sized from the
// frame, keys and lines, the published live picture, the pattern and the YUYV conversion, and two rows
// rendering while the source writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/frames.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/registry.h"
#include "modules/module_harness.h"
#include "modules/picture/capture/capture.h"
#include "os/capture.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv::test {
namespace {

// A unique label per source pixel, (x, y) counted from the top of the picture.
uint32_t label(int32_t x, int32_t y) {
    return uint32_t(x) | uint32_t(y) << 12;
}

InputEvent key(uint8_t k, bool lctrl = false) {
    InputEvent ev{};
    ev.type = INPUT_KEY_DOWN;
    ev.key = k;
    ev.lctrl = ev.ctrl = lctrl ? 1 : 0;
    return ev;
}

class CaptureTest : public ::testing::Test {
  protected:
    ModuleHarness h;
    void TearDown() override {
        harness_close(&h);
        capture_pattern_size(640, 480);
    }
    bool open(int32_t fw, int32_t fh, int32_t cw, int32_t ch, std::vector<std::string> extra = {}) {
        capture_pattern_size(cw, ch);
        std::vector<std::string> lines = {"source_capture", "capture_device=pattern"};
        lines.insert(lines.end(), extra.begin(), extra.end());
        return harness_open(&h, "capture", fw, fh, lines);
    }
    CaptureState* st(int row) { return static_cast<CaptureState*>(harness_row_state(&h, row)); }
    uint32_t pixel(int row, int x, int y) { return harness_frame(&h, row)[y * FRAME_WIDTH + x] & 0xFFFFFF; }
    // Writes the labelled picture into the ring slot shown next (rows stored bottom-up).
    static void label_ring(int32_t slot) {
        for (int32_t y = 0; y < capture::capture_height; ++y)
            for (int32_t x = 0; x < capture::capture_width; ++x)
                capture::ring[slot][(capture::capture_height - 1 - y) * capture::capture_width + x] =
                    label(x, y);
    }
};

TEST(CaptureIndex, DelaysRandomAndStepsPickTheRingSlot) {
    const struct {
        int32_t write, ring, delay;
        uint8_t random, back, forward;
        int32_t held, want, held_after;
    } cases[] = {
        {5, 16, 0, 0, 0, 0, 0, 5, 0},
        {5, 16, 32, 0, 0, 0, 0, 5, 0}, // 32 mod 16: the newest
        {5, 16, 3, 0, 0, 0, 0, 2, 0},
        {2, 16, 7, 0, 0, 0, 0, 11, 0}, // back past slot 0
        {5, 16, -3, 0, 0, 0, 0, 8, 0},
        {0, 1, 9, 0, 0, 0, 0, 0, 0},
        {5, 16, INT32_MAX, 0, 0, 0, 0, 6, 0},
        {5, 16, INT32_MIN, 0, 0, 0, 0, 5, 0},
        {5, 16, 0, 0, 1, 0, 0, 15, 15},
        {5, 16, 0, 0, 1, 0, 7, 6, 6}, // stepping back from the held slot
        {5, 16, 2, 0, 0, 1, 15, 14, 0},
        {5, 16, 0, 0, 0, 1, 3, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.write) + " " + std::to_string(c.delay) + " " + std::to_string(c.held));
        CaptureState s{};
        s.frame_delay = c.delay;
        s.random = c.random;
        s.step_back = c.back;
        s.step_forward = c.forward;
        s.held_index = c.held;
        EXPECT_EQ(capture_ring_index(&s, c.write, c.ring), c.want);
        EXPECT_EQ(s.held_index, c.held_after);
    }
    // Random: the calling thread's draws, inside the ring.
    CaptureState s{};
    s.random = 1;
    rand_seed(7);
    std::vector<int32_t> first;
    for (int i = 0; i < 20; ++i) first.push_back(capture_ring_index(&s, 0, 16));
    rand_seed(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(capture_ring_index(&s, 0, 16), first[size_t(i)]);
        EXPECT_GE(first[size_t(i)], 0);
        EXPECT_LT(first[size_t(i)], 16);
    }
}

TEST_F(CaptureTest, SmallCapturesOnAVgaFrameInEachDisplayMode) {
    ASSERT_TRUE(open(640, 480, 320, 240));
    EXPECT_EQ(capture::size_mode, 0);
    harness_attach(&h, 0);
    label_ring(capture::write_index.load());
    // Norm: each source pixel a 2 x 2 block.
    harness_parse(&h, 0, "320240_display_norm");
    harness_render(&h, 0);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {639, 479}, {100, 201}})
        EXPECT_EQ(pixel(0, x, y), label(x / 2, y / 2)) << x << "," << y;
    // Mesh 2x2: the pair (a, b) becomes a b b a over b a a b.
    harness_parse(&h, 0, "320240_display_mesh2x2");
    harness_render(&h, 0);
    for (int32_t j : {0, 5, 159})
        for (int32_t r : {0, 100, 239}) {
            const uint32_t a = label(2 * j, r), b = label(2 * j + 1, r);
            const uint32_t want[2][4] = {{a, b, b, a}, {b, a, a, b}};
            for (int32_t dy = 0; dy < 2; ++dy)
                for (int32_t dx = 0; dx < 4; ++dx)
                    EXPECT_EQ(pixel(0, 4 * j + dx, 2 * r + dy), want[dy][dx]) << j << "," << r;
        }
    // Mesh 4x4: c d over a b becomes a c b d / b d a c / c a d b / d b c a.
    harness_parse(&h, 0, "320240_display_mesh4x4");
    harness_render(&h, 0);
    for (int32_t j : {0, 77, 159})
        for (int32_t k : {0, 60, 119}) {
            const uint32_t c = label(2 * j, 2 * k), d = label(2 * j + 1, 2 * k);
            const uint32_t a = label(2 * j, 2 * k + 1), b = label(2 * j + 1, 2 * k + 1);
            const uint32_t want[4][4] = {{a, c, b, d}, {b, d, a, c}, {c, a, d, b}, {d, b, c, a}};
            for (int32_t dy = 0; dy < 4; ++dy)
                for (int32_t dx = 0; dx < 4; ++dx)
                    EXPECT_EQ(pixel(0, 4 * j + dx, 4 * k + dy), want[dy][dx]) << j << "," << k;
        }
    // Smooth: the doubler keeps the source pixels on the even positions.
    harness_parse(&h, 0, "320240_display_smooth");
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 0, 0), label(0, 0));
    EXPECT_EQ(pixel(0, 200, 100), label(100, 50));
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"320240_display_smooth", "frame_delay,0"}));
}

TEST_F(CaptureTest, OtherSizesGoThroughTheRemapTableRightWayUp) {
    // A VGA capture on a VGA frame: the rows in reverse order.
    ASSERT_TRUE(open(640, 480, 640, 480));
    EXPECT_EQ(capture::size_mode, 1);
    harness_attach(&h, 0);
    label_ring(capture::write_index.load());
    harness_render(&h, 0);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {639, 479}, {10, 300}})
        EXPECT_EQ(pixel(0, x, y), label(x, y));
    harness_close(&h);
    // Any other pair: the corners of the picture at the corners of the frame.
    ASSERT_TRUE(open(1280, 720, 640, 480));
    EXPECT_EQ(capture::size_mode, 2);
    harness_attach(&h, 0);
    label_ring(capture::write_index.load());
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 0, 0), label(0, 0));
    EXPECT_EQ(pixel(0, 1279, 0), label(639, 0));
    EXPECT_EQ(pixel(0, 0, 719), label(0, 479));
    EXPECT_EQ(pixel(0, 1279, 719), label(639, 479));
    EXPECT_EQ(pixel(0, 640, 0), label(640 * 639 / 1279, 0));
}

TEST_F(CaptureTest, FlipLetterboxAndCropAreSizedFromTheFrame) {
    ASSERT_TRUE(open(640, 480, 640, 480));
    harness_attach(&h, 0);
    label_ring(capture::write_index.load());
    const auto press = [&](uint8_t k) { harness_input(&h, 0, key(k)); };
    press('V');
    EXPECT_EQ(capture::flip, 1);
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 5, 0), label(5, 479));
    EXPECT_EQ(pixel(0, 5, 479), label(5, 0));
    press('V');
    // 16:9: a band of 640 x 9 / 16 = 360 rows between black bars of 60.
    press('W');
    harness_render(&h, 0);
    for (int32_t y : {0, 59, 420, 479}) EXPECT_EQ(pixel(0, 320, y), 0u) << y;
    EXPECT_NE(pixel(0, 320, 60), 0u);
    EXPECT_NE(pixel(0, 320, 419), 0u);
    press('W');
    // Wide full: the middle three quarters (480 x 360 from column 80, row 60) fill the frame.
    uint32_t* ring = capture::ring[capture::write_index.load()];
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x)
            ring[y * 640 + x] = x >= 80 && x < 560 && y >= 60 && y < 420 ? 0xFFFFFF : 0;
    press('Q');
    harness_render(&h, 0);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {320, 240}, {630, 10}, {10, 470}})
        EXPECT_EQ(pixel(0, x, y) & 0xF0F0F0, 0xF0F0F0u) << x << "," << y; // the scaler's weights
    press('Q');
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 0, 0), 0u);
    harness_close(&h);

    // On a 320 x 240 frame the bars are 30 rows; on a 16:9 frame there are none.
    for (const auto& [w, hgt, bar] : std::vector<std::tuple<int, int, int>>{{320, 240, 30}, {640, 360, 0}}) {
        ASSERT_TRUE(open(w, hgt, 640, 480, {"capture_16:9"}));
        EXPECT_EQ(capture::letterbox_16_9, 1);
        harness_attach(&h, 0);
        for (int32_t i = 0; i < capture::ring_size; ++i) label_ring(i);
        harness_render(&h, 0);
        if (bar > 0) {
            EXPECT_EQ(pixel(0, w / 2, bar - 1), 0u);
            EXPECT_EQ(pixel(0, w / 2, hgt - bar), 0u);
        }
        EXPECT_NE(pixel(0, w / 2, bar), 0u);
        EXPECT_NE(pixel(0, w / 2, hgt - bar - 1), 0u);
        harness_close(&h);
    }
}

TEST_F(CaptureTest, KeysLinesAndTheWheel) {
    ASSERT_TRUE(
        open(640, 480, 320, 240, {"capture_buffer_size=8", "capture_flip_vert", "capture_wide_full"}));
    EXPECT_EQ(capture::ring_size, 8);
    EXPECT_EQ(capture::flip, 1);
    EXPECT_EQ(capture::wide_full, 1);
    EXPECT_EQ(capture::letterbox_16_9, 0);
    harness_attach(&h, 0);
    EXPECT_EQ(capture::users.load(), 1);
    const auto press = [&](uint8_t k, bool ctrl = false) { harness_input(&h, 0, key(k, ctrl)); };
    for (uint8_t k : {'1', '2', '3', '4'}) {
        press(k);
        EXPECT_EQ(st(0)->display_mode, k - '1');
    }
    press('R');
    EXPECT_EQ(st(0)->random, 1);
    press('B'); // a step turns random off
    EXPECT_EQ(st(0)->random, 0);
    EXPECT_EQ(st(0)->step_back, 1);
    press('F');
    EXPECT_EQ(st(0)->step_back, 0);
    EXPECT_EQ(st(0)->step_forward, 1);
    press('F');
    EXPECT_EQ(st(0)->step_forward, 0);
    const int32_t delays[10] = {0, 1, 2, 3, 4, 6, 8, 12, 16, 32};
    for (uint8_t d = '0'; d <= '9'; ++d) {
        press(d, true);
        EXPECT_EQ(st(0)->frame_delay, delays[d - '0']);
    }
    // The wheel moves the delay within the ring.
    InputEvent wheel{};
    wheel.type = INPUT_POINTER;
    INPUT_SETS.wheel[3] = 3;
    harness_input(&h, 0, wheel);
    EXPECT_EQ(st(0)->frame_delay, 7);
    INPUT_SETS.wheel[3] = -20;
    harness_input(&h, 0, wheel);
    EXPECT_EQ(st(0)->frame_delay, 7);
    INPUT_SETS.wheel[3] = 20;
    harness_input(&h, 0, wheel);
    EXPECT_EQ(st(0)->frame_delay, 0);
    INPUT_SETS.wheel[3] = 0;
    // Lines: a delay far past the ring still shows a slot of it.
    harness_parse(&h, 0, "320240_display_mesh2x2");
    harness_parse(&h, 0, "frame_delay,2147483648");
    EXPECT_EQ(st(0)->frame_delay, INT32_MAX);
    harness_render(&h, 0);
    EXPECT_EQ(harness_save(&h, 0),
              (std::vector<std::string>{"320240_display_mesh2x2", "frame_delay,2147483647"}));
    // Freeze: the source writes nothing and the row holds the newest slot.
    press('C');
    EXPECT_EQ(capture::freeze.load(), 1);
    const int32_t before = capture::write_index.load();
    capture_step(capture::source);
    EXPECT_EQ(capture::write_index.load(), before);
    press('C');
    capture_step(capture::source);
    EXPECT_EQ(capture::write_index.load(), (before + 1) % 8);
    harness_detach(&h, 0);
    EXPECT_EQ(capture::users.load(), 0);
}

TEST_F(CaptureTest, ThePatternFillsTheRingWithTheShowClockAndTheLivePictureIsPublished) {
    ASSERT_TRUE(open(320, 240, 320, 240));
    EXPECT_EQ(capture_kind(capture::source), CAPTURE_PATTERN);
    harness_attach(&h, 0);
    // Nothing written yet: black.
    harness_set_time(0);
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 100, 100), 0u);
    // Each 40 ms of show time the pattern delivers its next frame into the next slot.
    std::vector<uint32_t> want(320 * 240);
    for (int32_t n = 0; n < 3; ++n) {
        harness_set_time(40 * n);
        harness_tick(&h, 0, 20);
        harness_tick(&h, 0, 20); // a second tick in the same step delivers nothing
        EXPECT_EQ(capture::write_index.load(), (n + 1) % 16);
        capture_pattern_draw(n, 320, 240, want.data());
        EXPECT_EQ(std::memcmp(capture::ring[capture::write_index.load()], want.data(), want.size() * 4), 0)
            << n;
    }
    // The frames move: the counter and the bars differ from frame to frame.
    std::vector<uint32_t> next(320 * 240);
    capture_pattern_draw(3, 320, 240, next.data());
    EXPECT_NE(std::memcmp(want.data(), next.data(), want.size() * 4), 0);

    Picture* live = picreg_find("<live-capture>");
    ASSERT_EQ(live, &capture::live_picture);
    const uint8_t* block = live->pixels;
    harness_set_time(100);
    harness_render(&h, 0);
    EXPECT_EQ(live->pixels32()[50 * 320 + 60], harness_frame(&h, 0)[50 * 320 + 60] | 0xFF000000u);
    // Once per show time: a second render of the same time leaves the picture as it is.
    const uint32_t kept = live->pixels32()[0];
    capture::ring[capture::write_index.load()][239 * 320] ^= 0x00FF00;
    harness_render(&h, 0);
    EXPECT_EQ(live->pixels32()[0], kept);
    harness_set_time(120);
    harness_render(&h, 0);
    EXPECT_EQ(live->pixels32()[0], (kept ^ 0x00FF00) | 0xFF000000u);
    EXPECT_EQ(live->pixels, block); // one pixel block for the run
}

// A device that is missing, or not a camera, gives the pattern; a name outside /dev/ is not opened at
// all, and says so.
TEST_F(CaptureTest, ADeviceThatCannotStreamGivesThePattern) {
    char folder[] = "/tmp/tvcapture-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/video0";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a camera", f);
    std::fclose(f);
    struct Case {
        std::string device, said;
    };
    const std::vector<Case> cases = {
        {"/dev/nonexistent-video9", "/dev/nonexistent-video9 cannot stream: the test pattern plays"},
        {"/dev/null", "/dev/null cannot stream: the test pattern plays"},
        {"99", "/dev/video99 cannot stream: the test pattern plays"},
        {file, file + " names no device under /dev/: the test pattern plays"},
        {"/dev/../" + file.substr(1), "names no device under /dev/: the test pattern plays"},
        {"video0", "video0 names no device under /dev/: the test pattern plays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        capture_pattern_size(320, 240);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(harness_open(&h, "capture", 320, 240, {"source_capture", "capture_device=" + c.device}));
        const std::string err = testing::internal::GetCapturedStderr();
        std::string said = c.said; // configuration values are read in lower case
        for (char& ch : said) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(err.find(said), std::string::npos) << err;
        EXPECT_EQ(capture_kind(capture::source), CAPTURE_PATTERN);
        EXPECT_EQ(capture::capture_width, 320);
        harness_close(&h);
    }
    std::remove(file.c_str());
    ::rmdir(folder);
}

TEST_F(CaptureTest, TwoRowsRenderWhileTheSourceWrites) {
    ASSERT_TRUE(open(320, 240, 320, 240));
    harness_attach(&h, 1);
    harness_attach(&h, 2);
    harness_input(&h, 2, key('R'));
    std::atomic<bool> stop{false};
    std::atomic<int32_t> delivered{0};
    std::thread source([&] {
        while (!stop.load()) {
            capture_step(capture::source);
            delivered.fetch_add(1);
            std::this_thread::yield();
        }
    });
    for (int32_t frame = 0; frame < 60; ++frame) {
        harness_set_time(frame * 20);
        harness_render_rows(&h, 0x6, 3);
    }
    // Wait, with a generous deadline, until the source has written into the ring while rows rendered.
    for (int i = 0; i < 5000 && delivered.load() < 20; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop.store(true);
    source.join();
    EXPECT_GE(delivered.load(), 20);
}

TEST(CaptureYuyv, StudioRangeColoursBottomUp) {
    // Two rows of three pixels (the third from a pair of its own), rows of 16 bytes with padding:
    // black, white, red over blue, blue, yellow.
    const uint8_t yuyv[32] = {16, 128, 235, 128, 81,  90, 81,  240, 0, 0, 0, 0, 0, 0, 0, 0,
                              41, 240, 41,  110, 210, 16, 170, 146, 0, 0, 0, 0, 0, 0, 0, 0};
    uint32_t out[6] = {};
    capture_yuyv_to_bgra(yuyv, 3, 2, 16, out);
    const uint32_t want[6] = {0x0000FF, 0x0000FF, 0xFFFF00, 0x000000, 0xFFFFFF, 0xFF0000}; // the top row last
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], want[i]) << i;
}

} // namespace
} // namespace tv::test
