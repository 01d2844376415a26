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
#include <utility>
#include <vector>

#include "base/file_fixture.h"

extern char** environ;

namespace tv::test {

struct RunResult {
    int code;
    std::string out; // standard output and standard error together
    int signal = 0;  // the signal that ended the program, 0 when it exited
};

// How long a program may run: generous, since a sanitizer build on a busy machine plays a show many
// times slower; ctest's own limit per test lies beyond it.
constexpr int PROGRAM_DEADLINE_MS = 240000;

// Waits for the program; a program still running after the deadline is killed and reported with code
// -1 (a hang fails the test instead of stalling the whole run).
inline int wait_with_deadline(pid_t pid, int* status, int deadline_ms = PROGRAM_DEADLINE_MS) {
    for (int waited = 0; waited < deadline_ms; waited += 10) {
        pid_t r = ::waitpid(pid, status, WNOHANG);
        if (r == pid) return 0;
        if (r < 0) return -1;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, status, 0);
    return -1;
}

using EnvironmentSettings = std::vector<std::pair<std::string, std::string>>;

// A started program's environment: this process's own with the settings in place. This process's own
// stays as it is, so that no later test in it runs with another test's display, drivers or runtime
// folder (gone with its test's folder).
class ChildEnvironment {
  public:
    explicit ChildEnvironment(const EnvironmentSettings& settings) {
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool set = false;
            for (const auto& [key, value] : settings) set = set || key == name;
            if (!set) entries_.push_back(entry);
        }
        for (const auto& [key, value] : settings) entries_.push_back(key + "=" + value);
        for (std::string& e : entries_) pointers_.push_back(e.data());
        pointers_.push_back(nullptr);
    }
    char** get() { return pointers_.data(); }

  private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

// SDL's dummy drivers, and the current folder as the runtime folder of the single-instance lock.
inline EnvironmentSettings run_settings() {
    return {{"SDL_VIDEODRIVER", "dummy"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"XDG_RUNTIME_DIR", std::filesystem::current_path().string()}};
}

// The same settings in this process, for a test that takes the program's lock itself.
inline void run_environment() {
    for (const auto& [key, value] : run_settings()) ::setenv(key.c_str(), value.c_str(), 1);
}

inline RunResult run_result(int status, bool hung, std::string out) {
    RunResult r{WIFEXITED(status) && !hung ? WEXITSTATUS(status) : -1, std::move(out)};
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return r;
}

inline const std::string BUILT_TVPACK = std::string(TV_BUILD_DIR) + "/tvpack";
inline const std::string BUILT_TARVELIN = std::string(TV_BUILD_DIR) + "/tarvelin";
inline const std::string BUILT_TVFRAME = std::string(TV_BUILD_DIR) + "/tvframe";
inline const std::string BUILT_TVSOAK = std::string(TV_BUILD_DIR) + "/tvsoak";
inline const std::string BUILT_TVCONTENT = std::string(TV_BUILD_DIR) + "/tvcontent";

// With SDL's dummy drivers and the current folder as the runtime folder, so the single-instance lock
// of one test's run never ends another's. With stop_after_ms the program is asked to end (with
// stop_signal) once that time has passed, or with stop_on once its output holds that text (within a
// generous deadline); with close_stderr it starts with its standard error closed.
inline RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                             int stop_after_ms = -1, bool close_stderr = false,
                             const std::string& stop_on = std::string(), int stop_signal = SIGTERM) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "run-output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (close_stderr)
        posix_spawn_file_actions_addclose(&actions, 2);
    else
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    ChildEnvironment environment(run_settings());
    pid_t pid = -1;
    int status = -1;
    bool hung = false;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.get()) == 0) {
        if (stop_after_ms >= 0 || !stop_on.empty()) {
            const int limit = stop_on.empty() ? stop_after_ms : PROGRAM_DEADLINE_MS;
            bool ended = false;
            for (int waited = 0; waited < limit; waited += 10) {
                if ((ended = ::waitpid(pid, &status, WNOHANG) == pid)) break;
                if (!stop_on.empty() && read_file("run-output.txt").find(stop_on) != std::string::npos) break;
                ::usleep(10000);
            }
            if (!ended) ::kill(pid, stop_signal);
            hung = !ended && wait_with_deadline(pid, &status) != 0;
        } else {
            hung = wait_with_deadline(pid, &status) != 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    RunResult r = run_result(status, hung, read_file("run-output.txt"));
    std::filesystem::remove("run-output.txt");
    return r;
}

// Runs the program with its standard output and error on a pipe, reads until the marker has come,
// then closes the pipe: whatever the program logs after that finds no reader. out holds what was read.
inline RunResult run_program_pipe_closed_after(const std::string& program,
                                               const std::vector<std::string>& args,
                                               const std::string& marker) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return RunResult{-1, "no pipe"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    ChildEnvironment environment(run_settings());
    pid_t pid = -1;
    int status = -1;
    bool hung = false;
    std::string out;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.get()) == 0) {
        ::close(fds[1]);
        char chunk[4096];
        ssize_t n;
        while (out.find(marker) == std::string::npos && (n = ::read(fds[0], chunk, sizeof chunk)) > 0)
            out.append(chunk, size_t(n));
        ::close(fds[0]);
        hung = wait_with_deadline(pid, &status) != 0;
    } else {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    posix_spawn_file_actions_destroy(&actions);
    return run_result(status, hung, out);
}

} // namespace tv::test
