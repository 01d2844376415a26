// The faders' input functions: each hands back the frame holding one fader input, picking the frame
// a render thread finished or rendering the channel on demand when no render workers run, and keeps
// every fader's result where the next stage expects it (MIX_FRAME for faders 1 and 2, OUTPUT_FRAME
// for fader 3).
#pragma once

#include <cstdint>

namespace tv {

uint32_t* mixer_src_ch0();
uint32_t* mixer_src_ch1();
uint32_t* mixer_src_fader1_result();
uint32_t* mixer_src_ch2();
uint32_t* mixer_src_fader2_result();
uint32_t* mixer_src_ch3();

// Renders channel k into CHANNEL_FRAME[k] through the exchange with MIX_FRAME (MIX_FRAME's pixels stay)
// and marks it done.
void mixer_render_into_channel(int32_t channel);
// Channel 2's frame for the third map: rendered now unless it was rendered in this frame already.
uint32_t* mixer_third_map_frame();

} // namespace tv
