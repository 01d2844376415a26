// An Xvfb server of our own for the length of one test, on a display number no other run uses.
#pragma once

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "os/time.h"

extern char** environ;

namespace tv::test {

struct Xvfb {
    pid_t pid = -1;
    int number = 0;
    // screen: the screen's size and depth as Xvfb takes them.
    bool start(const char* screen = "320x240x24") {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        const char* path = nullptr;
        for (const char* c : candidates)
            if (access(c, X_OK) == 0) path = c;
        if (!path) return false;
        for (int attempt = 0; attempt < 20 && pid < 0; ++attempt) {
            number = 140 + static_cast<int>(getpid() % 400) + attempt;
            std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (access(lock.c_str(), F_OK) == 0) continue;
            std::string display = ":" + std::to_string(number);
            std::vector<char*> argv = {const_cast<char*>("Xvfb"),    display.data(),
                                       const_cast<char*>("-screen"), const_cast<char*>("0"),
                                       const_cast<char*>(screen),    const_cast<char*>("-nolisten"),
                                       const_cast<char*>("tcp"),     nullptr};
            if (posix_spawn(&pid, path, nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
        }
        if (pid < 0) return false;
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; i < 500; ++i) { // up to 5 s for the server to come up
            struct stat st;
            if (stat(socket.c_str(), &st) == 0) return true;
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return false;
            }
            os_sleep_ms(10);
        }
        return false;
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace tv::test
