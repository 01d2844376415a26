// One running instance per show: an exclusive lock on a file in the user's runtime folder.
#pragma once

namespace tv {

enum InstanceLockResult { INSTANCE_TAKEN = 1, INSTANCE_RUNNING = 0, INSTANCE_ERROR = -1 };

// Takes the lock named after the show ("$XDG_RUNTIME_DIR/<name>.lock", else in the temp folder).
// INSTANCE_ERROR when the file does not open, or is refused with a log line: a link, a FIFO or
// anything but a regular file at the name, or a file another user owns or others may write.
int instance_lock_take(const char* name);
// Gives the lock up (before the setup screen starts the show, and at the end).
void instance_lock_release();
// True while this process holds the lock.
bool instance_lock_held();

} // namespace tv
