// The posteffect settings record of a channel, the channels' runtime records, the working copy and the
// values that belong to all channels at once.
//
// A record is a flat value without pointers: it is copied whole (channel and working copy, combos,
// morph snapshots), always by sizeof. Switches are bytes 0/1, levels 32-bit ints, variants small bytes,
// and the fields ending in _gen select generator 1..4 of the record (0 none). Build caches hold the
// parameter a per-channel table was last built for, -1 for none.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "base/generator.h"

namespace tv {

constexpr int PFX_CHANNELS = 4;
constexpr int PFX_EFFECT_COUNT = 51;
constexpr int PFX_GENERATORS = 4;
constexpr int PFX_COMBO_SLOTS = 450;

struct PfxBox {
    int32_t x;
    int32_t y;
};

// Field names that would begin with a digit (the 3D sphere and the 3D plane) put the "3d" last.
struct PfxSettings {
    uint8_t allfx;      // the channel's chain runs at all
    uint8_t plusfx;     // after this chain, run channel plusfx_pos's chain over the same picture
    uint8_t plusfx_pos; // 0..3
    uint8_t nega;
    uint8_t strobo;
    uint8_t strobo_count; // kernel state: frame counter
    int32_t strobo_delay; // one flash period is 2 x strobo_delay + 2 renders
    uint8_t strobo_xfd;   // cross-fade instead of hard flashes
    uint8_t strobo_fade_dir;
    uint8_t strobo_fade_step;
    uint8_t flip_hor, flip_ver;
    uint8_t mirror_hor, mirror_ver;
    uint8_t mirror_hor_cross, mirror_ver_cross;
    uint8_t zoom;
    int32_t zoom_size; // zoom amount in pixels
    uint8_t zoom_size_gen;
    int32_t zoom_map_size; // build cache of the channel's zoom map
    uint8_t zoom2x;
    int32_t zoom2x_pos_x; // zoom centre
    int32_t zoom2x_pos_y;
    uint8_t zoom2x_mouse;  // the centre follows the pointer
    uint8_t zoom2x_target; // animation target, set together with zoom2x
    uint8_t zoom2x_step;   // kernel state: animation step
    uint8_t mosaic;
    int32_t mosaic_size;
    uint8_t mosaic_size_gen;
    uint8_t mosaic_8_16;
    uint8_t mosaic_8_16_type; // 0..5
    uint8_t vectorize;
    int32_t vectorize_level;
    uint8_t vectorize_level_gen;
    uint8_t vectorize_type; // 0 wire_luma, 1 flat_luma
    uint8_t blur;
    int32_t blur_size;
    uint8_t screenshot_take;    // request: the next render keeps the incoming frame
    uint8_t screenshot_present; // a screenshot is held
    int32_t pos_x, pos_y;       // scroll position in pixels
    int32_t shift_x, shift_y;   // scroll speed in pixels per 20-ms tick
    int32_t shift_delay;        // the scroll moves by the speed x (256 - shift_delay) / 256
    uint8_t gray;
    uint8_t trashhold;
    uint8_t trashhold_mix; // 0 luma, 1 rgb
    int32_t trashhold_level;
    uint8_t trashhold_level_gen;
    int32_t high_color_r, low_color_r, high_color_g, low_color_g, high_color_b, low_color_b;
    uint8_t posterize;
    int32_t posterize_level;
    uint8_t posterize_level_gen;
    uint8_t dither;
    uint8_t dither_type; // 0..4
    int32_t dither_level;
    uint8_t dither_level_gen;
    uint8_t fader_snap; // one-shot request, cleared by its kernel
    uint8_t lens_twirl;
    uint8_t twirl_mode; // 1 twirl, 0 lens
    uint8_t font;
    uint8_t font_face; // index of a loaded posteffect font
    uint8_t font_mix;  // 0 luma, 1 rgb
    int32_t red_level;
    uint8_t red_level_gen;
    int32_t green_level;
    uint8_t green_level_gen;
    int32_t blue_level;
    uint8_t blue_level_gen;
    uint8_t hue;
    int32_t hue_level;
    uint8_t hue_level_gen;
    uint8_t vertical3d;
    uint8_t vertical3d_size_gen;
    uint8_t vertical3d_type; // line_luma, line_rgb, wire_luma, wire_rgb, alfa_luma
    int32_t vertical3d_size;
    uint8_t sphere3d;
    uint8_t sphere3d_size_gen;
    uint8_t sphere3d_type; // 0 light, 1 dark
    int32_t sphere3d_size;
    uint8_t emboss;
    uint8_t emboss_type; // 0 normal, 1 light, 2 shadow
    int32_t emboss_level;
    int32_t emboss_built_level; // build cache of the channel's light table
    int32_t emboss_x, emboss_y; // light offset
    int32_t emboss_built_x, emboss_built_y;
    uint8_t difference;
    uint8_t difference_type; // 0 normal, 1 light, 2 shadow
    uint8_t luma_pixel;
    uint8_t luma_pixel_type; // light_luma, dark_luma, light_rgb, dark_rgb
    int32_t luma_pixel_size;
    uint8_t luma_pixel_size_gen;
    uint8_t luma_blur;
    uint8_t luma_blur_type; // as luma_pixel_type
    int32_t luma_blur_size;
    uint8_t luma_blur_size_gen;
    uint8_t emboss_blur;
    int32_t emboss_blur_size;
    uint8_t emboss_blur_size_gen;
    uint8_t pixelate_interpol;
    int32_t pixelate_interpol_size;
    uint8_t pixelate_interpol_size_gen;
    uint8_t offset;
    uint8_t offset_antialias;
    int32_t offset_level;       // strength of the displacement
    int32_t offset_built_level; // build cache of the channel's offset map
    uint8_t offset_level_gen;
    int32_t offset_map; // index of a loaded offset map
    int32_t offset_built_map;
    int32_t offset_built_antialias; // the smoothing the channel's offset map was built with
    uint8_t gausian;
    int32_t gausian_size;
    int32_t gausian_type; // 0..2
    uint8_t gausian_size_gen;
    uint8_t gausian_toggle; // toggled by the input handling
    uint8_t modulo;
    uint8_t modulo_type; // stored and saved only
    uint8_t countour;
    int32_t countour_step;
    uint8_t countour_step_gen;
    uint8_t countour_type; // cntr_luma, light_luma, dark_luma, cntr_rgb, light_rgb, dark_rgb
    uint8_t feedback;
    int32_t feedback_level;
    uint8_t feedback_level_gen;
    uint8_t feedback_level_dir; // 0 up, 1 down
    uint8_t feedback_fader;     // blend 0..9
    uint8_t gapper;
    uint8_t gapper_xfd;
    int32_t gapper_frames;
    int32_t gapper_frames_now; // the frame count in use
    uint8_t spare_gen;         // blended by the morph like the other selectors; nothing else uses it
    uint8_t gapper_count;
    uint8_t gapper_full;
    uint8_t gamma;
    int32_t gamma_level;
    uint8_t gamma_level_gen;
    uint8_t merge;
    int32_t merge_level;
    uint8_t merge_level_gen;
    uint8_t merge_level_dir; // 0 up, 1 down
    uint8_t merge_fader;     // blend 0..9
    uint8_t merge_swap;
    uint8_t saturation;
    int32_t saturation_level;
    uint8_t saturation_level_gen;
    int32_t fade_level; // morph fade level 0..255
    // Fade directions set by the morph: 0 none, 1 out, 2 in.
    uint8_t threshold_fade, dither_fade, difference_fade, flip_hor_fade, flip_ver_fade, mirror_hor_fade,
        mirror_ver_fade, mirror_hor_cross_fade, mirror_ver_cross_fade;
    uint8_t plane3d_angle_control; // axis the angle generator drives: 0 x, 1 y, 2 z
    uint8_t histodistort;
    int32_t histodistort_level;
    uint8_t histodistort_level_gen;
    uint8_t tile;
    int32_t tile_size;
    uint8_t tile_size_gen;
    uint8_t kaleido;
    int32_t kaleido_size;
    uint8_t kaleido_size_gen;
    int32_t kaleido_rot;
    int32_t kaleido_pos_x, kaleido_pos_y;
    uint8_t kaleido_type; // 0 v1, 1 v2
    uint8_t anaglyph;
    int32_t anaglyph_level;
    uint8_t anaglyph_level_gen;
    uint8_t anaglyph_type; // 0 r-b, 1 r-g
    uint8_t plane3d;
    uint8_t plane3d_angle_gen;
    int32_t plane3d_angle_x, plane3d_angle_y, plane3d_angle_z; // 512 per turn
    int32_t plane3d_scale;
    int32_t plane3d_pos_x, plane3d_pos_y;
    uint8_t raster;
    uint8_t raster_type; // 0..7
    uint8_t stretch;
    int32_t stretch_level;
    uint8_t stretch_level_gen;
    uint8_t stretch_type; // hor, ver, skew_hor, skew_ver
    uint8_t copper;
    int32_t copper_level;
    uint8_t copper_level_gen;
    uint8_t copper_type; // left, right, top, bottom, all, left_right, top_bottom
    uint8_t copper_shade;
    uint8_t rotate_90;
    uint8_t rotate_90_dir; // 0 clockwise, else counter-clockwise
    uint8_t rotate_90_fit; // scale the rotated picture to the frame
    Generator gen[PFX_GENERATORS];
    int32_t order[PFX_EFFECT_COUNT];   // application order: a permutation of the effect numbers
    PfxBox pipeline[PFX_EFFECT_COUNT]; // pipeline-editor box of each effect, by effect number
};
static_assert(std::is_trivially_copyable_v<PfxSettings>);
static_assert(std::is_standard_layout_v<PfxSettings>);

// Combo and autochange state of one channel.
struct PfxRuntime {
    uint8_t delete_marks[PFX_COMBO_SLOTS]; // GUI: combos marked for deletion
    uint8_t combo_marks[PFX_COMBO_SLOTS];  // combos in the channel's autochange cycle
    uint8_t autochange;
    int32_t autochange_mode;  // 0 upward, 1 downward, 2 pingpong, 3 rand
    int32_t autochange_time;  // seconds per combo
    int32_t autochange_index; // the cycle position last acted on, the current combo
    uint8_t autochange_fade;  // a select starts a morph
    uint8_t morph_running;
    int32_t morph_target;
    int32_t morph_length; // in units of 10 ticks
    int32_t morph_elapsed;
    int32_t morph_pos; // 0..255
    uint8_t morph_pos_external;
    uint8_t autochange_fade_delux;
    uint8_t combo_page; // GUI: the combo page shown
    PfxSettings morph_snapshot;
    int32_t autochange_clock;
    int32_t morph_end_pos_x, morph_end_pos_y;
};
static_assert(std::is_trivially_copyable_v<PfxRuntime>);

extern PfxSettings* PFX_CHANNEL[PFX_CHANNELS]; // the channels' records, made by the module host
extern PfxSettings PFX_EDIT;                   // the working copy every command answers
extern PfxRuntime PFX_RUNTIME[PFX_CHANNELS];
// The LENS/TWIRL levels, shared by every channel; 64 at start.
extern int32_t PFX_LENS_LEVEL;
extern int32_t PFX_TWIRL_LEVEL;
// Tells the GUI to read the settings again.
extern std::atomic<uint8_t> PFX_PANEL_REFRESH;
// Raised whenever a channel's pipeline positions may have changed (reset, lines, channel copies).
extern std::atomic<uint8_t> PFX_PIPELINE_CHANGED;
// Every generator link offers all four generators ("posteffects_gens_all"); only the GUI reads it.
extern int32_t PFX_GENS_ALL;

// The defaults of a record at the engine frame size: all zero but the listed defaults, generators
// cleared, order 0..50, pipeline positions 0.
void pfx_settings_defaults(PfxSettings* s);
// Marks every build cache of the record as built for nothing.
void pfx_settings_clear_caches(PfxSettings* s);
// A cleared runtime record with its defaults.
void pfx_runtime_defaults(PfxRuntime* r);

} // namespace tv
