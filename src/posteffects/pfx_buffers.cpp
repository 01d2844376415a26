/*
 * Holds the memory that the posteffect kernels keep per channel and runs its whole life:
 * allocation in three separate stages, the partial clearing of a reset, the exchange of channels 0
 * and 1, and the release. Every function works on the global pointer arrays below. The frame
 * pointers are overwritten on allocation without being freed, so a repeated initialisation has to
 * call pfx_free_channel_buffers first.
 */
#include "posteffects/pfx_buffers.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/mem.h"
#include "base/startup_state.h"

namespace tv {

int32_t* PFX_ZOOM_MAP[PFX_CHANNELS] = {};
int32_t* PFX_OFFSET_MAP[PFX_CHANNELS] = {};
FrameSlot PFX_SCREENSHOT[PFX_CHANNELS] = {};
FrameSlot PFX_FEEDBACK[PFX_CHANNELS] = {};
FrameSlot PFX_MERGE[PFX_CHANNELS] = {};
FrameSlot PFX_GAPPER[PFX_CHANNELS][2] = {};
uint8_t* PFX_EMBOSS_TABLE[PFX_CHANNELS] = {};
int32_t PFX_FONT_COUNT = 0;
int32_t PFX_OFFSET_COUNT = 0;

namespace {

// A zeroed block of the counted allocator. The frame size was checked at start-up (at most
// 4096 x 2048), so a frame-sized map fits the allocator's 32-bit count.
template <class T> void alloc_bytes(T** slot, uint64_t bytes) {
    mem_alloc(slot, static_cast<uint32_t>(bytes));
}

// Takes the pointer by reference so that the global itself becomes null; a second release then
// frees null, which does nothing.
template <class T> void release(T*& block) {
    std::free(block);
    block = nullptr;
}

// A buffer whose allocation failed is null and is skipped. Frames are cleared by the map's byte
// count too, so their spare row keeps its content.
template <class T> void clear_map(T* block) {
    if (block) std::memset(block, 0, static_cast<size_t>(pfx_map_bytes()));
}

} // namespace

uint64_t pfx_map_bytes() {
    // Widened before multiplying, so the product is formed in 64 bits: 4096 x 2048 x 4 gives
    // 33554432 bytes.
    return uint64_t(uint32_t(FRAME_WIDTH)) * uint64_t(uint32_t(FRAME_HEIGHT)) * 4;
}

void pfx_alloc_channel_frames() {
    for (int32_t*& map : PFX_ZOOM_MAP) alloc_bytes(&map, pfx_map_bytes());
    for (FrameSlot& f : PFX_SCREENSHOT) f = frame_alloc();
    for (FrameSlot& f : PFX_FEEDBACK) f = frame_alloc();
    for (FrameSlot& f : PFX_MERGE) f = frame_alloc();
    for (auto& pair : PFX_GAPPER)
        for (FrameSlot& f : pair) f = frame_alloc();
}

void pfx_alloc_emboss_tables() {
    for (uint8_t*& table : PFX_EMBOSS_TABLE) alloc_bytes(&table, PFX_EMBOSS_TABLE_BYTES);
}

void pfx_alloc_offset_maps() {
    for (int32_t*& map : PFX_OFFSET_MAP) alloc_bytes(&map, pfx_map_bytes());
}

void pfx_free_channel_buffers() {
    for (int c = 0; c < PFX_CHANNELS; ++c) {
        release(PFX_ZOOM_MAP[c]);
        release(PFX_OFFSET_MAP[c]);
        release(PFX_SCREENSHOT[c]);
        release(PFX_FEEDBACK[c]);
        release(PFX_MERGE[c]);
        release(PFX_GAPPER[c][0]);
        release(PFX_GAPPER[c][1]);
        release(PFX_EMBOSS_TABLE[c]);
    }
}

// The screenshot, zoom map, gapper frames and emboss table keep their content.
void pfx_clear_channel_buffers(int32_t channel) {
    if (channel < 0 || channel >= PFX_CHANNELS) return;
    clear_map(PFX_OFFSET_MAP[channel]);
    clear_map(PFX_FEEDBACK[channel]);
    clear_map(PFX_MERGE[channel]);
}

void pfx_swap_channels01() {
    mem_swap(&PFX_SCREENSHOT[0], &PFX_SCREENSHOT[1]);
    mem_swap(&PFX_ZOOM_MAP[0], &PFX_ZOOM_MAP[1]);
    mem_swap(&PFX_OFFSET_MAP[0], &PFX_OFFSET_MAP[1]);
    mem_swap(&PFX_FEEDBACK[0], &PFX_FEEDBACK[1]);
    mem_swap(&PFX_MERGE[0], &PFX_MERGE[1]);
    mem_swap(&PFX_GAPPER[0][0], &PFX_GAPPER[1][0]);
    mem_swap(&PFX_GAPPER[0][1], &PFX_GAPPER[1][1]);
    mem_swap(&PFX_EMBOSS_TABLE[0], &PFX_EMBOSS_TABLE[1]);
    // A running morph or autochange stays with the settings it works on.
    std::swap(PFX_RUNTIME[0], PFX_RUNTIME[1]);
}

} // namespace tv
