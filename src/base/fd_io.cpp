/*
 * Wraps the POSIX calls, which may move fewer bytes than asked or be interrupted by a signal, in
 * loops that go on until the whole count is done.
 */
#include "base/fd_io.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

// A count of 0 succeeds without a call. On false, the buffer may already hold the first part of
// the data.
bool fd_read_full(int fd, void* buffer, size_t n) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool fd_pread_full(int fd, void* buffer, size_t n, int64_t pos) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        ssize_t got = ::pread(fd, p, n, static_cast<off_t>(pos));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        // pread leaves the descriptor's own offset alone, so the position is advanced by hand
        // after a short read.
        pos += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool fd_write_full(int fd, const void* buffer, size_t n) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    while (n > 0) {
        ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

int64_t fd_size(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

} // namespace tv
