// The MIDI mixer controls: each named control writes its mixer variable when its controller changed
// in the current frame.
#pragma once

#include <cstdint>

namespace tv {

// Applies every control whose controller changed in this frame, in table order.
void mixer_midi();

} // namespace tv
