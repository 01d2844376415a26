#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/file_fixture.h"
#include "os/process.h"
#include "tools/run_program.h"

namespace tv {
namespace {

// The arguments reach the program as they are: no shell reads them.
TEST(Process, StartsTheProgramWithItsArgumentsUnread) {
    test::TempFolder folder;
    std::filesystem::create_directory("keep");
    const std::string name = "a b; rm -rf keep $(touch x) `touch y` > z";
    std::string error;
    const int pid = os_process_spawn("/usr/bin/touch", {"touch", name}, &error);
    ASSERT_GT(pid, 0) << error;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_TRUE(std::filesystem::exists("keep"));
    for (const char* made : {"x", "y", "z"}) EXPECT_FALSE(std::filesystem::exists(made)) << made;
}

// The started program takes every signal at its default, even one this process ignores and blocks:
// the signals the show takes as a request to end (and the pipe signal it ignores) end it at once.
TEST(Process, TheProgramStartsWithEverySignalAtItsDefault) {
    for (int signal : {SIGHUP, SIGINT, SIGTERM, SIGPIPE}) {
        struct sigaction ignore {};
        struct sigaction before {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ASSERT_EQ(::sigaction(signal, &ignore, &before), 0);
        sigset_t blocked, mask;
        sigemptyset(&blocked);
        sigaddset(&blocked, signal);
        ASSERT_EQ(::sigprocmask(SIG_BLOCK, &blocked, &mask), 0);
        std::string error;
        const int pid = os_process_spawn("/bin/sleep", {"sleep", "600"}, &error);
        ::sigprocmask(SIG_SETMASK, &mask, nullptr);
        ::sigaction(signal, &before, nullptr);
        ASSERT_GT(pid, 0) << error;
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(test::wait_with_deadline(pid, &status), 0) << sigabbrev_np(signal);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << sigabbrev_np(signal);
    }
}

TEST(Process, AProgramThatCannotStartIsReported) {
    std::string error;
    EXPECT_EQ(os_process_spawn("/no/such/program", {"program"}, &error), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(os_process_spawn("", {"x"}, &error), -1);
    EXPECT_EQ(os_process_spawn("/usr/bin/touch", {}, &error), -1);
}

} // namespace
} // namespace tv
