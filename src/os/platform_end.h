// The end of the process's use of the platform libraries.
#pragma once

namespace tv {

// Releases what SDL still holds once every window, display and sound device is closed.
void os_platform_end();

} // namespace tv
