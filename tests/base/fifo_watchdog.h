// A watchdog for a call that must return at once, given a FIFO or some other trap in place of a file:
// should the call still run after a generous deadline, the watchdog releases it every 100 ms until it
// returns (for a FIFO, by opening its other end, which wakes a reader or a writer that waits in its
// open), so that a call that blocks fails its case rather than hanging the suite.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tv::test {

// Runs the call, and release while it still runs after the deadline; true when it returned by itself.
inline bool returns_unreleased(const std::function<void()>& call, const std::function<void()>& release) {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false, released = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> hold(lock);
        if (changed.wait_for(hold, std::chrono::seconds(20), [&] { return done; })) return;
        released = true;
        while (!done) {
            hold.unlock();
            release();
            hold.lock();
            changed.wait_for(hold, std::chrono::milliseconds(100), [&] { return done; });
        }
    });
    call();
    {
        std::lock_guard<std::mutex> hold(lock);
        done = true;
    }
    changed.notify_all();
    watchdog.join();
    return !released;
}

// The same for a call given the FIFO: the release opens the FIFO's other end.
inline bool returns_unreleased(const std::string& fifo, const std::function<void()>& call) {
    return returns_unreleased(call, [&] {
        const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    });
}

} // namespace tv::test
