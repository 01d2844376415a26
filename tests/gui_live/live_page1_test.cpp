// Effects page 1 of the posteffects editor: each control clicked, dragged or turned on the screen and
// the edited channel's setting it changes; the zoom 2x preview's picture and the font-face names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "gfx/picture_ops.h"
#include "gui/gui_flags.h"
#include "gui/gui_hooks.h"
#include "gui_live/live_page1.h"
#include "live_fixture.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_fonts.h"
#include "posteffects/pfx_settings.h"

namespace tv {
namespace {

using test::LiveScreenTest;

enum Action { CLICK, RIGHT_CLICK, DRAG, WHEEL_UP, WHEEL_DOWN };

struct PageCase {
    const char* what;
    Action action;
    int32_t cx, cy; // the page's cell
    int32_t ox, oy; // pixel inside the cell (for a drag: the end, relative to the same cell)
    int32_t PfxSettings::*level;
    uint8_t PfxSettings::*byte;
    int32_t expected;
};

// Channel 0 is edited and page 1 shown; the cases run in order, so a case may build on the one before.
const PageCase PAGE1_CASES[] = {
    {"red link on", CLICK, 27, 2, 4, 4, nullptr, &PfxSettings::red_level_gen, 1},
    {"red link steps to gn2", CLICK, 23, 2, 4, 4, nullptr, &PfxSettings::red_level_gen, 2},
    {"blue link on", CLICK, 27, 4, 4, 4, nullptr, &PfxSettings::blue_level_gen, 1},
    {"zoom link on", CLICK, 25, 13, 4, 4, nullptr, &PfxSettings::zoom_size_gen, 1},
    {"zoom 2x preview x", CLICK, 1, 13, 16, 12, &PfxSettings::zoom2x_pos_x, nullptr, 16 * 639 / 31},
    {"zoom 2x preview y", CLICK, 1, 13, 16, 12, &PfxSettings::zoom2x_pos_y, nullptr, 12 * 479 / 23},
    {"position pad x", DRAG, 17, 19, 32, 24, &PfxSettings::pos_x, nullptr, 639},
    {"position pad y", DRAG, 17, 19, 32, 24, &PfxSettings::pos_y, nullptr, 479},
    {"r of y zeroes pos_y", CLICK, 27, 20, 4, 4, &PfxSettings::pos_y, nullptr, 0},
    {"r of y keeps pos_x", CLICK, 27, 20, 4, 4, &PfxSettings::pos_x, nullptr, 639},
    {"shift pad x", CLICK, 17, 24, 0, 32, &PfxSettings::shift_x, nullptr, -64},
    {"shift pad y", CLICK, 17, 24, 0, 32, &PfxSettings::shift_y, nullptr, 64},
    {"rst zeroes shift_y", CLICK, 25, 17, 4, 4, &PfxSettings::shift_y, nullptr, 0},
    {"rst zeroes pos_x", CLICK, 25, 17, 4, 4, &PfxSettings::pos_x, nullptr, 0},
    {"shift delay wheel", WHEEL_UP, 22, 27, 4, 4, &PfxSettings::shift_delay, nullptr, 1},
    {"threshold on", CLICK, 4, 24, 4, 4, nullptr, &PfxSettings::trashhold, 1},
    {"threshold link on", CLICK, 13, 24, 4, 4, nullptr, &PfxSettings::trashhold_level_gen, 1},
    {"threshold knob wheel", WHEEL_UP, 1, 24, 12, 12, &PfxSettings::trashhold_level, nullptr, 104},
    {"threshold mix", CLICK, 9, 25, 4, 4, nullptr, &PfxSettings::trashhold_mix, 1},
    {"dither on", CLICK, 4, 29, 4, 4, nullptr, &PfxSettings::dither, 1},
    {"dither type right arrow", CLICK, 13, 30, 4, 4, nullptr, &PfxSettings::dither_type, 1},
    {"dither type left arrow", CLICK, 4, 30, 4, 4, nullptr, &PfxSettings::dither_type, 0},
    {"dither type wraps down", CLICK, 4, 30, 4, 4, nullptr, &PfxSettings::dither_type, 4},
    {"posterize on", CLICK, 4, 34, 4, 4, nullptr, &PfxSettings::posterize, 1},
    {"posterize link on", CLICK, 13, 34, 4, 4, nullptr, &PfxSettings::posterize_level_gen, 1},
    {"mosaic off (on by default)", CLICK, 20, 29, 4, 4, nullptr, &PfxSettings::mosaic, 0},
    {"mosaic link on", CLICK, 29, 29, 4, 4, nullptr, &PfxSettings::mosaic_size_gen, 1},
    {"mosaic grid", CLICK, 17, 34, 4, 4, nullptr, &PfxSettings::mosaic_8_16, 1},
    {"mosaic shape 16s", CLICK, 26, 37, 4, 4, nullptr, &PfxSettings::mosaic_8_16_type, 5},
    {"mosaic shape 8in", CLICK, 21, 36, 4, 4, nullptr, &PfxSettings::mosaic_8_16_type, 1},
    {"emboss on", CLICK, 33, 17, 4, 4, nullptr, &PfxSettings::emboss, 1},
    {"emboss srcshad", CLICK, 33, 21, 4, 4, nullptr, &PfxSettings::emboss_type, 2},
    {"emboss light slider top", CLICK, 33, 23, 4, 0, &PfxSettings::emboss_level, nullptr, 127},
    {"emboss pad x", CLICK, 37, 23, 24, 0, &PfxSettings::emboss_x, nullptr, 32},
    {"emboss pad y", CLICK, 37, 23, 24, 0, &PfxSettings::emboss_y, nullptr, -32},
    {"difference on", CLICK, 33, 29, 4, 4, nullptr, &PfxSettings::difference, 1},
    {"difference srclite", CLICK, 33, 32, 4, 4, nullptr, &PfxSettings::difference_type, 1},
    {"raster on", CLICK, 33, 35, 4, 4, nullptr, &PfxSettings::raster, 1},
    {"raster type right arrow", CLICK, 40, 37, 4, 4, nullptr, &PfxSettings::raster_type, 1},
    {"offset on", CLICK, 1, 39, 4, 4, nullptr, &PfxSettings::offset, 1},
    {"offset antialias off (on by default)", CLICK, 10, 43, 4, 4, nullptr, &PfxSettings::offset_antialias, 0},
    {"offset level slider bottom", CLICK, 1, 44, 4, 7, &PfxSettings::offset_level, nullptr, 0},
    {"offset link on", CLICK, 13, 45, 4, 4, nullptr, &PfxSettings::offset_level_gen, 1},
    {"offset map wraps below 0", WHEEL_DOWN, 5, 41, 16, 12, &PfxSettings::offset_map, nullptr, 2},
    {"offset map wraps above the last", WHEEL_UP, 5, 41, 16, 12, &PfxSettings::offset_map, nullptr, 0},
    {"font on", CLICK, 17, 39, 4, 4, nullptr, &PfxSettings::font, 1},
    {"font mix", CLICK, 25, 39, 4, 4, nullptr, &PfxSettings::font_mix, 1},
    {"snap fader map", CLICK, 19, 43, 4, 4, nullptr, &PfxSettings::fader_snap, 1},
    {"screenshot on takes one", CLICK, 17, 45, 4, 4, nullptr, &PfxSettings::screenshot_take, 1},
    {"feedback on", CLICK, 33, 39, 4, 4, nullptr, &PfxSettings::feedback, 1},
    {"feedback blend right arrow", CLICK, 42, 41, 4, 4, nullptr, &PfxSettings::feedback_fader, 1},
    {"feedback blend wheel", WHEEL_UP, 39, 41, 4, 4, nullptr, &PfxSettings::feedback_fader, 2},
    {"feedback dir", CLICK, 37, 42, 4, 4, nullptr, &PfxSettings::feedback_level_dir, 1},
    {"feedback link on", CLICK, 41, 43, 4, 4, nullptr, &PfxSettings::feedback_level_gen, 1},
    {"feedback level slider top", CLICK, 33, 41, 4, 0, &PfxSettings::feedback_level, nullptr, 255},
};

TEST_F(LiveScreenTest, EffectsPageOneInputTable) {
    const int32_t saved_maps = PFX_OFFSET_COUNT;
    PFX_OFFSET_COUNT = 3;
    PFX_CHANNEL[0]->trashhold_level = 100;
    PFX_CHANNEL[0]->zoom2x_mouse = 0;
    frame();
    for (const PageCase& c : PAGE1_CASES) {
        SCOPED_TRACE(c.what);
        const int32_t x = (LIVE_RIGHT_X + c.cx) * 8, y = (LIVE_CHANNEL_FRAME_Y + 1 + c.cy) * 8;
        switch (c.action) {
        case CLICK: click(x + c.ox, y + c.oy); break;
        case RIGHT_CLICK: click(x + c.ox, y + c.oy, true); break;
        case DRAG: drag(x, y, x + c.ox, y + c.oy); break;
        case WHEEL_UP:
        case WHEEL_DOWN: gui_pointer(x + c.ox, y + c.oy, 0, 0, 0, 0, c.action == WHEEL_UP ? 1 : -1, 0); break;
        }
        frame();
        const PfxSettings& s = *PFX_CHANNEL[0];
        EXPECT_EQ(c.level ? s.*c.level : int32_t{s.*c.byte}, c.expected);
    }
    // The snap button marks faders 1 and 2's map previews as showing map 1, so they redraw.
    GUI_FADER_MAP_SHOWN[0] = GUI_FADER_MAP_SHOWN[1] = GUI_FADER_MAP_SHOWN[2] = 0;
    click((LIVE_RIGHT_X + 19) * 8 + 4, (LIVE_CHANNEL_FRAME_Y + 1 + 43) * 8 + 4);
    EXPECT_EQ(GUI_FADER_MAP_SHOWN[0], 1);
    EXPECT_EQ(GUI_FADER_MAP_SHOWN[1], 1);
    EXPECT_EQ(GUI_FADER_MAP_SHOWN[2], 0);
    // The screenshot choice drops a screenshot the channel holds.
    PFX_CHANNEL[0]->screenshot_present = 1;
    frame();
    click((LIVE_RIGHT_X + 17) * 8 + 4, (LIVE_CHANNEL_FRAME_Y + 1 + 45) * 8 + 4);
    EXPECT_EQ(PFX_CHANNEL[0]->screenshot_present, 0);
    // The other channels kept their settings.
    EXPECT_EQ(PFX_CHANNEL[1]->feedback, 0);
    EXPECT_EQ(PFX_CHANNEL[1]->red_level_gen, 0);
    PFX_OFFSET_COUNT = saved_maps;
}

TEST_F(LiveScreenTest, EffectsPageOnePreviewAndPickersFollowThePointer) {
    frame();
    const int32_t px = (LIVE_RIGHT_X + 1) * 8, py = (LIVE_CHANNEL_FRAME_Y + 1 + 13) * 8;
    // While the pointer drives the zoom centre, a click on the preview leaves the centre alone.
    PFX_CHANNEL[0]->zoom2x_mouse = 1;
    PFX_CHANNEL[0]->zoom2x_pos_x = 5;
    click(px + 31, py + 23);
    EXPECT_EQ(PFX_CHANNEL[0]->zoom2x_pos_x, 5);
    PFX_CHANNEL[0]->zoom2x_mouse = 0;
    click(px + 31, py + 23);
    EXPECT_EQ(PFX_CHANNEL[0]->zoom2x_pos_x, 639);
    EXPECT_EQ(PFX_CHANNEL[0]->zoom2x_pos_y, 479);
    frame();
    // The cross sits at the bottom-right corner, the box's border ends there too.
    EXPECT_EQ(at(px + 31, py + 23), 0xFFFFFFu);
    EXPECT_EQ(at(px + 29, py + 23), 0xFFFFFFu);
    EXPECT_EQ(at(px + 16, py + 12), 0x808080u);
    EXPECT_EQ(at(px + 8, py + 4), 0x404040u);

    // The front colour picker takes the colour under the pointer.
    const int32_t fx = (LIVE_RIGHT_X + 2) * 8 + 20, fy = (LIVE_CHANNEL_FRAME_Y + 1 + 18) * 8 + 6;
    const uint32_t shown = at(fx, fy);
    click(fx, fy);
    const PfxSettings& s = *PFX_CHANNEL[0];
    EXPECT_EQ(uint32_t(s.high_color_r << 16 | s.high_color_g << 8 | s.high_color_b), shown);
    EXPECT_EQ(s.low_color_r | s.low_color_g | s.low_color_b, 0);
}

TEST_F(LiveScreenTest, EffectsPageOneSeparatorsTakeTheEditedChannelsColour) {
    frame();
    // The full-width separator under the levels (row 6), dotted: every second pixel from the left.
    const int32_t x = LIVE_RIGHT_X * 8 + 10, y = (LIVE_CHANNEL_FRAME_Y + 1) * 8 + 3 + 8 * 6;
    EXPECT_EQ(at(x, y), 0xC00000u);
    EXPECT_EQ(at(x + 1, y), 0u);
    key(6);
    frame();
    EXPECT_EQ(at(x, y), 0x008000u);
    // The column divider between the left and middle columns.
    const int32_t dx = LIVE_RIGHT_X * 8 + 128, dy = (LIVE_CHANNEL_FRAME_Y + 1) * 8 + 101;
    EXPECT_EQ(at(dx, dy), 0x008000u);
}

TEST(LivePage1, Zoom2xPreviewDrawsTheBoxAndTheCrossInsideThePicture) {
    Picture pic{};
    gfx_pic_alloc8(&pic, 32, 24);
    auto px = [&pic](int32_t x, int32_t y) { return int32_t{pic.pixels[y * 32 + x]}; };
    live_zoom2x_preview_paint(&pic, 0, 0);
    EXPECT_EQ(px(0, 0), 255);  // the cross's centre over the box's corner
    EXPECT_EQ(px(2, 0), 255);  // right arm
    EXPECT_EQ(px(0, 2), 255);  // lower arm; no left or upper arm at the edge
    EXPECT_EQ(px(15, 0), 128); // the box's top-right corner
    EXPECT_EQ(px(0, 11), 128); // bottom-left
    EXPECT_EQ(px(16, 0), 64);  // outside the box
    EXPECT_EQ(px(8, 6), 64);   // inside it
    live_zoom2x_preview_paint(&pic, 320, 240);
    // Box at (8, 6), cross at (15, 11) with all four arms.
    EXPECT_EQ(px(8, 6), 128);
    EXPECT_EQ(px(23, 17), 128);
    for (const auto& d : {std::pair{0, 0}, {2, 0}, {-2, 0}, {0, -2}, {0, 2}})
        EXPECT_EQ(px(15 + d.first, 11 + d.second), 255);
    // Centres beyond the range stay inside the picture.
    live_zoom2x_preview_paint(&pic, 5000, -700);
    gfx_pic_free(&pic);
}

TEST(LivePage1, FontFaceNamesAreCentredBetweenFillGlyphs) {
    const int32_t saved = PFX_FONT_COUNT;
    char saved_names[2][sizeof PfxFont::name];
    for (int32_t f = 0; f < 2; ++f) std::memcpy(saved_names[f], PFX_FONTS[f].name, sizeof saved_names[f]);
    PFX_FONT_COUNT = 2;
    std::snprintf(PFX_FONTS[0].name, sizeof PFX_FONTS[0].name, "abc");
    std::snprintf(PFX_FONTS[1].name, sizeof PFX_FONTS[1].name, "longname9");
    EXPECT_EQ(std::string(live_font_face_name(0)), "#0a#~183~~182~#00#abc#0a#~182~~183~~182~");
    EXPECT_EQ(std::string(live_font_face_name(1)), "#0a##00#longname9#0a#");
    const char* again = live_font_face_name(1);
    EXPECT_EQ(again, live_font_face_name(1));
    // A face that is not loaded has an empty name.
    EXPECT_EQ(std::string(live_font_face_name(7)), "#0a#~183~~182~~183~~182~#00##0a#~183~~182~~183~~182~");
    PFX_FONT_COUNT = saved;
    for (int32_t f = 0; f < 2; ++f) std::memcpy(PFX_FONTS[f].name, saved_names[f], sizeof saved_names[f]);
}

} // namespace
} // namespace tv
