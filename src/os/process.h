// Starting a program as a new process: the path and an argument vector go straight to the system,
// never through a shell, so no argument can change what is run.
#pragma once

#include <string>
#include <vector>

namespace tv {

// Starts the program at path with argv (argv[0] included) in the current folder, with this process's
// environment, default signal handling and an empty signal mask. The new process's id, or -1 with
// the reason in error (when given).
int os_process_spawn(const char* path, const std::vector<std::string>& argv, std::string* error = nullptr);

} // namespace tv
