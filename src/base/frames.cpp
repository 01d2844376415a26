/*
 * Allocates and releases the picture buffers behind the slots, in two groups with separate
 * lifetimes: the work frames and the held channel frames. All take their size from frame_bytes, so
 * slots can trade pointers. A null slot has no frame, whether it was never filled, was released or
 * its allocation failed.
 */
#include "base/frames.h"

#include <cstdlib>

#include "base/mem.h"
#include "base/startup_state.h"

namespace tv {

FrameSlot MIX_FRAME = nullptr;
FrameSlot OUTPUT_FRAME = nullptr;
FrameSlot CUT_WORK_FRAME = nullptr;
FrameSlot CHANNEL_SCRATCH[CHANNEL_COUNT] = {};
FrameSlot CHANNEL_SCRATCH2[CHANNEL_COUNT] = {};
FrameSlot CUT_SNAPSHOT_FRAME = nullptr;
FrameSlot LAYOUT_COPY_FRAME = nullptr;
FrameSlot RENDER_HISTORY[RENDER_HISTORY_COUNT] = {};
FrameSlot CHANNEL_HELD[CHANNEL_COUNT] = {};

uint32_t frame_bytes() {
    // The frame size was checked at start-up (at most 4096 x 2049 x 4 bytes), so this fits.
    return static_cast<uint32_t>(int64_t{FRAME_WIDTH} * (int64_t{FRAME_HEIGHT} + 1) * 4);
}

FrameSlot frame_alloc() {
    FrameSlot frame = nullptr;
    mem_alloc(&frame, frame_bytes());
    return frame;
}

void engine_alloc_frames() {
    // Without this a second start would overwrite the old pointers and leak their frames; at the
    // first start the slots are null, which std::free accepts.
    engine_free_frames();
    MIX_FRAME = frame_alloc();
    OUTPUT_FRAME = frame_alloc();
    CUT_WORK_FRAME = frame_alloc();
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        CHANNEL_SCRATCH[c] = frame_alloc();
        CHANNEL_SCRATCH2[c] = frame_alloc();
    }
    CUT_SNAPSHOT_FRAME = frame_alloc();
    LAYOUT_COPY_FRAME = frame_alloc();
    for (FrameSlot& slot : RENDER_HISTORY) slot = frame_alloc();
}

void engine_free_frames() {
    // Whatever pointer a slot holds now is freed, so slots must be swapped, not copied: a pointer
    // left in two of them would be freed twice.
    FrameSlot* slots[] = {&MIX_FRAME, &OUTPUT_FRAME, &CUT_WORK_FRAME, &CUT_SNAPSHOT_FRAME,
                          &LAYOUT_COPY_FRAME};
    for (FrameSlot* s : slots) {
        std::free(*s);
        *s = nullptr;
    }
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        std::free(CHANNEL_SCRATCH[c]);
        std::free(CHANNEL_SCRATCH2[c]);
        CHANNEL_SCRATCH[c] = CHANNEL_SCRATCH2[c] = nullptr;
    }
    for (FrameSlot& slot : RENDER_HISTORY) {
        std::free(slot);
        slot = nullptr;
    }
}

void channel_held_alloc() {
    // A filled slot keeps its pixels, and one whose allocation failed is tried again by a later
    // call.
    for (FrameSlot& slot : CHANNEL_HELD)
        if (!slot) slot = frame_alloc();
}

void channel_held_free() {
    for (FrameSlot& slot : CHANNEL_HELD) {
        std::free(slot);
        slot = nullptr;
    }
}

} // namespace tv
