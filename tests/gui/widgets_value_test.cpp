#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gfx/picture_ops.h"
#include "gui/gui_resources.h"
#include "gui/widgets.h"
#include "gui_fixture.h"
#include "mixer/mixer_colour.h"

namespace tv {
namespace {

using test::gui_pointer_at;

using Widgets = test::GuiPanelTest;

TEST_F(Widgets, SliderMapsThePointerAndTheWheel) {
    int32_t v = 10;
    SliderWidget h{SLIDER_HORIZONTAL, "", 8, 1, 0, 127, &v, -1, "", 0, nullptr, {}};
    add(2, 2, &h, WK_SLIDER); // pixels 16..79, rows 16..23
    open();
    struct Step {
        int32_t x;
        bool left, pressed;
        int32_t wheel;
        uint8_t lctrl, lalt;
        int32_t value;
        uint8_t captured;
    } steps[] = {
        {16 + 63, true, true, 0, 0, 0, 127, 1},   // the right end
        {16 + 0, true, false, 0, 0, 0, 0, 1},     // the left end
        {16 + 200, true, false, 0, 0, 0, 127, 1}, // captured, right of it: max
        {-5, true, false, 0, 0, 0, 0, 1},         // left of it: min
        {16 + 32, false, false, 0, 0, 0, 0, 0},   // released
        {16 + 32, false, false, 1, 0, 0, 2, 0},   // one notch: (127 + 1) / 64 = 2
        {16 + 32, false, false, 1, 1, 0, 10, 0},  // left Ctrl: 8
        {16 + 32, false, false, 1, 0, 1, 11, 0},  // left Alt: single step
        {16 + 32, false, false, -20, 0, 0, 0, 0}, // clamped
    };
    for (const Step& s : steps) {
        mods(s.lctrl, s.lalt);
        gui_pointer_at(s.x, 20, s.left, s.pressed, s.wheel);
        EXPECT_EQ(v, s.value) << "x " << s.x << " wheel " << s.wheel;
        EXPECT_EQ(GUI_CAPTURE.held, s.captured) << "x " << s.x;
    }
    finish();
}

TEST_F(Widgets, NarrowRangesVerticalSlidersAndAnEmptyRange) {
    int32_t small = 10, vertical = 10, empty = 5, cb_value = 30;
    SliderWidget narrow{SLIDER_HORIZONTAL, "", 8, 1, 0, 31, &small, -1, "", 0, nullptr, {}};
    SliderWidget tall{SLIDER_VERTICAL, "lbl", 1, 8, 0, 31, &vertical, -1, "", 0, nullptr, {}};
    SliderWidget none{SLIDER_HORIZONTAL, "", 4, 1, 5, 5, &empty, -1, "", 0, nullptr, {}};
    static int32_t* CB = &cb_value;
    SliderCbWidget cb{SLIDER_HORIZONTAL,          "", 8,  1, 0,       31, [] { return *CB; },
                      [](int32_t x) { *CB = x; }, -1, "", 0, nullptr, {}};
    add(2, 2, &narrow, WK_SLIDER);
    add(20, 2, &tall, WK_SLIDER); // pixels 160..167, rows 16..79
    add(2, 20, &none, WK_SLIDER);
    add(2, 30, &cb, WK_SLIDER_CB);
    open();
    gui_pointer_at(40, 20, false, false, 1);
    EXPECT_EQ(small, 10) << "(31 + 1) / 64 is a step of 0";
    mods(0, 1);
    gui_pointer_at(40, 20, false, false, 1);
    EXPECT_EQ(small, 11);
    mods(0, 0);
    gui_pointer_at(163, 40, false, false, 1);
    EXPECT_EQ(vertical, 11) << "32 values over 64 rows step by 1";
    gui_pointer_at(163, 16, true, true); // the top row is max
    EXPECT_EQ(vertical, 31);
    gui_pointer_at(163, 79, true, false);
    EXPECT_EQ(vertical, 0);
    gui_pointer_at(163, 5, true, false); // captured, above it: max
    EXPECT_EQ(vertical, 31);
    gui_pointer_at(163, 5, false, false);
    // An empty range never divides by zero.
    gui_pointer_at(30, 164, true, true, 3);
    EXPECT_EQ(empty, 5);
    gui_pointer_at(30, 164, false, false);
    frame();
    frame();
    // The callback twin: the wheel's change is clamped before set.
    gui_pointer_at(40, 244, false, false, 0);
    mods(0, 1);
    gui_pointer_at(40, 244, false, false, 9);
    EXPECT_EQ(cb_value, 31);
    // The vertical slider's label sits below it; the pictures show the lit length.
    EXPECT_EQ(cells_text(20, 10), "lbl");
    frame();
    EXPECT_EQ(at(16 + 0, 16), 0xFFFFFFu); // narrow: 11 of 31 lit from the left
    EXPECT_EQ(at(16 + 63, 16), 0x404040u);
    finish();
}

TEST_F(Widgets, FloatFieldPrintsSignDigitsAndSteps) {
    struct Case {
        float value;
        const char* shown;
    } cases[] = {{3.25f, "+0003.25"}, {-0.5f, "-0000.50"}, {-12.75f, "-0012.75"}, {999.5f, "+0999.50"}};
    for (const Case& c : cases) {
        float v = c.value;
        FloatFieldWidget f{"", -1000.0f, 1000.0f, 0.01f, &v, 0, "", 0, 0};
        gui_cells_clear(0, 0, 128, 1);
        GUI_ORIGIN = GuiOrigin{0, 0, 128, 96};
        wk_float(WIDGET_OPEN, &f);
        EXPECT_EQ(f.int_width, 5);
        EXPECT_EQ(f.frac_digits, 2);
        EXPECT_EQ(cells_text(0, 0), c.shown);
    }
    struct Digits {
        float step;
        int32_t digits;
    } digits[] = {{1.0f, 0},   {0.1f, 0},    {0.05f, 1}, {0.01f, 2},
                  {0.001f, 2}, {0.0001f, 4}, {0.0f, 8},  {-1.0f, 8}};
    for (const Digits& d : digits) EXPECT_EQ(gui_float_digits(d.step), d.digits) << d.step;
    // The wheel over the integer part steps by 1 (10 with left Ctrl), over the fraction by the step.
    float v = 1.0f;
    FloatFieldWidget f{"x", -10.0f, 10.0f, 0.01f, &v, 0, "", 0, 0};
    add(0, 4, &f, WK_FLOAT); // "+01.00x": integer part over pixels 0..24
    open();
    gui_pointer_at(8, 34, false, false, 1);
    EXPECT_FLOAT_EQ(v, 2.0f);
    mods(1, 0);
    gui_pointer_at(8, 34, false, false, 1);
    EXPECT_FLOAT_EQ(v, 10.0f);
    mods(0, 0);
    gui_pointer_at(30, 34, false, false, -3);
    EXPECT_NEAR(v, 9.97f, 1e-5);
    frame();
    EXPECT_EQ(cells_text(0, 4), "+09.97x");
    finish();
}

TEST_F(Widgets, KnobJumpsOnAPressFollowsADragAndSnapsAtTheHub) {
    int32_t v = 0;
    KnobWidget k{"", 0, 223, &v, -1, "", 0, {}};
    add(4, 4, &k, WK_KNOB); // pixels 32..55
    open();
    const uint8_t* map = gui_knob_map();
    // A point far along the arc: to its right, at the knob's right edge, row 11.
    const int32_t fx = 22, fy = 11, far = map[fy * KNOB_SIZE + fx];
    ASSERT_LT(far, KNOB_HUB);
    ASSERT_GT(far, 223 / 4);
    gui_pointer_at(32 + fx, 32 + fy, true, false); // a drag far from the value does not jump
    EXPECT_EQ(v, 0);
    EXPECT_EQ(GUI_CAPTURE.held, 1);
    gui_pointer_at(32 + fx, 32 + fy, true, true); // a press does
    EXPECT_EQ(v, far);
    gui_pointer_at(300, 300, false, false); // released anywhere: the capture ends
    EXPECT_EQ(GUI_CAPTURE.held, 0);
    // A drag near the value follows it.
    const int32_t nx = 21, ny = 9, near = map[ny * KNOB_SIZE + nx];
    ASSERT_LT(std::abs(near - far), 223 / 4);
    gui_pointer_at(32 + nx, 32 + ny, true, false);
    EXPECT_EQ(v, near);
    gui_pointer_at(32 + nx, 32 + ny, false, false);
    // The hub snaps a value near an end to that end.
    v = 210;
    gui_pointer_at(32 + 11, 32 + 11, true, true);
    EXPECT_EQ(v, 223);
    v = 12;
    gui_pointer_at(32 + 11, 32 + 11, true, true);
    EXPECT_EQ(v, 0);
    gui_pointer_at(32 + 11, 32 + 11, false, false);
    // The wheel: 4 a notch over a wide range, 16 with left Ctrl, 1 with left Alt.
    v = 100;
    gui_pointer_at(32 + 11, 32 + 11, false, false, 1);
    EXPECT_EQ(v, 104);
    mods(1, 0);
    gui_pointer_at(32 + 11, 32 + 11, false, false, 1);
    EXPECT_EQ(v, 120);
    mods(0, 1);
    gui_pointer_at(32 + 11, 32 + 11, false, false, -1);
    EXPECT_EQ(v, 119);
    // The picture: lit below the value along the arc, dim above, nothing off the arc.
    mods(0, 0);
    frame();
    const int32_t p = v * 223 / 223;
    for (int32_t y = 0; y < KNOB_SIZE; ++y)
        for (int32_t x = 0; x < KNOB_SIZE; ++x) {
            const int32_t m = map[y * KNOB_SIZE + x];
            const double r = std::sqrt(double((x - 11) * (x - 11) + (y - 11) * (y - 11)));
            const uint32_t want = (m >= KNOB_HUB || r >= 12.0) ? 0u : m >= p ? 0x404040u : 0xFFFFFFu;
            ASSERT_EQ(at(32 + x, 32 + y), want) << x << "," << y;
        }
    finish();
}

TEST_F(Widgets, KnobOverAnEmptyRangeStaysPut) {
    int32_t v = 7;
    KnobWidget k{"", 7, 7, &v, -1, "", 0, {}};
    add(0, 0, &k, WK_KNOB);
    open();
    frame();
    gui_pointer_at(22, 11, true, true, 5);
    EXPECT_EQ(v, 7);
    finish();
}

TEST_F(Widgets, ColourPickerFindsTheHueAndPicksFromItsGradient) {
    // The nearest hue by the sum of differences, the first of equals winning.
    for (int32_t i : {0, 17, 128, 255}) {
        const auto& e = HUE_WHEEL[size_t(i)];
        const int32_t found = gui_hue_nearest(e[0], e[1], e[2]);
        const auto& f = HUE_WHEEL[size_t(found)];
        EXPECT_TRUE(f == e && found <= i) << i;
    }
    uint8_t r = 255, g = 0, b = 0;
    ColourWidget c{&r, &g, &b, -1, 0, {}, 0, 0};
    add(10, 10, &c, WK_COLOUR); // pixels 80..119
    open();
    EXPECT_EQ(c.hue, gui_hue_nearest(255, 0, 0));
    frame();
    const auto& hue = HUE_WHEEL[size_t(c.hue)];
    // Top row: grey on the left, the hue on the right, saturated at 255.
    EXPECT_EQ(at(80, 80), 0xFFFFFFu);
    const uint32_t right =
        uint32_t(hue[0] * 255 / 256) << 16 | uint32_t(hue[1] * 255 / 256) << 8 | (hue[2] * 255 / 256);
    EXPECT_EQ(at(80 + 31, 80), right);
    EXPECT_EQ(at(80 + 35, 90), 0xFF0000u); // the swatch shows the colour
    // A press in the square takes the colour under the pointer.
    const uint32_t under = c.picture.pixels32()[5 * 40 + 20];
    gui_pointer_at(80 + 20, 80 + 5, true, true);
    EXPECT_EQ(uint32_t(r) << 16 | uint32_t(g) << 8 | b, under);
    EXPECT_EQ(c.drag, 1);
    gui_pointer_at(80 + 20, 80 + 35, true, false); // still dragging the square: the strip is not taken
    EXPECT_EQ(c.drag, 1);
    gui_pointer_at(80 + 20, 80 + 35, false, false);
    EXPECT_EQ(c.drag, 0);
    // The strip sets the hue; the wheel turns it, wrapping by 255.
    gui_pointer_at(80 + 39, 80 + 35, true, true);
    EXPECT_EQ(c.hue, 255);
    gui_pointer_at(80 + 39, 80 + 35, false, false);
    c.hue = 250;
    gui_pointer_at(80 + 10, 80 + 35, false, false, 2);
    EXPECT_EQ(c.hue, 3);
    gui_pointer_at(80 + 10, 80 + 35, false, false, -1);
    EXPECT_EQ(c.hue, 254);
    finish();
}

TEST_F(Widgets, PadsMarkTheirValuesAndMeterSpringsBack) {
    int32_t px = 0, py = 0;
    PadWidget pad{33, 17, 0, 64, 0, 32, &px, &py, -1, -1, nullptr, 0, {}};
    add(0, 0, &pad, WK_PAD);
    int32_t shown = 12, out = 99;
    MeterWidget meter{4, 2, &shown, &out, 2, {}}; // 32 x 16, middle row 8
    add(20, 20, &meter, WK_METER);
    int32_t ex = 3, ey = 3;
    PadWidget flat{10, 10, 3, 3, 3, 3, &ex, &ey, -1, -1, nullptr, 0, {}};
    add(40, 40, &flat, WK_PAD);
    open();
    gui_pointer_at(4, 2, true, true);
    EXPECT_EQ(px, 64 * 4 / 32);
    EXPECT_EQ(py, 32 * 2 / 16);
    gui_pointer_at(16, 8, false, false, 0, true, true); // the right button centres both
    EXPECT_EQ(px, 32);
    EXPECT_EQ(py, 16);
    frame();
    // The marker: round((32 - 0) x 32 / 64) = 16, round(16 x 16 / 32) = 8, with its four dots.
    for (auto d : {std::pair{16, 8}, {18, 8}, {14, 8}, {16, 6}, {16, 10}})
        EXPECT_EQ(at(d.first, d.second), 0xFFFFFFu);
    EXPECT_EQ(at(17, 8), 0x404040u);
    gui_pointer_at(325, 325, true, true); // an empty range: no division by zero
    EXPECT_EQ(ex, 3);
    gui_pointer_at(325, 325, false, false);
    frame();
    // Meter: a press sets (middle - y) x scale, the release returns it to 0.
    gui_pointer_at(160 + 5, 160 + 2, true, true);
    EXPECT_EQ(out, (8 - 2) * 2);
    gui_pointer_at(500, 500, true, false);
    EXPECT_EQ(out, 12);
    gui_pointer_at(500, 500, false, false);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(GUI_CAPTURE.held, 0);
    frame(); // the last column: rows 8 - 12 / 2 = 2 .. 8 lit
    EXPECT_EQ(at(160 + 31, 160 + 1), 0x404040u);
    EXPECT_EQ(at(160 + 31, 160 + 2), 0xFFFFFFu);
    EXPECT_EQ(at(160 + 31, 160 + 8), 0xFFFFFFu);
    EXPECT_EQ(at(160 + 31, 160 + 9), 0x404040u);
    finish();
}

TEST_F(Widgets, NumbersFieldsTogglesAndTheDragHandle) {
    int32_t n = 5, field = 7;
    NumberWidget number{"db", 0, 20, &n, 0};
    FieldWidget f{"%02d/%x", 0, 300, 4, &field, 0};
    uint8_t on = 0;
    ToggleWidget t{&on, 0, "#05#~160~~161~", "", "#01#~162~~163~", ""};
    add(0, 0, &number, WK_NUMBER);
    add(0, 2, &f, WK_FIELD);
    add(0, 4, &t, WK_TOGGLE);
    static int32_t POS = 10, SET = -1;
    DragWidget drag{0,
                    100,
                    [](int32_t) { return POS; },
                    [](int32_t p, int32_t) { SET = p; },
                    nullptr,
                    [](int32_t position, int32_t) {
                        return GUI_MOUSE.x >= position && GUI_MOUSE.x < position + 4 ? 1 : 0;
                    },
                    -1,
                    0};
    add(0, 10, &drag, WK_DRAG);
    open();
    EXPECT_EQ(cells_text(0, 0), "005db");
    EXPECT_EQ(cells_text(0, 2), "07/7");
    mods(1, 0);
    gui_pointer_at(10, 3, false, false, 1);
    EXPECT_EQ(n, 9);
    gui_pointer_at(10, 3, false, false, 5);
    EXPECT_EQ(n, 20);
    gui_pointer_at(40, 3, false, false, 1); // past the number's three cells
    EXPECT_EQ(n, 20);
    gui_pointer_at(10, 19, false, false, 1);
    EXPECT_EQ(field, 11);
    mods(0, 0);
    frame();
    EXPECT_EQ(cells_text(0, 0), "020db");
    EXPECT_EQ(cells_text(0, 2), "11/b");
    gui_pointer_at(3, 34, true, true);
    EXPECT_EQ(on, 1);
    gui_pointer_at(3, 34, false, false);
    gui_pointer_at(20, 34, true, true); // past the two cells of the switch
    EXPECT_EQ(on, 1);
    gui_pointer_at(20, 34, false, false);
    // The handle: grabbed at x 11, moved to 30: position 10 + 30 - 11.
    frame();
    gui_pointer_at(11, 82, true, true);
    EXPECT_EQ(GUI_CAPTURE.held, 1);
    gui_pointer_at(30, 82, true, false);
    EXPECT_EQ(SET, 29);
    gui_pointer_at(500, 82, true, false);
    EXPECT_EQ(SET, 99);
    gui_pointer_at(500, 82, false, false);
    EXPECT_EQ(GUI_CAPTURE.held, 0);
    finish();
}

} // namespace
} // namespace tv
