// What the Launchpad grid's files share: the lock over the grid and its lights, the pad queries the
// light drawing uses, and the launcher list reader.
#pragma once

#include <cstdint>
#include <mutex>

#include "control/launchpad.h"

namespace tv {

// Held by every entry point of the grid; the same thread may take it again.
std::recursive_mutex& launchpad_lock();

// The current mode's scene, and its cursor slot (scene / 2, or 0 in the first records mode).
uint8_t launchpad_scene();
int32_t launchpad_slot();
// Whether the pad of the current mode and page holds something its mode can launch.
bool launchpad_pad_filled(int32_t column, int32_t row);

// Reads the launcher list (and the state files when configured) into the cleared grid.
void launchpad_read_list();

} // namespace tv
