// The loader splash's window on the window layer: borderless, on top and centred on the screen.
#pragma once

namespace tv {

// Makes the splash draw in a real window (until then it draws nowhere).
void splash_window_install();

} // namespace tv
