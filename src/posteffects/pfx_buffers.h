// The posteffects' per-channel buffers: maps, kept frames and light tables, indexed by channel number.
// They belong to the channel number, not to a settings record. Allocated once at initialisation
// through the counted allocator (zero-filled); an allocation that fails leaves its buffer null.
#pragma once

#include <cstdint>

#include "base/frames.h"
#include "pfx_kernels/pfx_emboss.h"
#include "posteffects/pfx_settings.h"

namespace tv {

constexpr int32_t PFX_EMBOSS_TABLE_SIDE = 512;
static_assert(PFX_EMBOSS_TABLE_BYTES == PFX_EMBOSS_TABLE_SIDE * PFX_EMBOSS_TABLE_SIDE);
constexpr int32_t PFX_FONTS_MAX = 32;
constexpr int32_t PFX_OFFSET_MAPS_MAX = 32;

extern int32_t* PFX_ZOOM_MAP[PFX_CHANNELS];   // frame-sized: byte offset of each pixel's source
extern int32_t* PFX_OFFSET_MAP[PFX_CHANNELS]; // frame-sized: the channel's current offset map
// Frames (with the frames' spare row, so that a kernel may exchange them with a frame slot).
extern FrameSlot PFX_SCREENSHOT[PFX_CHANNELS];
extern FrameSlot PFX_FEEDBACK[PFX_CHANNELS];
extern FrameSlot PFX_MERGE[PFX_CHANNELS];
extern FrameSlot PFX_GAPPER[PFX_CHANNELS][2];
extern uint8_t* PFX_EMBOSS_TABLE[PFX_CHANNELS]; // 512 x 512 light table

// Posteffect fonts and offset maps loaded at initialisation; the command lines choose among them.
extern int32_t PFX_FONT_COUNT;
extern int32_t PFX_OFFSET_COUNT;

// Bytes of a frame-sized map of 32-bit words (FRAME_WIDTH x FRAME_HEIGHT).
uint64_t pfx_map_bytes();

// The zoom maps, then the screenshot, feedback and merge frames, then the gapper frames.
void pfx_alloc_channel_frames();
void pfx_alloc_emboss_tables();
void pfx_alloc_offset_maps();
// Frees every buffer of this unit and leaves it null.
void pfx_free_channel_buffers();

// Clears the channel's offset map, feedback frame and merge frame (what a reset clears).
void pfx_clear_channel_buffers(int32_t channel);
// Exchanges the buffers of channels 0 and 1: screenshots, zoom maps, offset maps, feedback and merge
// frames, both gapper frames and the emboss light tables, and the two runtime records.
void pfx_swap_channels01();

} // namespace tv
