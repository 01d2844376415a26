#include "os/process_start.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace tv {
namespace {

// Once a big block was freed, a smaller big block still never makes the allocator's pools grow (they
// keep what they were given): it comes straight from the system, or from room the pools already had.
TEST(ProcessStart, ABigBlockDoesNotGrowThePoolsAfterABiggerOneWasFreed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#endif
    os_allocator_start();
    char* volatile first = static_cast<char*>(std::malloc(24 << 20));
    first[0] = 1;
    std::free(first);
    const size_t pools = mallinfo2().arena;
    char* volatile second = static_cast<char*>(std::malloc(16 << 20));
    second[0] = 1;
    EXPECT_LT(mallinfo2().arena, pools + (1 << 20));
    std::free(second);
}

// The outcome of a termination signal raised after os_process_start, in a child process of its own
// (the handlers stay out of the test program): 0 when it became a termination request, 1 when it was
// ignored, and otherwise the signal that ended the child plus 100. The child starts with the signal at
// its default, or with ignored, ignored (as nohup starts a program with SIGHUP).
int termination_outcome(int signal, bool ignored) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(signal, ignored ? SIG_IGN : SIG_DFL);
        os_process_start();
        ::raise(signal);
        ::_exit(os_termination_requested() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 100 + WTERMSIG(status) : -1;
}

TEST(ProcessStart, TerminationSignalsBecomeARequestAndNohupIsKept) {
    struct Case {
        int signal;
        bool ignored;
        int outcome;
    } cases[] = {
        {SIGINT, false, 0},  // Ctrl+C
        {SIGTERM, false, 0}, // a request to end
        {SIGHUP, false, 0},  // a dropped terminal
        {SIGINT, true, 0},   // taken even when ignored at the start,
        {SIGTERM, true, 0},  // as before,
        {SIGHUP, true, 1},   // but a show started under nohup outlives its terminal
    };
    for (const Case& c : cases)
        EXPECT_EQ(termination_outcome(c.signal, c.ignored), c.outcome) << sigabbrev_np(c.signal) << c.ignored;
}

} // namespace
} // namespace tv
