// The engine's answers to what the lower layers ask of it: the mixer's ticks and channel renders, the
// platform's key, pointer and joystick deliveries.
#pragma once

namespace tv {

// Installs the mixer's and the platform's hooks (and the posteffects' own); once at start-up, before anything
// runs.
void engine_hooks_install();

} // namespace tv
