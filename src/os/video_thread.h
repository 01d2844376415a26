// The one thread that owns SDL's video and joystick subsystems and its event pump. Every window,
// display and joystick call of the os layer runs there, so any engine thread may use the layer.
#pragma once

#include <cstdint>
#include <functional>

namespace tv {

// Starts the thread and SDL video on it (once); false when SDL video cannot start.
bool os_video_start();
// Runs `fn` on the video thread and waits for it; false (and `fn` not run) without SDL video.
bool os_video_call(const std::function<void()>& fn);
// Queues `fn` for the video thread without waiting (for callers that hold locks, such as the log).
void os_video_post(std::function<void()> fn);
bool os_on_video_thread();
// Counts the starts of SDL video: a window made under an earlier start is gone with it.
int32_t os_video_generation();
// Stops the thread and shuts SDL down; windows left open are destroyed by SDL.
void os_video_stop();

} // namespace tv
