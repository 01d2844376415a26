#include "os/process_start.h"

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <SDL.h>

#include "os/window.h"

namespace tv {

namespace {

std::atomic<int> TERMINATION{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<OsQuitHandler>::is_always_lock_free,
              "the signal handler touches only lock-free atomics");

extern "C" void on_termination_signal(int) {
    TERMINATION.store(1);
    if (OsQuitHandler quit = OS_QUIT_HANDLER.load()) quit();
}

} // namespace

void os_allocator_start() {
    ::mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

void os_process_start() {
    os_allocator_start();
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is the closed one.
        int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
    struct sigaction terminate {};
    terminate.sa_handler = on_termination_signal;
    sigemptyset(&terminate.sa_mask);
    ::sigaction(SIGINT, &terminate, nullptr);
    ::sigaction(SIGTERM, &terminate, nullptr);
    // A hang-up (the terminal or remote session that started the show is gone) ends it in order too,
    // unless the show was started to outlive its terminal (nohup leaves SIGHUP ignored).
    struct sigaction hangup {};
    if (::sigaction(SIGHUP, nullptr, &hangup) != 0 || hangup.sa_handler != SIG_IGN)
        ::sigaction(SIGHUP, &terminate, nullptr);
    // SDL would put its own handlers in place of ours when its subsystems start.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool os_termination_requested() {
    return TERMINATION.load() != 0;
}

} // namespace tv
