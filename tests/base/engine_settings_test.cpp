/*
 * Checks how the engine's settings are worked out from config lines. Each case first calls
 * configure, which fills the config table, resets the settings and sets the frame size, then runs
 * the settings step under test and compares the globals it leaves. That order matters, because the
 * results depend on both the lines and the frame size. The cases mix absent keys, values out of
 * range and keys that affect each other.
 */
#include "base/engine_settings.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "base/config.h"
#include "base/startup_state.h"

namespace tv {
namespace {

// The expected numbers rest on this 1280 x 720 frame: 719 is its last scanline and 1279 the
// largest horizontal shift.
void configure(std::initializer_list<const char*> lines) {
    config_clear();
    for (const char* l : lines) config_add_line(l);
    engine_settings_clear();
    FRAME_WIDTH = 1280;
    FRAME_HEIGHT = 720;
}

TEST(EngineSettings, DisplayRoles) {
    struct Case {
        // The list does not own its strings' array; that array lives as long as cases because the
        // braces initialise the member directly.
        std::initializer_list<const char*> lines;
        int32_t primary, secondary;
        uint8_t shown, only, windowed;
    };
    const Case cases[] = {
        {{}, DISPLAY_GUI, DISPLAY_OUTPUT, 1, 0, 0},
        {{"display_primary=output"}, DISPLAY_OUTPUT, DISPLAY_OFF, 0, 0, 0},
        {{"display_primary=gui", "display_secondary=<none>"}, DISPLAY_GUI, DISPLAY_OFF, 1, 1, 0},
        {{"display_primary=tv", "display_secondary=gui"}, DISPLAY_OFF, DISPLAY_GUI, 1, 0, 0},
        {{"gui_windowed"}, DISPLAY_GUI, DISPLAY_OFF, 1, 0, 1},
    };
    for (const Case& c : cases) {
        configure(c.lines);
        engine_settings_displays();
        EXPECT_EQ(PRIMARY_MODE, c.primary);
        EXPECT_EQ(SECONDARY_MODE, c.secondary);
        EXPECT_EQ(GUI_SHOWN, c.shown);
        EXPECT_EQ(GUI_ONLY, c.only);
        EXPECT_EQ(GUI_WINDOWED, c.windowed);
    }
}

// The border counts frame columns cut at each side. At 1024 x 768, 720 rows go with 720 * 1024 /
// 768 = 960 columns, and (1280 - 960) / 2 = 160. A first scanline beyond the last one falls back
// to 0, as 700 with 100 shows.
TEST(EngineSettings, OutputGeometry) {
    struct Case {
        std::initializer_list<const char*> lines;
        int32_t width, height, border, first, last;
    };
    const Case cases[] = {
        {{}, 1280, 720, 0, 0, 719},
        {{"output_mode_width=100", "output_mode_height=5000"}, 320, 1920, 0, 0, 719},
        {{"output_mode_width=4000"}, 2560, 720, 0, 0, 719},
        {{"output_mode_width=1024", "output_mode_height=768", "output_mode_keep_aspect"},
         1024,
         768,
         160,
         0,
         719},
        // A 2560 x 1080 output is wider than the frame's aspect: nothing is cut.
        {{"output_mode_width=2560", "output_mode_height=1080", "output_mode_keep_aspect"},
         2560,
         1080,
         0,
         0,
         719},
        {{"output_scanline_start=700", "output_scanline_end=100"}, 1280, 720, 0, 0, 100},
        {{"output_scanline_start=10", "output_scanline_end=9999"}, 1280, 720, 0, 10, 719},
    };
    for (const Case& c : cases) {
        configure(c.lines);
        engine_settings_output();
        EXPECT_EQ(OUTPUT_WIDTH, c.width);
        EXPECT_EQ(OUTPUT_HEIGHT, c.height);
        EXPECT_EQ(OUTPUT_BORDER, c.border);
        EXPECT_EQ(OUTPUT_SCANLINE_START, c.first);
        EXPECT_EQ(OUTPUT_SCANLINE_END, c.last);
    }
    // The function itself does not clamp: 720 * 2560 / 1080 gives 1706 columns, and (1280 - 1706)
    // / 2 = -213. The setting for the same output size is 0.
    EXPECT_EQ(engine_output_border(1280, 720, 2560, 1080), -213);
}

TEST(EngineSettings, TimingAndOptions) {
    struct Case {
        std::initializer_list<const char*> lines;
        int32_t fps_max, fps_video;
        uint8_t threads, fixed;
    };
    // An absent fps_max gives 50, but one with an empty value reads as 0 and is raised to 1. The
    // value of saveavi_fps counts only where fps_video is absent, so the last case keeps 1000.
    const Case cases[] = {
        {{}, 50, 25, 0, 0},
        {{"fps_max=", "fps_video=500"}, 1, 500, 0, 0},
        {{"fps_max=200", "fps_video=0", "render_mth=12", "fps25"}, 99, 1, 8, 1},
        {{"saveavi_fps=30", "render_mth=4"}, 50, 30, 4, 0},
        {{"fps_video=1000", "saveavi_fps=30"}, 50, 1000, 0, 0},
    };
    for (const Case& c : cases) {
        configure(c.lines);
        engine_settings_timing();
        engine_settings_options();
        EXPECT_EQ(FPS_MAX, c.fps_max);
        EXPECT_EQ(FPS_VIDEO, c.fps_video);
        EXPECT_EQ(RENDER_THREADS, c.threads);
        EXPECT_EQ(FIXED_STEP, c.fixed);
        EXPECT_EQ(MMX_ON, 1);
    }
}

TEST(EngineSettings, ShiftIsClampedToTheFrame) {
    configure({"output_shift_x=5000", "output_shift_y=-3"});
    engine_settings_shift();
    EXPECT_EQ(OUTPUT_SHIFT_X, 1279);
    EXPECT_EQ(OUTPUT_SHIFT_Y, 0);
}

} // namespace
} // namespace tv
