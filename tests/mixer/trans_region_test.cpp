/*
 * Drives the transitions that build their picture from whole pixels of A and B, and checks them by
 * counting how many pixels of B end up in the frame. A test first activates a transition by name,
 * which fills the shared context and row, then renders it at one or more fader values. Each render
 * refills A, clears the getter counters and returns the resulting frame. The context lives on
 * between renders, so transitions that remember their last state can be followed over several
 * frames.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/random.h"
#include "base/slot_guard.h"
#include "gfx/test_frame.h"
#include "mixer/mixer_fixture.h"
#include "mixer/trans_table.h"

namespace tv::test {
namespace {

// A is 0 everywhere, B 255 in the colour bytes; the getters count their calls.
std::vector<uint32_t> B_FRAME;
uint32_t* B_PIXELS = nullptr; // B_FRAME, or a guard-banded frame of a test
int A_CALLS = 0, B_CALLS = 0;
// Mirrors ctx.ramp_slot for get_a, which takes no argument and so cannot see the context. activate
// sets both together.
int RAMP_SLOT = 1;
constexpr uint32_t A_PIX = 0x00000000u, B_PIX = 0x00FFFFFFu;
uint32_t* get_a() {
    ++A_CALLS;
    return *(RAMP_SLOT == 2 ? &OUTPUT_FRAME : &MIX_FRAME);
}
uint32_t* get_b() {
    ++B_CALLS;
    return B_PIXELS;
}

class TransRegion : public MixerTest {
  protected:
    TransCtx ctx{};

    void SetUp() override {
        MixerTest::SetUp();
        B_FRAME.assign(static_cast<size_t>(frame_pixels() + FRAME_WIDTH), B_PIX);
        B_PIXELS = B_FRAME.data();
        FADERS.getter_a = get_a;
        FADERS.getter_b = get_b;
        // A fixed seed makes the random picks repeat from run to run, so the count limits in the
        // tests give a stable result.
        rand_seed(1);
    }

    // Activates the named transition (optionally with a parameter) for a ramp slot.
    void activate(const char* name, const char* param = "", uint8_t slot = 1) {
        row = trans_find(name);
        ASSERT_GE(row, 0) << name;
        ctx = TransCtx{};
        TRANSITIONS[row].handler(TRANSCMD_ACTIVATE, &ctx);
        // Copied after activation, so it replaces any parameter the handler may have set; the
        // empty default clears it.
        std::strcpy(ctx.param, param);
        ctx.ramp_slot = slot;
        RAMP_SLOT = slot;
    }
    // One render at v with A refilled; returns the frame holding A afterwards.
    uint32_t* render(int32_t v) {
        uint32_t* a = ctx.ramp_slot == 2 ? OUTPUT_FRAME : MIX_FRAME;
        fill(a, A_PIX);
        A_CALLS = B_CALLS = 0;
        ctx.value = v;
        TRANSITIONS[row].handler(TRANSCMD_RENDER, &ctx);
        // The slot is read again here instead of returning a, so the result is right even if the
        // handler has put another frame into the slot.
        return ctx.ramp_slot == 2 ? OUTPUT_FRAME : MIX_FRAME;
    }
    // Compares all 32 bits and covers only the visible pixels, not the spare row behind them.
    static int64_t count(const uint32_t* f, uint32_t value) {
        int64_t n = 0;
        for (int64_t i = 0; i < frame_pixels(); ++i) n += f[i] == value;
        return n;
    }
    static bool row_is(const uint32_t* f, int y, uint32_t value) {
        for (int x = 0; x < FRAME_WIDTH; ++x)
            if (f[y * FRAME_WIDTH + x] != value) return false;
        return true;
    }
    int32_t row = -1;
};

// shift1 runs through a full shift twice, over 0 to 127 and again from 128 to 255, while shift2
// needs the whole range for one. The expected counts divide before multiplying by the width, so
// they are whole rows: at 120 rows, shift2 at 51 gives 51 * 120 / 255 = 24 rows and shift1 at 64
// gives 7680 / 127 = 60.
TEST_F(TransRegion, ShiftsAtTheirTurningPoints) {
    const int64_t n = frame_pixels();
    struct Case {
        const char* name;
        int32_t v;
        int64_t b_pixels;
    } cases[] = {
        {"shift1", 0, 0},
        {"shift1", 127, n},
        {"shift1", 128, 0},
        {"shift1", 255, n},
        {"shift2", 0, 0},
        {"shift2", 255, n},
        {"shift2", 51, int64_t{51} * FRAME_HEIGHT / 255 * FRAME_WIDTH},
        {"shift1", 64, int64_t{64} * FRAME_HEIGHT / 127 * FRAME_WIDTH},
    };
    for (const Case& c : cases) {
        activate(c.name);
        const uint32_t* out = render(c.v);
        EXPECT_EQ(count(out, B_PIX), c.b_pixels) << c.name << " " << c.v;
        EXPECT_EQ(A_CALLS, 1) << c.name;
        EXPECT_EQ(B_CALLS, 1) << c.name;
    }
    // shift1 below 128: B comes in from the bottom; shift2: B comes down from the top.
    activate("shift1");
    const uint32_t* out = render(64);
    EXPECT_TRUE(row_is(out, FRAME_HEIGHT - 1, B_PIX));
    EXPECT_TRUE(row_is(out, 0, A_PIX));
    activate("shift2");
    out = render(128);
    EXPECT_TRUE(row_is(out, 0, B_PIX));
    EXPECT_TRUE(row_is(out, FRAME_HEIGHT - 1, A_PIX));
}

TEST_F(TransRegion, FlashAlternatesFromItsLastEnd) {
    activate("flash");
    render(255);
    // The value stays at 100, so the change comes from remembered state alone: after 255 the first
    // frame shows B, after 0 it shows A, and each further render flips it.
    const bool expect[] = {true, false, true};
    for (bool b : expect) EXPECT_EQ(all(render(100), B_PIX), b);
    render(0);
    EXPECT_TRUE(all(render(100), A_PIX));
    EXPECT_TRUE(all(render(100), B_PIX));
}

TEST_F(TransRegion, StroboShowsOneWholeInput) {
    activate("strobo");
    int b_frames = 0;
    for (int i = 0; i < 200; ++i) {
        const uint32_t* out = render(128);
        ASSERT_TRUE(all(out, A_PIX) || all(out, B_PIX));
        b_frames += all(out, B_PIX);
        // Only the input that is shown gets fetched, so the two counters add up to one.
        EXPECT_EQ(A_CALLS + B_CALLS, 1);
    }
    // At 128 about half of the 200 frames should show B; the limits leave 40 either side of 100
    // for chance.
    EXPECT_GT(b_frames, 60);
    EXPECT_LT(b_frames, 140);
    EXPECT_TRUE(all(render(0), A_PIX));
    render(255);
    EXPECT_EQ(A_CALLS, 0);
    EXPECT_EQ(B_CALLS, 1);
}

TEST_F(TransRegion, StripeBandsAndKeys) {
    // Every band of "4" rows is whole: all A or all B.
    activate("stripe", "4");
    const uint32_t* out = render(128);
    for (int y = 0; y < FRAME_HEIGHT; y += 4) {
        const bool b = row_is(out, y, B_PIX);
        ASSERT_TRUE(b || row_is(out, y, A_PIX));
        for (int k = 1; k < 4; ++k) EXPECT_TRUE(row_is(out, y + k, b ? B_PIX : A_PIX));
    }
    // v 254: nearly every 8-row band of fatstripe shows B.
    activate("fatstripe");
    EXPECT_GE(count(render(254), B_PIX), frame_pixels() * 8 / 10);

    struct Key {
        const char* before;
        uint8_t key;
        uint8_t lctrl;
        // With lctrl held, Z and M set fixed sizes and L adds one, stopping at 119. Text that is
        // not a number steps to 2, as if it had been 1. Other keys, or Z without lctrl, leave the
        // parameter alone.
        const char* after;
    } keys[] = {{"", 'Z', 1, "1"},    {"", 'M', 1, "48"}, {"7", 'L', 1, "8"}, {"119", 'L', 1, "119"},
                {"abc", 'L', 1, "2"}, {"4", 'Q', 1, "4"}, {"4", 'Z', 0, "4"}};
    for (const Key& k : keys) {
        activate("stripe", k.before);
        InputPointer p{};
        MixerInput e{INPUT_KEY_DOWN, k.key, k.lctrl, &p};
        ctx.event = &e;
        TRANSITIONS[row].handler(TRANSCMD_KEY, &ctx);
        EXPECT_STREQ(ctx.param, k.after) << k.before << " " << k.key;
    }
}

TEST_F(TransRegion, StripeBudgets) {
    // hstripes at v 1 has a budget of (H - 1) / 255 rows: none at 120 rows.
    activate("hstripes");
    EXPECT_EQ(count(render(1), B_PIX), 0);
    const int64_t w = FRAME_WIDTH;
    render(255);
    EXPECT_EQ(A_CALLS, 0);
    EXPECT_EQ(B_CALLS, 1);
    // The budget is only an upper limit here, for example 119 * 18 / 255 = 8 rows at v 18; the
    // remainder check shows that B arrives in whole rows.
    for (int v = 1; v < 255; v += 17) {
        const int64_t b = count(render(v), B_PIX);
        EXPECT_LE(b, (FRAME_HEIGHT - 1) * v / 255 * w);
        EXPECT_EQ(b % w, 0);
    }
    activate("1hstripe");
    // A single stripe uses its budget exactly: 119 * 128 / 255 = 59 rows at 120 rows. The vertical
    // one counts full columns in the same way.
    EXPECT_EQ(count(render(128), B_PIX), (FRAME_HEIGHT - 1) * 128 / 255 * w);
    activate("1vstripe");
    EXPECT_EQ(count(render(128), B_PIX), (FRAME_WIDTH - 1) * 128 / 255 * int64_t{FRAME_HEIGHT});
}

TEST_F(TransRegion, MoveboxAroundTheClampedPointer) {
    activate("movebox");
    InputPointer* p = mixer_pointer();
    p->x = 0;
    p->y = 0;
    // Reach of the box to each side of the pointer. In a corner only one quarter is visible, and
    // the pointer's own column and row add the + 1: at 120 rows hy is 59, so 60 rows show B.
    const int32_t hx = (FRAME_WIDTH - 1) * 128 / 255, hy = (FRAME_HEIGHT - 1) * 128 / 255;
    EXPECT_EQ(count(render(128), B_PIX), int64_t{hx + 1} * (hy + 1));
    // Far outside, the pointer is clamped to the bottom left corner, which gives the same area as
    // the top left one.
    p->x = -500;
    p->y = 100000;
    const uint32_t* out = render(128);
    EXPECT_EQ(count(out, B_PIX), int64_t{hx + 1} * (hy + 1));
    EXPECT_EQ(out[(FRAME_HEIGHT - 1) * FRAME_WIDTH], B_PIX);
    render(255);
    EXPECT_EQ(A_CALLS, 0);
    EXPECT_EQ(B_CALLS, 1);
}

TEST_F(TransRegion, FaderThreeResultsLandInTheOutput) {
    struct Case {
        const char* name;
        int32_t warm, v;
    } cases[] = {{"strobo", 254, 254},
                 {"flash", 255, 100},
                 {"shift1", 127, 127},
                 {"shift2", 200, 200},
                 {"offset", 200, 200}};
    for (const Case& c : cases) {
        activate(c.name, "", 2);
        // The first render only sets up state: flash needs the end value 255 behind it to show B
        // at 100.
        render(c.warm);
        // A marker colour that is neither A nor B, so a write to the mix frame by the next render
        // would show.
        fill(MIX_FRAME, 0x00123456u);
        const uint32_t* out = render(c.v);
        EXPECT_EQ(out, OUTPUT_FRAME);
        EXPECT_LT(count(OUTPUT_FRAME, A_PIX), frame_pixels()) << c.name;
        EXPECT_TRUE(all(MIX_FRAME, 0x00123456u)) << c.name;
    }
}

TEST_F(TransRegion, SweepStaysInsideTheFrame) {
    MIXER.fader[0].outline = 1;
    const char* names[] = {"strobo",   "stripe",  "fatstripe", "shift1",   "shift2", "1hstripe",
                           "1vstripe", "movebox", "hstripes",  "vstripes", "flash",  "offset"};
    InputPointer* p = mixer_pointer();
    // The first and last pixel, a point outside on both axes, and one further in.
    const int32_t corners[][2] = {{0, 0}, {FRAME_WIDTH - 1, FRAME_HEIGHT - 1}, {-9, 9999}, {80, 60}};
    // A, B and the output in guard-banded frames (their spare rows inside the bands).
    tv::TestFrame a(FRAME_WIDTH, FRAME_HEIGHT), b(FRAME_WIDTH, FRAME_HEIGHT, B_PIX),
        out(FRAME_WIDTH, FRAME_HEIGHT);
    // Declared after the frames, so the guards are destroyed first, while the frame memory still
    // exists.
    SlotGuard<FrameSlot> a_slot(MIX_FRAME, a.pixels), out_slot(OUTPUT_FRAME, out.pixels);
    SlotGuard<uint32_t*> b_slot(B_PIXELS, b.pixels);
    int64_t drawn = 0;
    for (const char* name : names)
        for (const auto& c : corners) {
            p->x = c[0];
            p->y = c[1];
            activate(name, "3");
            for (int v = 0; v < 256; v += 3) {
                // Adds up the pixels that differ from A, whatever their colour. Steps of 3 reach
                // both ends, 0 and 255.
                drawn += frame_pixels() - count(render(v), A_PIX);
                ASSERT_TRUE(a.guards_intact() && b.guards_intact() && out.guards_intact())
                    << name << " at " << v << " pointer " << c[0] << "," << c[1];
            }
        }
    EXPECT_GT(drawn, 0); // the sweep drew B over A
}

} // namespace
} // namespace tv::test
