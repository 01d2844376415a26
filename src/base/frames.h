// Frames and frame slots: every picture flowing through a show frame has the engine frame size.
// A slot holds a frame's pixel pointer; stages exchange slots instead of copying pixels.
#pragma once

#include <cstdint>

namespace tv {

using FrameSlot = uint32_t*;

constexpr int CHANNEL_COUNT = 4;
constexpr int RENDER_HISTORY_COUNT = 8;
constexpr int WORK_FRAME_COUNT = 21;

extern FrameSlot MIX_FRAME;
extern FrameSlot OUTPUT_FRAME;
extern FrameSlot CUT_WORK_FRAME;
extern FrameSlot CHANNEL_SCRATCH[CHANNEL_COUNT];
extern FrameSlot CHANNEL_SCRATCH2[CHANNEL_COUNT];
extern FrameSlot CUT_SNAPSHOT_FRAME;
extern FrameSlot LAYOUT_COPY_FRAME;
extern FrameSlot RENDER_HISTORY[RENDER_HISTORY_COUNT];
// One frame per channel that a module keeps from frame to frame (a row's last picture, a work
// buffer); outside the work frames, allocated and released on their own.
extern FrameSlot CHANNEL_HELD[CHANNEL_COUNT];

// Bytes of one frame: FRAME_WIDTH x (FRAME_HEIGHT + 1) x 4, the spare row included.
uint32_t frame_bytes();
// A new zeroed frame through the counted allocator (null on failure).
FrameSlot frame_alloc();
// Allocates the 21 work frames in their fixed order (the frames of an earlier start are released).
void engine_alloc_frames();
// Releases the work frames; called by the engine's shutdown.
void engine_free_frames();
// Allocates (once) and releases the four held frames.
void channel_held_alloc();
void channel_held_free();

} // namespace tv
