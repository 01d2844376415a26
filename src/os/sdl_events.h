// Internal to the os layer: where the video thread hands each SDL event it pumps.
#pragma once

union SDL_Event;

namespace tv {

void os_window_dispatch_event(const SDL_Event& event);   // window.cpp
void os_joystick_dispatch_event(const SDL_Event& event); // input.cpp
void os_display_dispatch_event(const SDL_Event& event);  // display.cpp

} // namespace tv
