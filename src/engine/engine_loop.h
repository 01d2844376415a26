// The show's threads: the main thread pumps the GUI window's messages while the engine thread loads
// the show and runs its frames, with none, one or three render workers in lock-step.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace tv {

extern std::mutex PUMP_LOCK; // a frame never starts while the main thread is pumping
extern std::atomic<uint8_t> PUMP_ALIVE;
extern std::atomic<uint8_t> ENGINE_UP;
extern std::atomic<int32_t> ENGINE_EXIT_CODE; // the process's exit code once the engine has ended
extern std::atomic<uint8_t> ENGINE_FINISHED;  // the engine thread has returned

// The main thread in show mode; returns when the show has ended.
void core_show_loop();
// The engine thread: loading, the frames until the quit state is 2, the shutdown.
void core_engine_thread();
// Splash, banner, engine initialisation, render threads and sound; false when it stopped early.
bool core_init();
void core_shutdown();
// Renders a channel where the render plan says (RenderTarget) and marks it done; on the thread the
// plan gives the channel.
void core_render_channel(int32_t channel, uint8_t target);
// One frame of the show.
void core_frame();
// Called on the engine thread at the end of every frame, when set (the soak run's frame clock).
extern void (*CORE_FRAME_DONE_HOOK)();
// The frame limiter: busy-waits until 1000 / FPS_MAX ms have passed since the last mark.
void core_frame_limiter();

} // namespace tv
