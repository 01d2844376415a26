#include "os/file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/log.h"

namespace tv {

const char* os_file_kind_refusal(uint32_t mode) {
    if (S_ISREG(mode)) return nullptr;
    return S_ISDIR(mode) ? "a folder" : "not a regular file";
}

void os_file_refusal_log(const char* path, const char* why) {
    log("FILEREAD REFUSED: %s is %s", path, why);
}

int os_open_nowait(const char* path, int flags, uint32_t* mode, int64_t* size) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    *mode = st.st_mode;
    *size = int64_t{st.st_size};
    return fd;
}

bool os_fd_blocking(int fd) {
    const int status = ::fcntl(fd, F_GETFL);
    return status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
}

int os_open_regular(const char* path, bool* refused) {
    *refused = false;
    uint32_t mode = 0;
    int64_t size = 0;
    const int fd = path ? os_open_nowait(path, O_RDONLY, &mode, &size) : -1;
    if (fd < 0) return -1;
    const char* why = os_file_kind_refusal(mode);
    if (!why && os_fd_blocking(fd)) return fd;
    if (why) {
        os_file_refusal_log(path, why);
        *refused = true;
    }
    ::close(fd);
    return -1;
}

} // namespace tv
