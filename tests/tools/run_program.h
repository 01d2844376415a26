// Runs one of the project's programs in the current folder, headless, and collects its output.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_fixture.h"

extern char** environ;

namespace tv::test {

struct RunResult {
    int code;
    std::string out; // standard output and standard error together
};

inline const std::string BUILT_TVPACK = std::string(TV_BUILD_DIR) + "/tvpack";
inline const std::string BUILT_TARVELIN = std::string(TV_BUILD_DIR) + "/tarvelin";
inline const std::string BUILT_TVFRAME = std::string(TV_BUILD_DIR) + "/tvframe";
inline const std::string BUILT_TVSOAK = std::string(TV_BUILD_DIR) + "/tvsoak";

// With SDL's dummy drivers and the current folder as the runtime folder, so the single-instance lock
// of one test's run never ends another's. With stop_after_ms the program is asked to end (SIGTERM)
// once that time has passed; with stop_after_text as well, that time counts from when its output first
// holds the text (waited for up to two minutes, so that a slow start on a busy machine is no failure).
inline RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                             int stop_after_ms = -1, const char* stop_after_text = nullptr) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "run-output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("XDG_RUNTIME_DIR", std::filesystem::current_path().c_str(), 1);
    pid_t pid = -1;
    int status = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        if (stop_after_ms >= 0) {
            for (int waited = 0;
                 stop_after_text && waited < 120000 && ::waitpid(pid, &status, WNOHANG) == 0 &&
                 read_file("run-output.txt").find(stop_after_text) == std::string::npos;
                 waited += 10)
                ::usleep(10000);
            for (int waited = 0; waited < stop_after_ms && ::waitpid(pid, &status, WNOHANG) == 0;
                 waited += 10)
                ::usleep(10000);
            if (::waitpid(pid, &status, WNOHANG) == 0) ::kill(pid, SIGTERM);
        }
        ::waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    RunResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file("run-output.txt")};
    std::filesystem::remove("run-output.txt");
    return r;
}

} // namespace tv::test
