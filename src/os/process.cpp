/*
 * Starts a program with posix_spawn, from an argument list, clean signal settings and this
 * process's environment. It does not wait for the program, so the caller keeps the returned id for
 * that.
 */
#include "os/process.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace tv {

int os_process_spawn(const char* path, const std::vector<std::string>& argv, std::string* error) {
    if (!path || !*path || argv.empty()) {
        if (error) *error = "no program to start";
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers refer to argv's own strings, which outlive the call; the null after them ends
    // the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The new program starts with every signal at its default and none blocked, whatever this
    // process's threads have set up.
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        if (error) *error = "spawn attributes";
        return -1;
    }
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, path, nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns the error code itself instead of setting errno.
    if (rc != 0) {
        if (error) *error = std::strerror(rc);
        return -1;
    }
    return static_cast<int>(pid);
}

} // namespace tv
