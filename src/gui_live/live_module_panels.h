// The loaded modules' own panels: built once with the screen by each module's panel command and
// shown in the source or tool menu of the row that carries the module.
#pragma once

namespace tv {

void live_module_panels_build();
void live_module_panels_release();

} // namespace tv
