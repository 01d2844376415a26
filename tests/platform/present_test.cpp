/*
 * Draws a synthetic frame into a guarded back buffer and checks which pixels were written, where
 * they came from and that nothing outside the target changed. Each test calls make_frame, which
 * sets the frame size, the scanline window and OUTPUT_FRAME, then adjusts the OUTPUT_ settings and
 * calls a draw function on a Target. Frame pixels encode their own row and column, so a single
 * output pixel tells which source position it was sampled from. The settings are globals, so
 * make_frame has to come before a test changes the scanline window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/startup_state.h"
#include "gfx/scale.h"
#include "platform/display_settings.h"
#include "platform/present.h"

namespace tv {
namespace {

constexpr uint32_t GUARD = 0xDEADBEEFu;
// Pixels from make_frame have zero in their upper two bytes, so a copied one can't be mistaken for
// this value.
constexpr uint32_t UNTOUCHED = 0xFF123456u; // gfx_scale keeps the fourth byte, so written pixels differ

// A back buffer with two guard rows above and below and guard columns past the width.
struct Target {
    int32_t w, h, pitch_px;
    std::vector<uint32_t> mem;
    Target(int32_t width, int32_t height) : w(width), h(height), pitch_px(width + 8) {
        // Pixel (0, 0) sits two full rows into the memory. There are no guard columns on the left,
        // but a write at x = -1 lands in the last guard column of the row above and is still
        // caught.
        mem.assign(static_cast<size_t>(pitch_px) * (h + 4), GUARD);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) at(x, y) = UNTOUCHED;
    }
    uint32_t& at(int32_t x, int32_t y) { return mem[static_cast<size_t>(y + 2) * pitch_px + x]; }
    uint32_t* pixels() { return &at(0, 0); }
    // The draw functions take the pitch in bytes, while pitch_px counts pixels: a 160-wide target
    // has 168 pixels, or 672 bytes, per row.
    int32_t pitch() const { return pitch_px * 4; }
    bool guards_intact() {
        for (int32_t y = -2; y < h + 2; ++y)
            for (int32_t x = 0; x < pitch_px; ++x) {
                bool inside = y >= 0 && y < h && x < w;
                if (!inside && mem[static_cast<size_t>(y + 2) * pitch_px + x] != GUARD) return false;
            }
        return true;
    }
    // True only if no pixel in the row was missed. It is not the opposite of row_untouched: a
    // partly written row fails both.
    bool row_written(int32_t y) {
        for (int32_t x = 0; x < w; ++x)
            if (at(x, y) == UNTOUCHED) return false;
        return true;
    }
    bool row_untouched(int32_t y) {
        for (int32_t x = 0; x < w; ++x)
            if (at(x, y) != UNTOUCHED) return false;
        return true;
    }
};

class Present : public ::testing::Test {
  protected:
    std::vector<uint32_t> frame;
    FrameSlot saved = nullptr;
    void SetUp() override {
        // The scaled draws read this weight table, so it has to be filled before any of them runs.
        gfx_build_bilinear(BILINEAR_WEIGHTS);
        saved = OUTPUT_FRAME;
        OUTPUT_NOSTRETCH = OUTPUT_KEEP_ASPECT = 0;
        OUTPUT_BORDER = 0;
    }
    // OUTPUT_FRAME points into the fixture's own vector, which dies with the fixture, so the
    // earlier pointer is put back.
    void TearDown() override { OUTPUT_FRAME = saved; }
    // Frame whose blue byte codes the row and green byte the column (both scaled to 0..255).
    void make_frame(int32_t fw, int32_t fh) {
        FRAME_WIDTH = fw;
        FRAME_HEIGHT = fh;
        OUTPUT_SCANLINE_START = 0;
        OUTPUT_SCANLINE_END = fh - 1;
        // The extra row of zeros keeps a read of the row below the last one inside the vector.
        // Width and height must both be above 1, since the codes are divided by fw - 1 and fh - 1.
        frame.assign(static_cast<size_t>(fw) * (fh + 1), 0);
        for (int32_t y = 0; y < fh; ++y)
            for (int32_t x = 0; x < fw; ++x)
                frame[static_cast<size_t>(y) * fw + x] = (static_cast<uint32_t>(x * 255 / (fw - 1)) << 8) |
                                                         static_cast<uint32_t>(y * 255 / (fh - 1));
        OUTPUT_FRAME = frame.data();
    }
    int32_t row_code(Target& t, int32_t x, int32_t y) { return static_cast<int32_t>(t.at(x, y) & 0xFF); }
    int32_t col_code(Target& t, int32_t x, int32_t y) {
        return static_cast<int32_t>((t.at(x, y) >> 8) & 0xFF);
    }
};

TEST_F(Present, SameSizeIsAStraightCopy) {
    make_frame(160, 120);
    Target t(160, 120);
    display_draw_output(t.pixels(), t.pitch(), t.w, t.h);
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x) ASSERT_EQ(t.at(x, y), frame[y * 160 + x]) << x << "," << y;
    EXPECT_TRUE(t.guards_intact());
}

TEST_F(Present, ScanlineWindowIsStretchedOverTheWholeOutput) {
    make_frame(1280, 720);
    // Both ends are inclusive, so 520 source rows are spread over 720 output rows. The first
    // output row should show source row 100, whose code is 100 * 255 / 719 = 35.
    OUTPUT_SCANLINE_START = 100;
    OUTPUT_SCANLINE_END = 619;
    Target t(1280, 720);
    display_draw_output(t.pixels(), t.pitch(), t.w, t.h);
    for (int32_t y = 0; y < 720; ++y) ASSERT_TRUE(t.row_written(y)) << y;
    EXPECT_NEAR(row_code(t, 640, 0), 100 * 255 / 719, 2);
    // the weights add up to 252..255 and the last sample sits one step inside: a little lower
    EXPECT_NEAR(row_code(t, 640, 719), 619 * 255 / 719, 6);
    EXPECT_TRUE(t.guards_intact());
}

TEST_F(Present, NoStretchLetterboxesAndLeavesTheBars) {
    make_frame(1280, 720);
    OUTPUT_NOSTRETCH = 1;
    Target t(1280, 1024);
    display_draw_output(t.pixels(), t.pitch(), t.w, t.h);
    // The 304 spare rows split into two bars of 152, so the unscaled frame covers rows 152 to 871.
    // The draw leaves the bars as they were instead of clearing them.
    for (int32_t y = 0; y < 152; ++y) ASSERT_TRUE(t.row_untouched(y)) << y;
    for (int32_t y = 152; y <= 871; ++y) ASSERT_TRUE(t.row_written(y)) << y;
    for (int32_t y = 872; y < 1024; ++y) ASSERT_TRUE(t.row_untouched(y)) << y;
    EXPECT_NEAR(row_code(t, 10, 152), 0, 1);
    EXPECT_TRUE(t.guards_intact());
}

TEST_F(Present, KeepAspectCutsTheSides) {
    make_frame(1280, 720);
    OUTPUT_KEEP_ASPECT = 1;
    // At 4:3 a frame 720 rows high shows 960 columns, so (1280 - 960) / 2 = 160 columns are cut
    // from each side. The leftmost output pixel then shows column 160, code 31, and the rightmost
    // is near column 1119, code 223.
    OUTPUT_BORDER = engine_output_border(1280, 720, 1024, 768);
    ASSERT_EQ(OUTPUT_BORDER, 160);
    Target t(1024, 768);
    display_draw_output(t.pixels(), t.pitch(), t.w, t.h);
    for (int32_t y = 0; y < 768; ++y) ASSERT_TRUE(t.row_written(y)) << y;
    EXPECT_NEAR(col_code(t, 0, 300), 160 * 255 / 1279, 1);
    EXPECT_NEAR(col_code(t, 1023, 300), 1119 * 255 / 1279, 6);
    EXPECT_TRUE(t.guards_intact());
}

TEST_F(Present, KeepAspectOnAWiderOutputCutsNothing) {
    make_frame(1280, 720);
    // 2560 x 1080 is wider in aspect than the frame: the settings clamp the border to 0.
    EXPECT_LT(engine_output_border(1280, 720, 2560, 1080), 0);
    config_clear();
    config_add_line("output_mode_width=2560");
    config_add_line("output_mode_height=1080");
    config_add_line("output_mode_keep_aspect");
    // This takes the route the program's settings take, using the frame size set by make_frame.
    // The configuration is cleared before and after so that only these three lines count and none
    // outlives the test.
    engine_settings_output();
    config_clear();
    EXPECT_EQ(OUTPUT_BORDER, 0);
    Target t(2560, 1080);
    display_draw_output(t.pixels(), t.pitch(), t.w, t.h);
    for (int32_t y = 0; y < 1080; y += 7) ASSERT_TRUE(t.row_written(y)) << y;
    EXPECT_NEAR(col_code(t, 0, 500), 0, 1);
    EXPECT_TRUE(t.guards_intact());
    // A negative border that reaches the draw anyway never reads outside the frame.
    OUTPUT_BORDER = -213;
    display_draw_output(t.pixels(), t.pitch(), t.w, t.h);
    EXPECT_NEAR(col_code(t, 0, 500), 0, 1);
    EXPECT_TRUE(t.guards_intact());
}

TEST_F(Present, PlainScaleFillsTheOutput) {
    make_frame(160, 120);
    // With both aspect settings off, the axes scale independently: by 2 across and by 200 / 120,
    // about 1.67, down.
    Target t(320, 200);
    display_draw_output(t.pixels(), t.pitch(), t.w, t.h);
    for (int32_t y = 0; y < 200; ++y) ASSERT_TRUE(t.row_written(y)) << y;
    EXPECT_TRUE(t.guards_intact());
}

TEST_F(Present, GuiCopyStaysInsideTheTarget) {
    struct Case {
        int32_t fw, fh, tw, th;
    } cases[] = {{1280, 720, 1024, 768}, {160, 120, 1024, 768}, {1280, 720, 1280, 720}, {320, 240, 200, 100}};
    for (const Case& c : cases) {
        make_frame(c.fw, c.fh);
        Target t(c.tw, c.th);
        display_draw_gui(t.pixels(), t.pitch(), t.w, t.h);
        // The GUI copy isn't scaled, only cut: 1280 x 720 on 1024 x 768 fills 1024 columns and 720
        // rows, leaving 48 rows untouched.
        int32_t cols = std::min(c.fw, c.tw), rows = std::min(c.fh, c.th);
        // The far corner also proves the source stride: stepping by the cut width instead of the
        // full frame width would fetch a different pixel here.
        EXPECT_EQ(t.at(cols - 1, rows - 1), frame[static_cast<size_t>(rows - 1) * c.fw + cols - 1]);
        if (c.tw > c.fw) EXPECT_EQ(t.at(c.fw, 0), UNTOUCHED);
        if (c.th > c.fh) EXPECT_TRUE(t.row_untouched(c.fh));
        EXPECT_TRUE(t.guards_intact()) << c.fw << "x" << c.fh << " on " << c.tw << "x" << c.th;
    }
}

TEST_F(Present, TheLiveScreenTakesTheGuiCopysPlaceCutAtTheTarget) {
    std::vector<uint32_t> live(size_t(GUI_SURFACE_WIDTH) * GUI_SURFACE_HEIGHT);
    // The odd multiplier gives neighbouring pixels different low bytes, so a copy shifted by one
    // pixel or row is noticed.
    for (size_t i = 0; i < live.size(); ++i) live[i] = uint32_t(i * 2654435761u) | 0xFF000000u;
    GUI_LIVE_SURFACE = live.data();
    struct Case {
        int32_t tw, th;
    } cases[] = {{1024, 768}, {1280, 1024}, {800, 600}, {100, 50}};
    // An ordinary frame is in place as well, so the test can tell which source was used: its first
    // pixel is 0, while live[0] is 0xFF000000.
    make_frame(1280, 720);
    for (const Case& c : cases) {
        Target t(c.tw, c.th);
        display_draw_gui(t.pixels(), t.pitch(), t.w, t.h);
        const int32_t cols = std::min(c.tw, GUI_SURFACE_WIDTH), rows = std::min(c.th, GUI_SURFACE_HEIGHT);
        EXPECT_EQ(t.at(cols - 1, rows - 1), live[size_t(rows - 1) * GUI_SURFACE_WIDTH + cols - 1]);
        EXPECT_EQ(t.at(0, 0), live[0]);
        if (c.tw > GUI_SURFACE_WIDTH) EXPECT_EQ(t.at(GUI_SURFACE_WIDTH, 0), UNTOUCHED);
        if (c.th > GUI_SURFACE_HEIGHT) EXPECT_TRUE(t.row_untouched(GUI_SURFACE_HEIGHT));
        EXPECT_TRUE(t.guards_intact()) << c.tw << "x" << c.th;
    }
    // The vector is about to be freed and TearDown doesn't touch this pointer, so a later GUI draw
    // would read dead memory. The checks above are all EXPECTs, so a failure can't return before
    // this line.
    GUI_LIVE_SURFACE = nullptr;
}

TEST_F(Present, UnalignedRowsCopyExactly) {
    make_frame(160, 120);
    // a target whose rows start 4 bytes past a 16-byte boundary takes the plain copy
    std::vector<uint32_t> mem(static_cast<size_t>(165) * 121 + 1, GUARD);
    // Moving to the wanted alignment takes at most three pixels, which the spare 121st row covers.
    uint32_t* base = mem.data();
    while ((reinterpret_cast<uintptr_t>(base) & 15) != 4) ++base;
    // The target pitch is in bytes and the source stride in pixels. At 660 bytes a row, each
    // target row starts 4 bytes further round the 16-byte grid than the one before.
    present_copy_rows(base, 165 * 4, frame.data(), 160, 160, 120);
    for (int32_t y = 0; y < 120; ++y) {
        ASSERT_EQ(base[y * 165], frame[y * 160]);
        ASSERT_EQ(base[y * 165 + 159], frame[y * 160 + 159]);
        // The target has five spare pixels per row; the first of them shows whether the copy ran
        // past the width.
        ASSERT_EQ(base[y * 165 + 160], GUARD);
    }
}

} // namespace
} // namespace tv
