// Frame presentation: the per-frame present of both displays, the draw callbacks that fill a locked
// back buffer from OUTPUT_FRAME, and the copy of the frame into the windowed GUI.
#pragma once

#include <atomic>
#include <cstdint>

#include "gfx/picture.h"

namespace tv {

extern Picture SHUTDOWN_PICTURES[3]; // never loaded: nothing is drawn while quitting
extern int32_t LAST_PRESENT_FAIL;    // show time of the last reaction to a failed present
// The live control screen's surface, gui_surface_width() x GUI_SURFACE_HEIGHT packed pixels that the GUI
// draws every frame. While it is set, GUI-mode displays and the windowed GUI show it in place of the
// bare output copy.
extern std::atomic<const uint32_t*> GUI_LIVE_SURFACE;

void display_present_all();
// Draw callbacks: the locked back buffer (pixels, pitch in bytes, its width and height).
void display_draw_output(uint32_t* pixels, int32_t pitch, int32_t width, int32_t height);
void display_draw_gui(uint32_t* pixels, int32_t pitch, int32_t width, int32_t height);
// Copies the frame `src` (FRAME_WIDTH x FRAME_HEIGHT) into the top-left of a width x height target,
// cut at the target's edges.
void display_draw_gui_alt(uint32_t* pixels, const uint32_t* src, int32_t pitch, int32_t width,
                          int32_t height);
void window_gui_blit();

// Copies rows of `cols` pixels with streaming stores where the rows allow it.
void present_copy_rows(uint32_t* dst, int32_t dst_pitch_bytes, const uint32_t* src, int32_t src_pitch_px,
                       int32_t cols, int32_t rows);

} // namespace tv
