// The mixer's settings and per-frame state: one record for the whole run, its buffers and tables,
// the one-time set-up and the reset to defaults.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/frames.h"
#include "base/generator.h"
#include "gfx/picture.h"

namespace tv {

constexpr int FADER_COUNT = 3;
constexpr int FADER_LIST_SIZE = 8;
constexpr int MIXER_NAME_SIZE = 30; // name and parameter fields: at most 29 characters
constexpr int TDISTORT_RING_FRAMES = 17;

// One fader's border, rotation and sequence settings.
struct FaderGroup {
    int32_t invert; // one-shot: inverts the fader's map once
    int32_t outline;
    int32_t outline_fade;
    int32_t outline_fade_dir;
    int32_t rotate;
    int32_t rotate_dir; // -1, 0 or 1
    float angle;
    int32_t angle_byte; // low 8 bits of the angle
    int32_t rotate_add; // rotation speed
    char names[FADER_LIST_SIZE][MIXER_NAME_SIZE];
    char params[FADER_LIST_SIZE][MIXER_NAME_SIZE];
    int32_t list_index; // next list entry a set writes
    int32_t seq_play;
    float seq_pos;
    int32_t seq_delay;
};

// A fader's current transition name and parameter text.
struct FaderTransition {
    char name[MIXER_NAME_SIZE];
    char param[MIXER_NAME_SIZE];
};

struct MixerState {
    uint8_t color_lut[3][256];   // blue, green, red look-up tables of the colour stage
    int32_t lumasatur_rows[768]; // blend-table row per sum of a pixel's channels
    // Everything from here to master_levels is written by mixer_reset.
    uint8_t channel_done[4];
    uint8_t channel_request[16]; // 4j + k: channel j's module wants channel k's frame
    uint8_t channel_wanted[4];
    int32_t fader_pos[FADER_COUNT];     // base positions: cross_fade, cross_fade2, cross_fade3
    int32_t fader_pos_mix[FADER_COUNT]; // generator-modulated positions during the compose
    int32_t frame_delta_ms;
    int32_t fader_map, fader_map_3rd, fader2_map, fader3_map;
    int32_t blur, blur_gen, time_distort, time_distort_gen, time_distort_map;
    int32_t contrast, contrast_gen, brightness, brightness_gen, colorize, colorize_gen;
    int32_t colorize_color, colorize_color_gen, key_down, key_up, key_color;
    FaderTransition trans[FADER_COUNT];
    FaderGroup fader[FADER_COUNT];
    int32_t fader_key_level[FADER_COUNT];
    char blur_name[MIXER_NAME_SIZE];
    char blur_list[FADER_LIST_SIZE][MIXER_NAME_SIZE];
    int32_t blur_list_index;
    int32_t blur_seq_play;
    float blur_seq_pos;
    int32_t outline_rgb[FADER_COUNT][3]; // fader_outline_r, _g, _b per fader
    uint8_t outline_now[FADER_COUNT][3]; // current border colour r, g, b per fader
    Generator fader_gen[FADER_COUNT];
    Generator mouse_gen;
    Generator gen;
    int32_t scanline_on, scanline_top, scanline_bottom;
    int32_t key_level_clear, time_distort_type, gray;
    int32_t effect_row_start, effect_row_start_add, effect_row_start_add_rand;
    int32_t effect_row_pos, effect_row_pos_add, effect_row_pos_add_rand;
    int32_t effect_row_size, effect_row_size_rand;
    int32_t master_levels; // output level, 255 = unchanged
};

extern MixerState MIXER;

// Names the other subsystems use for the mixer's per-frame channel and fader fields.
extern uint8_t (&CHANNEL_DONE)[4];
extern uint8_t (&CHANNEL_REQUEST)[16];
extern uint8_t (&CHANNEL_WANTED)[4];
extern int32_t (&FADER_POS)[FADER_COUNT];
extern int32_t (&FADER_POS_MIX)[FADER_COUNT];
extern int32_t& FRAME_DELTA_MS;

// Buffers and tables owned by the mixer for the whole run.
extern FrameSlot MOTION_BLUR_FRAME; // with the spare row: it is exchanged into MIX_FRAME
extern uint32_t* TDISTORT_RING;     // 17 frames of FRAME_WIDTH x FRAME_HEIGHT pixels
extern uint8_t* TDISTORT_MAP;       // FRAME_WIDTH x FRAME_HEIGHT bytes
extern Picture MIXER_MASK;          // "tarvelin\motionblur\mask.tga", empty when missing
extern uint8_t SATURATION_TABLE[512];
extern uint8_t GREY_TABLE[768];
extern const char* PRESET_TEXTS[10];       // "f1".."f10"
extern const char* PRESET_CROSS_TEXTS[10]; // "cf1".."cf10"

void mixer_init();
// Releases the mixer's buffers: the mask, the motion-blur frame, the time-distortion ring and map, the
// scene cuts' store and the overlay effects' snapshots; and forgets the time the compose carries over.
void mixer_release();
// The joystick's axes (0..65535, 32767 at rest) move faders 1 and 2.
void mixer_joystick_faders(int32_t x, int32_t y);
void mixer_reset();

// Copies at most 29 characters of the text into a name or parameter field.
void mixer_text_copy(char (&dest)[MIXER_NAME_SIZE], std::string_view text);

} // namespace tv
