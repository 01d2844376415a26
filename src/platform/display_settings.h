// Run state that the displays, windows and input read and that no other unit holds yet: the desktop
// size and the focus flag. The engine settings live in base/engine_settings.h.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/engine_settings.h"
#include "base/show_time.h"
#include "base/startup_state.h"

namespace tv {

// Size of the engine GUI's surface.
constexpr int32_t GUI_SURFACE_WIDTH = 1024;
constexpr int32_t GUI_SURFACE_HEIGHT = 768;

extern int32_t DESKTOP_WIDTH;
extern int32_t DESKTOP_HEIGHT;

// Set while another program has the foreground; keys are then not queued.
extern std::atomic<uint8_t> FOREGROUND_LOST;

} // namespace tv
