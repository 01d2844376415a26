// The state files of the configured state folder ("state_dir", a folder of the host) on the
// Launchpad's record pads.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// The block a whole read gave (freed) as text; false when the read failed (a negative length).
bool launchpad_take_text(uint8_t* block, int32_t length, std::string* text);
// With "launchpad_load_states" and "state_dir": every "*.tvs" file of the folder, in name order,
// fills the next empty record pad.
void launchpad_load_states();

} // namespace tv
