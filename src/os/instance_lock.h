// One running instance per show: an exclusive lock on a file in the user's runtime folder.
#pragma once

namespace tv {

enum InstanceLockResult { INSTANCE_TAKEN = 1, INSTANCE_RUNNING = 0, INSTANCE_ERROR = -1 };

// Takes the lock named after the show ("$XDG_RUNTIME_DIR/<name>.lock", else in the temp folder).
int instance_lock_take(const char* name);
// Gives the lock up (before the setup screen starts the show, and at the end).
void instance_lock_release();
// True while this process holds the lock.
bool instance_lock_held();

} // namespace tv
