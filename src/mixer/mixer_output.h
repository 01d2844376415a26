// The output stage and the monoscope test picture.
#pragma once

#include "gfx/picture.h"

namespace tv {

// The shade picture multiplied over the output ("output_shader"), used only when it covers the frame.
extern Picture OUTPUT_SHADER;

// Shift, shade, master level and scanline blanking of OUTPUT_FRAME.
void mixer_output_post();
// Draws the test picture into the frame MIX_FRAME holds.
void mixer_draw_monoscope();

} // namespace tv
