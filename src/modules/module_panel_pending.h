// Command 11 of the modules whose panels the GUI does not build yet: the panel stays empty, and the
// first request after each initialisation says so once.
#pragma once

#include <atomic>

namespace tv {

// Logs "> name < the panel is not built yet" unless the flag was set already, and sets it.
void module_panel_pending(std::atomic<bool>* told, const char* name);

} // namespace tv
