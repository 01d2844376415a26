// Brightness as height: each pixel of a channel's frame raised as a vertical bar, a wire or a fading
// bar, built in the channel's scratch frame, which then becomes the channel frame. Levels are taken
// within 1..255; heights come from a table built for the call: for the luma kernels h = level x (k / 3)
// / 255 with k = blue + green + red, for the rgb kernels h = level x v / 255 for the byte v.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

// Each pixel becomes a bar from its row up to h rows higher; lower pixels hide the ones above them, and
// the bars stop at the top row, so every column is filled.
void pfx_vertical3d_line_luma(FrameSlot* slot, int32_t channel, int32_t level);
// The same for blue, green and red apart, each byte with its own bars; the fourth byte is not written.
void pfx_vertical3d_line_rgb(FrameSlot* slot, int32_t channel, int32_t level);
// On black: every fourth row (0, 4, 8, ...) is drawn h + 1 rows higher, lower rows over upper ones.
void pfx_vertical3d_wire_luma(FrameSlot* slot, int32_t channel, int32_t level);
// The same per colour byte with the byte's own height.
void pfx_vertical3d_wire_rgb(FrameSlot* slot, int32_t channel, int32_t level);
// On black, upside down: source row H - 1 - i lands on row i and fades out over the h + 1 rows above it
// through the blend table (ColtabTable); the fourth byte becomes 0.
void pfx_vertical3d_alfa_luma(FrameSlot* slot, int32_t channel, int32_t level);

} // namespace tv
