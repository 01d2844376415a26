#include "os/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "os/file_kind.h"

namespace tv {

namespace {
int LOCK_FD = -1;

std::string lock_path(const char* name) {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || !*dir) dir = std::getenv("TMPDIR");
    if (!dir || !*dir) dir = "/tmp";
    std::string file;
    for (const char* p = name; *p; ++p) file += (*p == ' ' || *p == '/') ? '_' : *p;
    return std::string(dir) + "/" + file + ".lock";
}
} // namespace

int instance_lock_take(const char* name) {
    if (LOCK_FD >= 0) return INSTANCE_TAKEN;
    // The temp folder is everyone's, and so may be the runtime folder: a FIFO there would hold the
    // start in its open, and a link or a file another user put at the name would take the lock
    // elsewhere. Only a regular file of our own that no one else may write is locked; anything else
    // is refused with a log line.
    bool refused = false;
    int fd =
        os_open_kept(lock_path(name).c_str(), O_RDWR | O_CREAT, OS_OPEN_NO_LINK | OS_OPEN_OURS, &refused);
    if (fd < 0) return INSTANCE_ERROR;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? INSTANCE_RUNNING : INSTANCE_ERROR;
    }
    LOCK_FD = fd;
    return INSTANCE_TAKEN;
}

void instance_lock_release() {
    if (LOCK_FD < 0) return;
    ::flock(LOCK_FD, LOCK_UN);
    ::close(LOCK_FD);
    LOCK_FD = -1;
}

bool instance_lock_held() {
    return LOCK_FD >= 0;
}

} // namespace tv
