// Internal to the os layer: our window record and the table that routes SDL window ids to the
// windows' message queues.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "os/window.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace tv {

struct OsWindow {
    SDL_Window* sdl = nullptr;
    uint32_t id = 0;
    SDL_Renderer* renderer = nullptr; // made on the first blit
    SDL_Texture* texture = nullptr;
    int32_t tex_w = 0, tex_h = 0;
    int32_t generation = 0; // os_video_generation at creation
    std::mutex lock;        // guards the queue
    std::deque<OsMessage> queue;
};

// A window made under the current start of SDL video (SDL takes its windows down when it stops).
bool os_window_live(const OsWindow* window);
// Forgets every route (SDL video stopped).
void os_window_routes_clear();

// Messages of the SDL window `sdl_id` go into `target`'s queue (video thread).
void os_window_route(uint32_t sdl_id, OsWindow* target);
void os_window_unroute(uint32_t sdl_id);
// Appends a message, merging pointer motion into a motion at the end of the queue.
void os_window_enqueue(OsWindow* target, const OsMessage& message);

} // namespace tv
