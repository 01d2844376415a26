// Setup mode: the setup screen in its window on the main thread, without engine thread, modules,
// sound or displays, until the quit state is 2.
#pragma once

namespace tv {

void core_setup_loop();

} // namespace tv
