// The mixer's frame: ticks the modules and posteffects, runs the mixer's animations and builds
// OUTPUT_FRAME from the four channels through the three faders; and the fader generators around the
// channel renders.
#pragma once

#include <cstdint>

namespace tv {

extern int32_t TICK_REMAINDER;        // ms left over from the whole 20 ms steps
extern int32_t ROW_TICK_REMAINDER[4]; // the same per row, of the speed-scaled time
extern uint8_t HISTORY_USERS;         // rows running the frame-history module
extern uint8_t HISTORY_STORE_POINT;   // 0 after the channel mix, 1 the output
extern uint8_t HISTORY_INDEX;         // last written history frame
extern int32_t HISTORY_USERS_SEEN;    // HISTORY_USERS at the end of the previous compose

// Before the channel renders: FADER_POS takes the generator-modulated positions.
void mixer_fader_automation();
// After the channel renders: FADER_POS holds the base positions again, FADER_POS_MIX the modulated.
void mixer_fader_swap_prev();
void mixer_compose(int32_t elapsed_ms);
// Back to no time carried over from one compose to the next (the mixer's release does it).
void mixer_compose_clear();

} // namespace tv
