// shifter: the scroll with wrap-around, the fire filter, the fade and its row, the shift and twirl
// pictures, and the keys.
#include <gtest/gtest.h>

#include <vector>

#include "base/file_fixture.h"
#include "gfx/blend.h"
#include "gui/panel.h"
#include "gui/widgets.h"
#include "mixer/mixer_state.h"
#include "modules/generative/shifter/shifter.h"
#include "modules/harness_fixture.h"

namespace tv {
namespace {

using test::HarnessModule;

// The expected positions below are worked out for this size: pixels wrap at 160 columns and 120
// rows.
constexpr int32_t W = 160, H = 120;

// The one pixel of the frame that is not 0, as (x, y); (-1, -1) when there is none or more than one.
std::array<int32_t, 2> marked(HarnessModule& m) {
    // The position is overwritten at each hit, so the count is what tells a single pixel from
    // several; a smeared or doubled pixel then matches no expected position.
    std::array<int32_t, 2> at{-1, -1};
    int32_t n = 0;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            if (m.pixel(0, x, y) != 0) {
                at = {x, y};
                ++n;
            }
    return n == 1 ? at : std::array<int32_t, 2>{-1, -1};
}

// A render scrolls the frame it finds, its own earlier output included. The second render
// therefore moves the pixel by the same position again, without a tick in between.
TEST(Shifter, APixelScrollsByThePositionAndWrapsAround) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int32_t ticks;
        int32_t x0, y0; // the marked pixel
        int32_t x1, y1; // after one render
        int32_t x2, y2; // after a second render without a tick
    };
    // The position is reduced by turns of W - 1 = 159, while pixels wrap at 160. Position -1
    // becomes 158: column 0 goes to 158, then to 316 - 160 = 156. Position -5000 becomes -5000 +
    // 32 x 159 = 88: column 10 goes to 98, then to 186 - 160 = 26.
    const Case cases[] = {
        {"one step right wraps", {"step_x,1"}, 1, W - 1, 7, 0, 7, 1, 7},
        {"one step down scrolls up and wraps", {"step_y,1"}, 1, 5, 0, 5, H - 1, 5, H - 2},
        {"a negative position", {"pos_x,-1"}, 0, 0, 3, W - 2, 3, W - 4, 3},
        // 5000 = 31 x 159 + 71: brought into the frame, not once but by whole turns.
        {"from pos 5000", {"pos_x,5000"}, 0, 10, 10, 81, 10, 152, 10},
        {"pos -5000", {"pos_x,-5000"}, 0, 10, 10, 98, 10, 26, 10},
        {"nan stays put", {"pos_x,nan"}, 0, 10, 10, 10, 10, 10, 10},
        {"the defaults neither fade nor move", {}, 3, 40, 50, 40, 50, 40, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessModule m("shifter", W, H);
        harness_attach(&m.h, 0);
        for (const std::string& line : c.lines) harness_parse(&m.h, 0, line.c_str());
        for (int32_t t = 0; t < c.ticks; ++t) harness_tick(&m.h, 0, 20);
        std::fill_n(m.frame(0), W * H, 0u);
        m.frame(0)[c.y0 * W + c.x0] = 0x00C08040u;
        harness_render(&m.h, 0);
        EXPECT_EQ(marked(m), (std::array<int32_t, 2>{c.x1, c.y1}));
        harness_render(&m.h, 0);
        EXPECT_EQ(marked(m), (std::array<int32_t, 2>{c.x2, c.y2}));
        // The failed check above does not end the test, and marked() may have given -1; the clamp
        // keeps this read inside the frame. The colour must arrive unchanged.
        EXPECT_EQ(m.pixel(0, std::max(c.x2, 0), std::max(c.y2, 0)), 0x00C08040u);
    }
}

// Each filtered pixel becomes a quarter of the sum of four pixels below it: one row down, two rows
// down to the left and right, and three rows down. Seen from a single lit pixel, that puts a
// quarter at the four mirrored places above it.
TEST(Shifter, TheFireFilterSpreadsAPixelUpwardsAQuarterAtATime) {
    HarnessModule m("shifter", W, H);
    harness_attach(&m.h, 0);
    harness_input(&m.h, 0, test::key_down('C', 1));
    ASSERT_EQ(m.state<ShifterState>(0)->fire, 1);
    const int32_t x = 30, y = 40;
    std::fill_n(m.frame(0), W * H, 0u);
    m.frame(0)[y * W + x] = 0xAAFFFFFFu;
    m.frame(0)[(H - 1) * W + 9] = 0x00FFFFFFu; // the last rows are not filtered, only read
    harness_render(&m.h, 0);
    // A quarter of 255, rounded down, is 63 or 0x3F. It appears nowhere as a quarter of a quarter,
    // so the filter must read pixels it has not yet changed; working from the top row down gives
    // that, as the sources lie below.
    const uint32_t q = 0x3F3F3Fu;
    for (int32_t j = 0; j < H; ++j)
        for (int32_t i = 0; i < W; ++i) {
            uint32_t want = 0;
            if ((i == x && j == y - 1) || (i == x - 1 && j == y - 2) || (i == x + 1 && j == y - 2) ||
                (i == x && j == y - 3))
                want = q;
            // The four sources of the lit pixel itself are black, so its colour goes out in one
            // render.
            if (i == x && j == y) want = 0xAA000000u; // the fourth byte is kept
            if (i == 9 && j == H - 1) want = 0x00FFFFFFu;
            // Rows H - 3 to H - 1 stay as they were, so of the four places lit from the bottom row
            // just this one shows.
            if (i == 9 && j == H - 4) want = q; // the last filtered row reads three rows down
            ASSERT_EQ(m.pixel(0, i, j), want) << i << "," << j;
        }
}

// The row is fade_speed plus fade_satur, kept between 0 and the last row of the table. A sum of
// 127, as in 120 + 7, leaves the frame untouched, while 120 + 9 goes through row 129.
TEST(Shifter, TheFadeRowIsTheSumWithinTheBlendTable) {
    struct Case {
        std::vector<std::string> lines;
        int32_t row; // the blend-table row every byte goes through, -1 none
    };
    const Case cases[] = {
        {{"fade_speed,64"}, 64},
        {{"fade_speed,120", "fade_satur,7"}, -1},
        {{"fade_speed,120", "fade_satur,9"}, 129},
        {{"fade_speed,100000"}, COLTAB_ROWS - 1},
        {{"fade_speed,-50"}, 0},
        {{"fade_speed,64", "mode,1"}, 64},
        {{"fade_speed,64", "hold"}, -1}, // fader 1 stands at 0
    };
    for (const Case& c : cases) {
        HarnessModule m("shifter", W, H);
        harness_attach(&m.h, 0);
        for (const std::string& line : c.lines) harness_parse(&m.h, 0, line.c_str());
        // The products spread many different bytes over the three channels and are computed again
        // for the comparison, as the render overwrites the frame. The largest, 19199 x 7919 =
        // 152036881, fits in int32_t.
        for (int32_t i = 0; i < W * H; ++i) m.frame(0)[i] = uint32_t(i * 7919) & 0xFFFFFF;
        harness_render(&m.h, 0);
        int32_t wrong = 0;
        for (int32_t i = 0; i < W * H; ++i) {
            const uint32_t p = uint32_t(i * 7919) & 0xFFFFFF;
            uint32_t want = p;
            if (c.row >= 0) {
                const uint8_t* t = ColtabTable + c.row * 256;
                // Each row is 256 bytes, one result for each input byte, and the three channels
                // share it: byte 0x80 in row 64 is entry 64 x 256 + 128 = 16512.
                want = uint32_t(t[p >> 16]) << 16 | uint32_t(t[p >> 8 & 0xFF]) << 8 | t[p & 0xFF];
            }
            wrong += m.frame(0)[i] != want;
        }
        EXPECT_EQ(wrong, 0) << c.lines[0] << " " << c.lines.back();
    }
}

// The render uses a pending pulse without consuming it; the tick moves the position and clears it.
// One pulse thus gives both a faded frame and one step of 2, provided the render comes before the
// tick.
TEST(Shifter, InPulseModeOnlyAPendingPulseFadesAndMoves) {
    HarnessModule m("shifter", W, H);
    harness_attach(&m.h, 0);
    for (const char* line : {"fade_speed,64", "step_x,2"}) harness_parse(&m.h, 0, line);
    harness_input(&m.h, 0, test::key_down('2'));
    std::fill_n(m.frame(0), W * H, 0x808080u);
    harness_render(&m.h, 0);
    harness_tick(&m.h, 0, 20);
    EXPECT_EQ(m.pixel(0, 0, 0), 0x808080u) << "no pulse: no fade";
    EXPECT_FLOAT_EQ(m.state<ShifterState>(0)->pos_x, 0.0f);
    harness_input(&m.h, 0, test::key_down('J'));
    EXPECT_EQ(m.state<ShifterState>(0)->pulse_x, 1);
    harness_render(&m.h, 0);
    // Multiplying by 0x010101 repeats the table's byte in all three channels. The frame is one
    // even grey, so scrolling could not alter this pixel.
    EXPECT_EQ(m.pixel(0, 0, 0), ColtabTable[64 * 256 + 0x80] * 0x010101u);
    harness_tick(&m.h, 0, 20);
    EXPECT_FLOAT_EQ(m.state<ShifterState>(0)->pos_x, 2.0f);
    EXPECT_EQ(m.state<ShifterState>(0)->pulse_x, 0);
    // With the pulse used up, a further tick must not move the position.
    harness_tick(&m.h, 0, 20);
    EXPECT_FLOAT_EQ(m.state<ShifterState>(0)->pos_x, 2.0f);
}

TEST(Shifter, TheShiftNeverReadsBeforeTheFrameAndSmallPicturesReadZero) {
    test::TempFolder folder;
    // A shift picture of a quarter of the frame, every offset 200; no twirl pictures.
    test::write_file("dat/shifter/shift.tga",
                     test::tga_bytes(W, H / 4, 8, std::vector<uint32_t>(W * H / 4, 200)));
    // The pictures are read while the module opens, so the capture has to start before it is
    // constructed.
    testing::internal::CaptureStderr();
    HarnessModule m("shifter", W, H);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("shifter\\twirl_x.tga"), std::string::npos);
    ASSERT_EQ(SHIFTER_SHIFT.kind, PIC_8);
    harness_attach(&m.h, 0);
    harness_parse(&m.h, 0, "shift");
    // Each pixel holds its own index, so after the render its value names the pixel it was read
    // from.
    for (int32_t i = 0; i < W * H; ++i) m.frame(0)[i] = uint32_t(i);
    harness_render(&m.h, 0);
    for (int32_t i = 0; i < W * H; ++i) {
        // Inside the picture, pixel 250 reads 50, and pixel 100 would read -100 and is held at 0.
        // Beyond the 4800 bytes of the picture the offset is 0 and the pixel stays.
        const uint32_t want = i < W * H / 4 ? uint32_t(std::max(0, i - 200)) : uint32_t(i);
        ASSERT_EQ(m.frame(0)[i], want) << i;
    }
    // Missing twirl pictures read as zeros: every pixel comes from 4 columns to its left.
    harness_attach(&m.h, 1);
    // A zero byte is the leftmost x offset, -4, but a y offset of 0. The clamp works within the
    // row: column 2 reads column 0 of its own row, not the end of the row above.
    harness_parse(&m.h, 1, "twirl");
    for (int32_t i = 0; i < W * H; ++i) m.frame(1)[i] = uint32_t(i);
    harness_render(&m.h, 1);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            ASSERT_EQ(m.pixel(1, x, y), uint32_t(y * W + std::max(0, x - 4))) << x;
}

// A picture byte divided by 32 gives the offset, less 4 for x. At (13, 2) the index is 333: 333 %
// 8 = 5 moves x by 1 to 14, 333 % 5 = 3 moves y to 5, and the map holds 14 + 160 x 5 = 814.
TEST(Shifter, TheTwirlMapComesFromItsTwoPictures) {
    test::TempFolder folder;
    std::vector<uint32_t> tx(W * H), ty(W * H);
    for (int32_t i = 0; i < W * H; ++i) {
        tx[size_t(i)] = uint32_t((i % 8) * 32); // x offsets -4..3
        ty[size_t(i)] = uint32_t((i % 5) * 32); // y offsets 0..4
    }
    test::write_file("dat/shifter/twirl_x.tga", test::tga_bytes(W, H, 8, tx));
    test::write_file("dat/shifter/twirl_y.tga", test::tga_bytes(W, H, 8, ty));
    // The map is built as the module opens, so both files must exist by now; no row needs to be
    // attached.
    HarnessModule m("shifter", W, H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const int32_t i = y * W + x;
            // x and y are clamped separately, so a source past an edge becomes the nearest pixel
            // on that edge and the index stays inside the frame.
            const int32_t sx = std::clamp(x + i % 8 - 4, 0, W - 1), sy = std::clamp(y + i % 5, 0, H - 1);
            ASSERT_EQ(SHIFTER_TWIRL_MAP[i], sx + W * sy) << x << "," << y;
        }
}

TEST(Shifter, KeysWithLeftCtrlOnlyAndTheSavedLines) {
    HarnessModule m("shifter", W, H);
    harness_attach(&m.h, 0);
    const ShifterState* st = m.state<ShifterState>(0);
    for (const InputEvent& ev : {test::key_down('Z'), test::key_down('R'), test::key_down('7'),
                                 test::key_down(' '), test::key_down('5', 1), test::key_down('Z', 1),
                                 test::key_down('X', 0, 1), test::key_down('K', 1), test::key_down('L')})
        harness_input(&m.h, 0, ev);
    EXPECT_EQ(st->pad_y, 1);
    EXPECT_FLOAT_EQ(st->step_x, 0.25f);
    // A plain digit sets the clear count, and the countdown starts again from it; the same keys
    // with left Ctrl set fade_satur.
    EXPECT_EQ(st->clear_count, 7);
    EXPECT_EQ(st->clear_left, 7);
    EXPECT_EQ(st->hold, 1);
    EXPECT_EQ(st->fade_satur, 5);
    EXPECT_EQ(st->twirl, 1);
    EXPECT_EQ(st->twirl_hold, 1);
    EXPECT_EQ(st->shift, 0) << "right Ctrl does nothing";
    EXPECT_EQ(st->wrap, 0);
    harness_input(&m.h, 0, test::knob_event(0, 2, -30, 1));
    EXPECT_EQ(st->fade_speed, 7) << "127 - 4 x 30";
    // The second turn would reach 7 - 120 = -113 and stops at 0.
    harness_input(&m.h, 0, test::knob_event(0, 2, -30, 1));
    EXPECT_EQ(st->fade_speed, 0);
    // Numbers are saved with their values, but a flag is a bare word that is there when set and
    // left out when clear.
    EXPECT_EQ(harness_save(&m.h, 0),
              (std::vector<std::string>{"pos_x,0.000000", "pos_y,0.000000", "step_x,0.250000",
                                        "step_y,0.000000", "pulse_x,0", "pulse_y,0", "fade_speed,0",
                                        "fade_satur,5", "hold", "clear_count,7", "twirl", "twirl_hold"}));
    // Read into a fresh row the lines give the same state, but no line clears a flag: wrap stays.
    harness_attach(&m.h, 1);
    // A fresh row starts with wrap on, while row 0 had it switched off. Its save has no line to
    // say so, so the copy gains "wrap" at index 8, between fade_satur and hold.
    std::vector<std::string> lines = harness_save(&m.h, 0);
    for (const std::string& line : lines) harness_parse(&m.h, 1, line.c_str());
    lines.insert(lines.begin() + 8, "wrap");
    EXPECT_EQ(harness_save(&m.h, 1), lines);
}

TEST(Shifter, TheClearCountClearsEveryNthFrame) {
    HarnessModule m("shifter", W, H);
    harness_attach(&m.h, 0);
    harness_parse(&m.h, 0, "clear_count,3");
    std::vector<int32_t> cleared;
    for (int32_t n = 0; n < 7; ++n) {
        // The pixel is set again before each render, so a 0 afterwards means that this very render
        // cleared the frame. The first render clears at once, then every third.
        m.frame(0)[0] = 0x10u;
        harness_render(&m.h, 0);
        if (m.frame(0)[0] == 0) cleared.push_back(n);
    }
    EXPECT_EQ(cleared, (std::vector<int32_t>{0, 3, 6}));
}

// The pad's three resets on the panel: "rst" both axes, then the x axis alone, then the y axis alone.
TEST(Shifter, PanelResetsClearThePadAxes) {
    ModuleCall call{};
    shifter_dispatch(MODCMD_BUILD_PANEL, &call);
    ASSERT_NE(call.panel, nullptr);
    TextRowWidget* resets = nullptr;
    // The walk does not stop at a match, so the last text row would win; the check for three
    // entries below makes sure it is the reset row.
    for (WidgetNode* n = call.panel->first; n; n = n->next)
        if (n->kind == WK_TEXT_ROW) resets = static_cast<TextRowWidget*>(n->record);
    ASSERT_TRUE(resets && resets->count == 3 && resets->on_click);
    // The panel's clicks act on the global template, not on an attached row, so the template is
    // copied here and put back at the end for the tests that follow.
    ShifterState& t = SHIFTER_TEMPLATE;
    const ShifterState before = t;
    const int32_t want[3][2] = {{0, 0}, {0, -9}, {5, 0}};
    for (int32_t i = 0; i < 3; ++i) {
        // Both axes are set anew for each click, since the one before has zeroed at least one of
        // them.
        t.pad_x = 5;
        t.pad_y = -9;
        resets->on_click(i);
        EXPECT_EQ(t.pad_x, want[i][0]) << i;
        EXPECT_EQ(t.pad_y, want[i][1]) << i;
    }
    t = before;
    panel_release(call.panel);
}

} // namespace
} // namespace tv
