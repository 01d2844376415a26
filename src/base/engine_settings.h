// The engine settings: display roles, output geometry, timing and option flags, read once from the
// configuration at engine initialisation and only read afterwards.
#pragma once

#include <cstdint>

namespace tv {

enum DisplayMode : int32_t {
    DISPLAY_OFF = -1,
    DISPLAY_OUTPUT = 0, // the show's picture
    DISPLAY_GUI = 1,    // the engine's GUI
};

extern int32_t PRIMARY_MODE;
extern int32_t SECONDARY_MODE;
extern uint8_t GUI_SHOWN;
extern uint8_t GUI_ONLY;
extern uint8_t GUI_WINDOWED;
extern int32_t OUTPUT_WIDTH;
extern int32_t OUTPUT_HEIGHT;
extern uint8_t OUTPUT_NOSTRETCH;
extern uint8_t OUTPUT_KEEP_ASPECT;
extern int32_t OUTPUT_BORDER; // keep-aspect: frame columns cut from each side
extern int32_t OUTPUT_SCANLINE_START;
extern int32_t OUTPUT_SCANLINE_END;
extern int32_t OUTPUT_SHIFT_X;
extern int32_t OUTPUT_SHIFT_Y;
extern uint8_t FIXED_STEP;
extern uint8_t FPS_NOLIMIT;
extern int32_t FPS_MAX;   // 1..99
extern int32_t FPS_VIDEO; // 1..1000
extern uint8_t RENDER_THREADS;
extern uint8_t INTERACTIVE;
extern uint8_t NO_RECORD;
extern uint8_t APP_SWITCH_ON;
extern uint8_t MAC_KEYB;
extern uint8_t MMX_ON;

// Clears the settings record (both display roles off).
void engine_settings_clear();
// The display roles from "display_primary", "display_secondary" and "gui_windowed".
void engine_settings_displays();
// Output size, stretch and aspect options, the keep-aspect border and the presented rows.
void engine_settings_output();
// Frame limiter and clock: "fps25", "fps_nolimit", "fps_max".
void engine_settings_timing();
// The option flags, "fps_video" / "saveavi_fps", "render_mth" and the packed-pixel flag.
void engine_settings_options();
// "output_shift_x" and "output_shift_y".
void engine_settings_shift();

// The keep-aspect border for a frame shown on an output: the columns to cut from each side, never
// negative (an output wider in aspect than the frame cuts nothing).
int32_t engine_output_border(int32_t frame_width, int32_t frame_height, int32_t output_width,
                             int32_t output_height);

} // namespace tv
