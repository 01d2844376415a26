// The mixer's actions on the rows of fader 1: exchanging channels 0 and 1, and copying one onto the other.
#pragma once

namespace tv {

void mixer_swap_slots();
void mixer_copy_slot_1_to_0();
void mixer_copy_slot_0_to_1();

} // namespace tv
