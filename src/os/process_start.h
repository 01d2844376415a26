// The process's first steps: the allocator, the standard descriptors, the pipe signal and the
// termination signals.
#pragma once

namespace tv {

// Fixes the size from which the allocator takes blocks straight from the system (256 KiB). By default
// that size rises to the largest block freed so far, after which frame-sized buffers come from the
// allocator's pools and the pools keep their memory: a show that loads and drops pictures at every
// scene would grow by megabytes in its first loops and stay there. Also called by os_process_start.
void os_allocator_start();
// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so no file the show opens
// later takes their place (and receives the log); ignores SIGPIPE, so a closed pipe that read the log
// fails that write instead of ending the show; and turns SIGINT, SIGTERM and SIGHUP into a
// termination request: a flag, and the quit handler of the window layer (OS_QUIT_HANDLER). A SIGHUP
// ignored from the start (nohup) stays ignored.
void os_process_start();
// True once SIGINT, SIGTERM or SIGHUP arrived.
bool os_termination_requested();

} // namespace tv
