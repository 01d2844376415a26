// The time distortion after the colour stage: a ring of the last 17 output pictures from which every
// pixel is rebuilt out of an older picture chosen by a map.
#pragma once

#include <cstdint>

namespace tv {

extern int32_t TDISTORT_STARTED;     // 0: the next push refills the ring
extern int32_t TDISTORT_INDEX;       // ring slot of the current frame, 0..16
extern int32_t TDISTORT_LAST_AMOUNT; // amount and map row the cached map was built from, -1 none
extern int32_t TDISTORT_LAST_MAP;

// The stage on the pixels of OUTPUT_FRAME, changed in place.
void mixer_tdistort_push(uint32_t* frame, int32_t* started);
void mixer_tdistort_apply(int32_t amount, uint32_t* frame);
// The map from an 8-bit picture of the frame size at the amount.
void mixer_tdistort_map(uint8_t amount, const uint8_t* source);
// The compose's step: off while time_distort_type is 0.
void mixer_stage_tdistort();

} // namespace tv
