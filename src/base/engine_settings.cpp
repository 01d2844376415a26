/*
 * Turns configuration keys into the global settings, one function for each group of keys. Absent
 * keys fall into two kinds: some get a default on the spot, while others leave their variable
 * untouched. For that second kind, such as the shifts, the keep-aspect pair and GUI_WINDOWED,
 * engine_settings_clear must run before the readers, or a value from an earlier run would stay.
 * Numbers pass through a clamp, so out-of-range text cannot leave the given limits.
 */
#include "base/engine_settings.h"

#include <cstring>

#include "base/config.h"
#include "base/log.h"
#include "base/mixer_flags.h"
#include "base/startup_state.h"

namespace tv {

int32_t PRIMARY_MODE = DISPLAY_OFF;
int32_t SECONDARY_MODE = DISPLAY_OFF;
uint8_t GUI_SHOWN = 0;
uint8_t GUI_ONLY = 0;
uint8_t GUI_WINDOWED = 0;
int32_t OUTPUT_WIDTH = 0;
int32_t OUTPUT_HEIGHT = 0;
uint8_t OUTPUT_NOSTRETCH = 0;
uint8_t OUTPUT_KEEP_ASPECT = 0;
int32_t OUTPUT_BORDER = 0;
int32_t OUTPUT_SCANLINE_START = 0;
int32_t OUTPUT_SCANLINE_END = 0;
int32_t OUTPUT_SHIFT_X = 0;
int32_t OUTPUT_SHIFT_Y = 0;
uint8_t FIXED_STEP = 0;
uint8_t FPS_NOLIMIT = 0;
int32_t FPS_MAX = 0;
int32_t FPS_VIDEO = 0;
uint8_t RENDER_THREADS = 0;
uint8_t INTERACTIVE = 0;
uint8_t NO_RECORD = 0;
uint8_t APP_SWITCH_ON = 0;
uint8_t MAC_KEYB = 0;
uint8_t MMX_ON = 0;

namespace {

int32_t display_role(const char* key) {
    if (!config_has(key)) return DISPLAY_OFF;
    const char* v = config_text(key);
    if (!v) return DISPLAY_OFF;
    if (std::strcmp(v, "<none>") == 0) return DISPLAY_OFF;
    if (std::strcmp(v, "output") == 0) return DISPLAY_OUTPUT;
    if (std::strcmp(v, "gui") == 0) return DISPLAY_GUI;
    return DISPLAY_OFF;
}

// The key's value is not read here; what config_has answers is the whole setting.
uint8_t present(const char* key) {
    return config_has(key) ? 1 : 0;
}

} // namespace

void engine_settings_clear() {
    PRIMARY_MODE = SECONDARY_MODE = DISPLAY_OFF;
    GUI_SHOWN = GUI_ONLY = GUI_WINDOWED = 0;
    OUTPUT_WIDTH = OUTPUT_HEIGHT = 0;
    OUTPUT_NOSTRETCH = OUTPUT_KEEP_ASPECT = 0;
    OUTPUT_BORDER = OUTPUT_SCANLINE_START = OUTPUT_SCANLINE_END = 0;
    OUTPUT_SHIFT_X = OUTPUT_SHIFT_Y = 0;
    FIXED_STEP = FPS_NOLIMIT = 0;
    FPS_MAX = FPS_VIDEO = 0;
    RENDER_THREADS = INTERACTIVE = NO_RECORD = APP_SWITCH_ON = MAC_KEYB = MMX_ON = 0;
    // MASTER_WITH_FX is not defined with the others above, but engine_settings_options sets it, so
    // it is reset with them.
    MASTER_WITH_FX = 0;
}

void engine_settings_displays() {
    PRIMARY_MODE = display_role("display_primary");
    SECONDARY_MODE = display_role("display_secondary");
    // With no usable role for either display, both are given one: the GUI on the primary, the
    // picture on the secondary.
    if (PRIMARY_MODE == DISPLAY_OFF && SECONDARY_MODE == DISPLAY_OFF) {
        PRIMARY_MODE = DISPLAY_GUI;
        SECONDARY_MODE = DISPLAY_OUTPUT;
    }
    GUI_SHOWN = (PRIMARY_MODE == DISPLAY_GUI || SECONDARY_MODE == DISPLAY_GUI) ? 1 : 0;
    GUI_ONLY = (PRIMARY_MODE == DISPLAY_GUI && SECONDARY_MODE == DISPLAY_OFF) ? 1 : 0;
    if (config_has("gui_windowed")) {
        SECONDARY_MODE = DISPLAY_OFF;
        GUI_WINDOWED = 1;
        PRIMARY_MODE = DISPLAY_GUI;
    }
}

// Finds how many frame columns the output's aspect can show at full frame height and halves the
// rest. A 400x300 frame on a 300x300 output shows 300 columns, so 50 go from each side. On
// 1600x900 it would show 533, and the result is -67, which engine_settings_output turns into 0.
int32_t engine_output_border(int32_t frame_width, int32_t frame_height, int32_t output_width,
                             int32_t output_height) {
    if (output_height <= 0) return 0;
    // The product is taken in 64 bits so that large sizes cannot overflow before the division.
    int64_t shown = int64_t{frame_height} * output_width / output_height;
    int64_t diff = int64_t{frame_width} - shown;
    // Halving rounds down, also for an odd negative difference.
    int64_t border = diff >= 0 ? diff / 2 : -((-diff + 1) / 2);
    return static_cast<int32_t>(border);
}

void engine_settings_output() {
    OUTPUT_WIDTH =
        config_has("output_mode_width") ? config_int_clamped("output_mode_width", 320, 2560) : FRAME_WIDTH;
    OUTPUT_HEIGHT =
        config_has("output_mode_height") ? config_int_clamped("output_mode_height", 200, 1920) : FRAME_HEIGHT;
    OUTPUT_NOSTRETCH = present("output_mode_nostretch");
    if (config_has("output_mode_keep_aspect")) {
        // The border depends on OUTPUT_WIDTH and OUTPUT_HEIGHT, so both must be set before this
        // step.
        OUTPUT_KEEP_ASPECT = 1;
        OUTPUT_BORDER = engine_output_border(FRAME_WIDTH, FRAME_HEIGHT, OUTPUT_WIDTH, OUTPUT_HEIGHT);
        if (OUTPUT_BORDER < 0) {
            log("> engine < output wider than the frame's aspect: keep-aspect border %d set to 0",
                OUTPUT_BORDER);
            OUTPUT_BORDER = 0;
        }
    }
    OUTPUT_SCANLINE_START = config_has("output_scanline_start")
                                ? config_int_clamped("output_scanline_start", 0, FRAME_HEIGHT - 1)
                                : 0;
    OUTPUT_SCANLINE_END = config_has("output_scanline_end")
                              ? config_int_clamped("output_scanline_end", 0, FRAME_HEIGHT - 1)
                              : FRAME_HEIGHT - 1;
    // Crossed limits drop the start and keep the end: 200 and 100 become rows 0 to 100.
    if (OUTPUT_SCANLINE_START > OUTPUT_SCANLINE_END) OUTPUT_SCANLINE_START = 0;
}

void engine_settings_timing() {
    FIXED_STEP = present("fps25");
    FPS_NOLIMIT = present("fps_nolimit");
    FPS_MAX = config_has("fps_max") ? config_int_clamped("fps_max", 1, 99) : 50;
}

void engine_settings_shift() {
    if (config_has("output_shift_x"))
        OUTPUT_SHIFT_X = config_int_clamped("output_shift_x", 0, FRAME_WIDTH - 1);
    if (config_has("output_shift_y"))
        OUTPUT_SHIFT_Y = config_int_clamped("output_shift_y", 0, FRAME_HEIGHT - 1);
}

void engine_settings_options() {
    INTERACTIVE = present("interactive");
    NO_RECORD = present("norecord");
    APP_SWITCH_ON = present("app_switch_on");
    MAC_KEYB = present("mac_keyb");
    MASTER_WITH_FX = present("master_with_fx");
    // "fps_video" wins over "saveavi_fps" when both are present; 25 applies when neither is.
    if (config_has("fps_video"))
        FPS_VIDEO = config_int_clamped("fps_video", 1, 1000);
    else if (config_has("saveavi_fps"))
        FPS_VIDEO = config_int_clamped("saveavi_fps", 1, 1000);
    else
        FPS_VIDEO = 25;
    // The clamp to 0..8 comes before the cast, so a large number cannot wrap in the byte.
    RENDER_THREADS =
        config_has("render_mth") ? static_cast<uint8_t>(config_int_clamped("render_mth", 0, 8)) : 0;
    (void)config_has("mmx"); // looked up, but the packed paths are always on
    MMX_ON = 1;
}

} // namespace tv
