/*
 * Storage for the ramps, all zero until the fader set-up runs.
 */
#include "gfx/ramp_store.h"

namespace tv {

int32_t RAMP_ROW3[RAMP_SLOT_COUNT][RAMP_TRIPLES];
int32_t RAMP_ROW[RAMP_SLOT_COUNT][RAMP_POSITIONS];
uint32_t RAMP_PAIR3[RAMP_SLOT_COUNT][RAMP_TRIPLES];

} // namespace tv
