#include "os/file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/log.h"

namespace tv {

const char* os_file_kind_refusal(uint32_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "a folder";
    return S_ISLNK(mode) ? "a link" : "not a regular file";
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
    return path ? os_open_kept(path, O_RDONLY, 0, refused) : -1;
}

int os_open_kept(const char* path, int flags, uint32_t rules, bool* refused) {
    *refused = false;
    uint32_t mode = 0;
    int64_t size = 0;
    // O_NOFOLLOW refuses a link at the last name with ELOOP; a link in the folders above is the
    // user's own arrangement and is followed.
    const int fd = os_open_nowait(path, (rules & OS_OPEN_NO_LINK) ? flags | O_NOFOLLOW : flags, &mode, &size);
    if (fd < 0) {
        if (errno == ELOOP && (rules & OS_OPEN_NO_LINK)) {
            os_file_refusal_log(path, "a link");
            *refused = true;
            errno = ELOOP;
        }
        return -1;
    }
    const char* why = os_file_kind_refusal(mode);
    if (!why && (rules & OS_OPEN_OURS)) {
        // In a folder that others may write too, a file of the name may have been put there for us.
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())
            why = "not ours";
        else if (st.st_mode & (S_IWGRP | S_IWOTH))
            why = "writable by others";
    }
    if (!why && os_fd_blocking(fd)) return fd;
    const int error = why ? EINVAL : errno;
    if (why) {
        os_file_refusal_log(path, why);
        *refused = true;
    }
    ::close(fd);
    errno = error;
    return -1;
}

} // namespace tv
