// The posteffects editor's second effects page, the fader panels' border colour and map previews, and
// the preview's pointer markers and capture, each checked on the engine state it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/startup_state.h"
#include "gui/gui_draw.h"
#include "gui/gui_flags.h"
#include "gui/gui_hooks.h"
#include "gui/gui_main.h"
#include "gui_live/live_effects_page2.h"
#include "gui_live/live_pictures.h"
#include "live_fixture.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_state.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"
#include "posteffects/pfx_settings.h"

namespace tv {
namespace {

using test::LiveScreenTest;

class LivePageTwo : public LiveScreenTest {
  protected:
    // A click on a cell of the editor's page.
    void click_page(int32_t cx, int32_t cy, int32_t dx = 4) {
        click((LIVE_RIGHT_X + cx) * 8 + dx, (LIVE_CHANNEL_FRAME_Y + 1 + cy) * 8 + 4);
        frame();
    }
    void show_page2() {
        frame();
        key(10);
        frame();
        ASSERT_TRUE(LIVE_PAGE[1].visible);
    }
    static const PfxSettings& channel() {
        GUI_HOOKS.pfx_from_edit(0);
        return *PFX_CHANNEL[0];
    }
};

// The page's switches, boxes, choices and links write the edited channel's settings.
TEST_F(LivePageTwo, ControlsWriteTheEditedChannelsSettings) {
    PFX_CHANNEL[0]->gapper_count = 5;
    PFX_CHANNEL[0]->gapper_full = 1;
    show_page2();
    struct Case {
        int32_t cx, cy, dx; // the page cell and the pixel in it
        uint8_t PfxSettings::*byte;
        int32_t PfxSettings::*field;
        int32_t expected;
    };
    const Case cases[] = {
        {4, 1, 4, &PfxSettings::hue, nullptr, 1},              // a knob group's switch
        {13, 1, 4, &PfxSettings::hue_level_gen, nullptr, 3},   // its link's switch: generator 3
        {4, 11, 4, &PfxSettings::gapper, nullptr, 1},          // the gapper starts afresh
        {4, 11, 4, &PfxSettings::gapper_count, nullptr, 0},    //
        {4, 11, 4, &PfxSettings::gapper_full, nullptr, 0},     //
        {11, 38, 4, nullptr, &PfxSettings::gausian_type, 1},   // an int type behind its box
        {5, 38, 2, nullptr, &PfxSettings::gausian_type, 0},    // the left arrow steps back
        {5, 43, 2, &PfxSettings::vertical3d_type, nullptr, 4}, // and wraps
        {22, 43, 4, &PfxSettings::sphere3d_type, nullptr, 1},  // radial 3D's light / dark choice
        {26, 21, 4, &PfxSettings::copper_shade, nullptr, 1},   //
        {37, 4, 4, &PfxSettings::merge_level_dir, nullptr, 1}, //
        {33, 9, 4, &PfxSettings::merge_swap, nullptr, 1},      //
        {33, 11, 4, &PfxSettings::modulo, nullptr, 1},         //
        {33, 36, 4, &PfxSettings::kaleido, nullptr, 1},        //
    };
    int32_t row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        if (row == 1 || cases[row - 2].cx != c.cx || cases[row - 2].cy != c.cy || cases[row - 2].dx != c.dx)
            click_page(c.cx, c.cy, c.dx);
        const PfxSettings& s = channel();
        EXPECT_EQ(c.byte ? int32_t{s.*c.byte} : s.*c.field, c.expected);
    }
}

// The lens / twirl selector points the slider at the shared lens or twirl level.
TEST_F(LivePageTwo, LensTwirlSelectorRebindsTheSlider) {
    PFX_LENS_LEVEL = PFX_TWIRL_LEVEL = 64;
    show_page2();
    const int32_t sx = (LIVE_RIGHT_X + 2) * 8, top = (LIVE_CHANNEL_FRAME_Y + 1 + 21) * 8;
    drag(sx, top + 20, sx, top - 20);
    frame();
    EXPECT_EQ(PFX_LENS_LEVEL, 255);
    EXPECT_EQ(PFX_TWIRL_LEVEL, 64);
    click_page(12, 22); // the selector's right arrow: twirl
    EXPECT_EQ(channel().twirl_mode, 1);
    drag(sx, top + 20, sx, top + 60);
    frame();
    EXPECT_EQ(PFX_TWIRL_LEVEL, 0);
    EXPECT_EQ(PFX_LENS_LEVEL, 255);
}

// The 3D plane's knob turns the axis the control picks; another control value takes no edit.
TEST_F(LivePageTwo, PlaneKnobTurnsThePickedAxisOnly) {
    struct Case {
        uint8_t control;
        bool x_moves, y_moves;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{7, false, false}}) {
        SCOPED_TRACE(int(c.control));
        PfxSettings& s = *PFX_CHANNEL[0];
        s.plane3d_angle_control = c.control;
        s.plane3d_angle_x = s.plane3d_angle_y = s.plane3d_angle_z = 100;
        show_page2();
        // A press far from the value on the knob at (33, 25) jumps there.
        click((LIVE_RIGHT_X + 33) * 8 + 12, (LIVE_CHANNEL_FRAME_Y + 1 + 25) * 8 + 1);
        frame();
        const PfxSettings& t = channel();
        EXPECT_EQ(t.plane3d_angle_x != 100, c.x_moves);
        EXPECT_EQ(t.plane3d_angle_y != 100, c.y_moves);
        EXPECT_EQ(t.plane3d_angle_z, 100);
        key(9);
    }
}

TEST(LiveGamma, TextAndCurve) {
    char text[64];
    const std::pair<int32_t, const char*> texts[] = {
        {128, "1.000"}, {129, "1.016"}, {255, "2.984"}, {0, "0.000"}};
    for (const auto& [level, value] : texts)
        EXPECT_EQ(std::string(live_gamma_text(level, text, sizeof text)),
                  std::string("#02#~231~=#00#") + value);
    uint8_t pixels[24 * 24];
    Picture curve{PIC_8, 24, 24, pixels, nullptr, nullptr, 0};
    // Level 129 is the straight line: every column's point on the diagonal.
    live_gamma_curve(129, &curve);
    for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(pixels[(23 - i) * 24 + i], 255) << i;
    EXPECT_EQ(pixels[0], 64);
    // A level whose exponent is below 0 puts every column but the last on row 23; the last jumps to row
    // 0 and fills its column.
    live_gamma_curve(0, &curve);
    for (int32_t i = 0; i < 23; ++i) EXPECT_EQ(pixels[23 * 24 + i], 255) << i;
    for (int32_t r = 0; r < 23; ++r) EXPECT_EQ(pixels[r * 24 + 23], 255) << r;
    EXPECT_EQ(pixels[23 * 24 + 23], 64);
    EXPECT_EQ(pixels[11 * 24 + 12], 128);
}

// Fader panels: the wheel over a map preview steps the fader's map, wrapping both ways; fader 1's is
// held while the third-map switch is on and the fader is between its ends.
TEST_F(LiveScreenTest, FaderMapPreviewWheelStepsTheMap) {
    const int32_t saved_count = FADERS.map_count;
    FADERS.map_count = 3;
    frame();
    struct Case {
        int32_t fader; // 0 or 1 (fader 3's panel lies off the surface)
        int32_t wheel;
        int32_t map_3rd, position;
        int32_t expected;
    };
    const Case cases[] = {
        {0, -1, 0, 0, 2},   // below map 0: the last
        {0, 1, 0, 0, 0},    // past the last: map 0
        {0, 1, 1, 100, 0},  // held
        {0, 1, 1, 255, 1},  // at the end it moves
        {1, 2, 0, 100, 2},  // fader 2's own map
        {1, -5, 0, 100, 0}, // several maps back
    };
    int32_t row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        MIXER.fader_map_3rd = c.map_3rd;
        MIXER.fader_pos[0] = c.position;
        const int32_t x = (LIVE_TOP_X + 20 * (c.fader + 1) + 15) * 8 + 8, y = (LIVE_MIXER_Y + 19) * 8 + 8;
        gui_pointer(x, y, 0, 0, 0, 0, c.wheel, 0);
        frame();
        EXPECT_EQ(c.fader == 0 ? MIXER.fader_map : MIXER.fader2_map, c.expected);
    }
    EXPECT_EQ(GUI_FADER_MAP_SHOWN[0], MIXER.fader_map);
    FADERS.map_count = saved_count;
}

// The border colour picker edits the fader's colour settings, and a setting changed elsewhere is what
// the picker then shows.
TEST_F(LiveScreenTest, FaderBorderColourPickerEditsTheSettings) {
    for (int32_t f = 0; f < 3; ++f) std::fill_n(MIXER.outline_rgb[f], 3, 0);
    MIXER.outline_rgb[1][0] = 10;
    MIXER.outline_rgb[1][1] = 20;
    MIXER.outline_rgb[1][2] = 30;
    frame();
    frame();
    EXPECT_EQ(MIXER.outline_rgb[1][0], 10);
    EXPECT_EQ(MIXER.outline_rgb[1][2], 30);
    // Fader 1's picker at (1, 19): a press in its square takes that pixel's colour.
    const int32_t x = (LIVE_TOP_X + 20 + 1) * 8 + 28, y = (LIVE_MIXER_Y + 19) * 8 + 4;
    click(x, y);
    frame();
    const uint32_t seen = at(x, y);
    EXPECT_NE(MIXER.outline_rgb[0][0] + MIXER.outline_rgb[0][1] + MIXER.outline_rgb[0][2], 0);
    EXPECT_EQ(uint32_t(MIXER.outline_rgb[0][0]) << 16 | uint32_t(MIXER.outline_rgb[0][1]) << 8 |
                  uint32_t(MIXER.outline_rgb[0][2]),
              seen);
    EXPECT_EQ(MIXER.outline_rgb[1][1], 20);
    // The mixer's value set from outside stays and the picker follows it.
    MIXER.outline_rgb[0][0] = 1;
    frame();
    EXPECT_EQ(MIXER.outline_rgb[0][0], 1);
}

// The preview marks the pointer of the view's set; a press in the preview holds the pointer until both
// buttons are released outside it.
TEST_F(LiveScreenTest, PreviewMarkersAndPointerCapture) {
    std::fill_n(LIVE_PICS.markers.pixels32(), 77 * 11, 0xFF000000u);
    for (int32_t y = 0; y < 11; ++y) LIVE_PICS.markers.pixels32()[y * 77 + 3 * 11 + 5] = 0xFF00FF00u;
    MIXER_LAYOUT = 1; // channel 0 alone: pointer set 3
    INPUT_SETS.x[3] = FRAME_WIDTH / 4;
    INPUT_SETS.y[3] = FRAME_HEIGHT / 2;
    POINTER_AREA = 1;
    gui_pointer(300, 300, 0, 0, 0, 0, 0, 0);
    frame();
    EXPECT_EQ(at(160, 240), 0x00FF00u);
    EXPECT_EQ(at(160, 236), 0x00FF00u);
    EXPECT_NE(at(160, 234), 0x00FF00u);
    POINTER_AREA = 0;
    // A press inside, a drag over the first fader's slider: the fader does not move.
    MIXER.fader_pos[0] = 0;
    const int32_t fx = 8 + 20, fy = (LIVE_MIXER_Y + 1) * 8 + 2;
    gui_pointer(300, 300, 1, 0, 1, 0, 0, 0);
    EXPECT_EQ(GUI_CAPTURE.held, 1);
    gui_pointer(fx, fy, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(MIXER.fader_pos[0], 0);
    gui_pointer(fx, fy, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(GUI_CAPTURE.held, 0);
    drag(fx, fy + 60, fx, fy);
    EXPECT_GT(MIXER.fader_pos[0], 200);
    // A release inside keeps the capture until the pointer leaves with no button down.
    gui_pointer(300, 300, 1, 0, 1, 0, 0, 0);
    gui_pointer(310, 300, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(GUI_CAPTURE.held, 1);
    gui_pointer(fx, fy, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(GUI_CAPTURE.held, 0);
}

// The wide layout: a surface a column wider with fader 3's panel in it, the preview and the right-hand
// parts a column further right.
class LiveWideLayout : public LiveScreenTest {
  protected:
    void content() override { POINTER_WIDE_LAYOUT = 1; }
    void TearDown() override {
        LiveScreenTest::TearDown();
        POINTER_WIDE_LAYOUT = 0;
    }
    uint32_t wide_at(int32_t x, int32_t y) const {
        return LIVE_SURFACE[size_t(y) * gui_surface_width() + x] & 0xFFFFFF;
    }
};

TEST_F(LiveWideLayout, FaderThreeComesOntoTheWiderSurface) {
    EXPECT_EQ(gui_surface_width(), GUI_SURFACE_WIDTH + 160);
    EXPECT_EQ(GUI_PREVIEW_OFFSET, 1);
    EXPECT_EQ(LIVE_TOP.x, 0);
    EXPECT_EQ(LIVE_VIEW.x, 20);
    EXPECT_EQ(LIVE_PFX_FRAME[0].x, LIVE_RIGHT_X + 20);
    EXPECT_EQ(LIVE_STATUS.x, LIVE_RIGHT_X + 20);
    std::fill_n(OUTPUT_FRAME, size_t(FRAME_WIDTH) * FRAME_HEIGHT, 0x123456u);
    frame();
    EXPECT_EQ(wide_at(160, 10), 0x123456u);
    EXPECT_EQ(wide_at(799, 470), 0x123456u);
    EXPECT_NE(wide_at(159, 10), 0x123456u);
    // Fader 3's slider, then its transition list: "add" is recorded under "fader3".
    MIXER.fader_pos[2] = 0;
    const int32_t x = 8 + 20, top = (LIVE_MIXER_Y + 1) * 8;
    drag(x, top + 60, x, top + 2);
    EXPECT_GT(MIXER.fader_pos[2], 200);
    click((1 + 5) * 8 + 4, (LIVE_MIXER_Y + 11) * 8 + 4);
    EXPECT_STREQ(MIXER.trans[2].name, "add");
    EXPECT_EQ(newest_event().rfind("fader3=add", 0), 0u) << newest_event();
    // The editor a column further right: effects page 1's negative switch.
    click((LIVE_RIGHT_X + 20 + 33) * 8 + 4, (LIVE_CHANNEL_FRAME_Y + 1 + 3) * 8 + 4);
    EXPECT_EQ(PFX_CHANNEL[0]->nega, 1);
}

} // namespace
} // namespace tv
