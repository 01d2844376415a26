// The answer of a module to the panel command while the GUI does not build module panels yet: no
// panel, and one log line per module until the module is released.
#pragma once

#include <atomic>

namespace tv {

void module_panel_not_built(std::atomic<bool>* told, const char* module);

} // namespace tv
