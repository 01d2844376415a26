// The output stage, the monoscope test picture and the exchange and copy of channels 0 and 1.
#pragma once

namespace tv {

// Shift, shade, master level and scanline blanking of OUTPUT_FRAME.
void mixer_output_post();
// Draws the test picture into the frame MIX_FRAME holds.
void mixer_draw_monoscope();
void mixer_swap_slots();
void mixer_copy_slot_1_to_0();
void mixer_copy_slot_0_to_1();

} // namespace tv
