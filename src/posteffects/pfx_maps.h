// Maps and tables the posteffect kernels read instead of computing per pixel: built once at start-up for
// the frame size, or rebuilt by a kernel only when the parameter they follow changes. All come from the
// counted allocator (zero-filled) and stay until the posteffects are released; a failed allocation
// leaves its map null and the kernels that need it do nothing.
#pragma once

#include <cstdint>

#include "gfx/histogram.h"
#include "gfx/picture.h"
#include "pfx_kernels/pfx_mosaic.h"
#include "pfx_kernels/pfx_sphere3d.h"
#include "posteffects/pfx_settings.h"

namespace tv {

// LENS/TWIRL maps cover a window of 440 x 440 pixels; frames smaller than that get a window pair of
// their own per channel.
constexpr int32_t PFX_LENS_SIDE = 440;
constexpr int32_t PFX_LENS_ENTRIES = PFX_LENS_SIDE * PFX_LENS_SIDE;
constexpr int32_t PFX_ROW_OFFSET_ROWS = 4096;
constexpr int32_t PFX_GREY3_ENTRIES = 768;
constexpr int32_t PFX_ABSDIFF_BYTES = 256 * 256;
constexpr int32_t PFX_EMBOSS_LIGHT_SIDE = 256;

// Shared, read-only once built.
extern int32_t* PFX_DIRECTION_MAP;       // per pixel: direction from the frame centre (0..511) times 512
extern int32_t* PFX_DISTANCE_MAP;        // per pixel: truncated distance from the frame centre
extern int32_t* PFX_RAY_TABLE;           // PFX_RAYS x PFX_RAY_STEPS: pixel index of each step, -1 outside
extern int32_t PFX_RAY_LENGTH[PFX_RAYS]; // leading in-frame steps of each ray
extern int32_t PFX_RAY_STEPS;            // steps per ray: at least 512, enough to reach the corners
extern uint8_t PFX_WEIGHTS16[PFX_WEIGHTS16_BYTES];
extern uint8_t* PFX_ABSDIFF_TABLE;                  // [j][k] = max(j - k, 0)
extern uint8_t PFX_GREY3[PFX_GREY3_ENTRIES];        // k / 3: blue + green + red to grey
extern int32_t PFX_ROW_OFFSET[PFX_ROW_OFFSET_ROWS]; // byte offset of each row
extern Picture PFX_EMBOSS_LIGHT;                    // 8-bit 256 x 256, or empty

// Per channel.
extern int32_t* PFX_SPHERE_BUF[PFX_CHANNELS]; // displaced radii, pfx_sphere_words(PFX_RAY_STEPS) words
extern int32_t* PFX_LENS_MAP[PFX_CHANNELS];   // 440 x 440 source indices in the window
extern int32_t* PFX_TWIRL_MAP[PFX_CHANNELS];
extern int32_t PFX_LENS_LEVEL_BUILT[PFX_CHANNELS]; // the level each map was last built for
extern int32_t PFX_TWIRL_LEVEL_BUILT[PFX_CHANNELS];
extern uint32_t* PFX_LENS_WINDOW[PFX_CHANNELS][2]; // own 440 x 440 windows on small frames, else null
extern int32_t PFX_HISTOGRAM[PFX_CHANNELS][HISTOGRAM_BINS];

// The polar maps as the 3D sphere reads them.
PfxPolarMaps pfx_polar_maps();

void pfx_fill_grey3();
// The lens and twirl maps of the four channels (and the small frames' windows).
void pfx_alloc_lens_twirl_maps();
// Fill the channel's twirl (lens) map of a width x height window; only 440 x 440 is taken.
void pfx_build_twirl_map(int32_t channel, int32_t width, int32_t height, float factor);
void pfx_build_lens_map(int32_t channel, int32_t width, int32_t height, float factor);
// Copies the channel's lens and twirl maps, and the levels they were built for, to the other channels.
void pfx_copy_lens_twirl_maps(int32_t from);
void pfx_fill_row_offset();
// Loads "tarvelin\posteffects\emboss_light_.tga"; a picture that is not 8-bit 256 x 256 is refused.
void pfx_load_emboss_light();
// One channel's 512 x 512 light table: the light picture through the tone curve of level (0..127, 64
// neutral), placed at column 128 + x and row 128 + y.
void pfx_emboss_light_ramp(uint8_t* table, int32_t x, int32_t y, int32_t level);
void pfx_build_absdiff_table();
// The polar maps, the ray table and the four sphere buffers.
void pfx_alloc_buffers();
void pfx_build_block_tables();
// The channel's zoom map for an amount 0..W/2 (amounts beyond are taken as the nearest end): a centred crop
// of the frame stretched over it by nearest samples. Returns the amount built for, or -1 when the channel
// has no zoom map.
int32_t pfx_build_zoom_map(int32_t channel, int32_t amount);

// Releases what this unit allocated.
void pfx_free_maps();

} // namespace tv
