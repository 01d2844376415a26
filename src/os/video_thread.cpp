/*
 * Runs queued closures and SDL event polling in one loop on a background thread that is started on
 * demand. os_video_call starts it, queues a closure and blocks until it has run, while
 * os_video_post queues and returns. The loop takes the waiting batch, runs it, then hands the
 * polled events to the window, joystick and display dispatchers. Queue, state and stop flag are
 * shared under one lock, and the generation number tells windows whether their SDL session still
 * exists.
 */
#include "os/video_thread.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "os/sdl_events.h"
#include "os/window_registry.h"

namespace tv {

namespace {

struct VideoThread {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable ready;
    std::deque<std::function<void()>> tasks;
    std::thread thread;
    std::atomic<std::thread::id> id{};
    int state = 0; // 0 not started, 1 running, -1 SDL failed, 2 stopping
    bool stop = false;
    bool exiting = false; // the process is ending: no new start
    std::atomic<int32_t> generation{0};

    ~VideoThread() {
        os_video_stop();
        std::lock_guard<std::mutex> guard(lock);
        exiting = true;
    }
};

VideoThread& video() {
    static VideoThread v;
    return v;
}

void pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        os_window_dispatch_event(event);
        os_joystick_dispatch_event(event);
        os_display_dispatch_event(event);
    }
}

void video_main() {
    VideoThread& v = video();
    int ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (ok)
        SDL_InitSubSystem(SDL_INIT_JOYSTICK); // optional: no joystick subsystem means no joystick
    else
        std::fprintf(stderr, "> video < SDL video failed: %s\n", SDL_GetError());
    {
        std::lock_guard<std::mutex> guard(v.lock);
        v.state = ok ? 1 : -1;
        if (ok) v.generation++;
    }
    v.ready.notify_all();
    if (!ok) {
        SDL_TLSCleanup();
        return;
    }
    for (;;) {
        std::deque<std::function<void()>> batch;
        {
            std::unique_lock<std::mutex> guard(v.lock);
            // The 4 ms timeout keeps events flowing when no task wakes the loop; a queued task or
            // a stop ends the wait early.
            v.wake.wait_for(guard, std::chrono::milliseconds(4), [&] { return v.stop || !v.tasks.empty(); });
            batch.swap(v.tasks);
            // A stop waits for the queue to run dry, because a caller in os_video_call sleeps
            // until its queued closure has run.
            if (v.stop && batch.empty()) break;
        }
        for (auto& task : batch) task();
        pump_events();
    }
    pump_events();
    // Raised at start and at stop: the first start gives 1, its stop 2, the next start 3, so a
    // window made under 1 matches neither later value.
    v.generation++; // the windows of this start are gone
    os_window_routes_clear();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With no other SDL subsystem left, SDL's own globals (its bus connection and the like) go too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    SDL_TLSCleanup(); // this thread's SDL error buffer and the like
}

} // namespace

bool os_video_start() {
    VideoThread& v = video();
    std::unique_lock<std::mutex> guard(v.lock);
    if (v.exiting) return false;
    if (v.state == 0) {
        v.state = 3; // starting
        v.stop = false;
        v.thread = std::thread(video_main);
        // video_main cannot take the lock before the wait below releases it, so the id is set
        // before the first task runs.
        v.id = v.thread.get_id();
    }
    v.ready.wait(guard, [&] { return v.state != 3; });
    return v.state == 1;
}

int32_t os_video_generation() {
    return video().generation.load();
}

bool os_on_video_thread() {
    return std::this_thread::get_id() == video().id.load();
}

bool os_video_call(const std::function<void()>& fn) {
    if (!os_video_start()) return false;
    // Queuing from the video thread itself would wait for a task that this same thread has yet to
    // run.
    if (os_on_video_thread()) {
        fn();
        return true;
    }
    VideoThread& v = video();
    std::mutex done_lock;
    std::condition_variable done_cv;
    bool done = false;
    {
        std::lock_guard<std::mutex> guard(v.lock);
        if (v.stop) return false;
        v.tasks.push_back([&] {
            fn();
            // Notifying with done_lock held keeps the caller from returning, and destroying these
            // locals, before notify_one is finished.
            std::lock_guard<std::mutex> g(done_lock);
            done = true;
            done_cv.notify_one();
        });
    }
    v.wake.notify_one();
    std::unique_lock<std::mutex> g(done_lock);
    done_cv.wait(g, [&] { return done; });
    return true;
}

void os_video_post(std::function<void()> fn) {
    VideoThread& v = video();
    {
        std::lock_guard<std::mutex> guard(v.lock);
        if (v.state != 1 || v.stop) return; // nothing to act on before the first window exists
        v.tasks.push_back(std::move(fn));
    }
    v.wake.notify_one();
}

void os_video_stop() {
    VideoThread& v = video();
    {
        std::lock_guard<std::mutex> guard(v.lock);
        if (v.state == 0 || !v.thread.joinable()) return;
        v.stop = true;
    }
    v.wake.notify_one();
    if (std::this_thread::get_id() != v.id.load()) v.thread.join();
    std::lock_guard<std::mutex> guard(v.lock);
    v.state = 0;
    v.id = std::thread::id{};
    v.tasks.clear();
}

} // namespace tv
