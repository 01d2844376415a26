// GUI state that the engine reads before the GUI itself exists.
#pragma once

#include <cstdint>

namespace tv {

extern uint8_t RENDER_ALL; // every channel rendered every frame (the GUI's previews)

} // namespace tv
