// Internal to the os layer: the table that routes SDL window ids to our windows' message queues.
#pragma once

#include <cstdint>

#include "os/window.h"

struct SDL_Window;

namespace tv {

// Messages of the SDL window `sdl_id` go into `target`'s queue (video thread).
void os_window_route(uint32_t sdl_id, OsWindow* target);
void os_window_unroute(uint32_t sdl_id);
// Appends a message, merging pointer motion into a motion at the end of the queue.
void os_window_enqueue(OsWindow* target, const OsMessage& message);

} // namespace tv
