#include "base/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fd_io.h"

namespace tv {

bool file_write_atomic(const std::string& path, const void* data, size_t n, int mode) {
    // The temporary name ends in six random characters, so that no reader takes it for a file of its
    // kind and two writers of one path never share it.
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && fd_write_full(fd, data, n) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = error;
    }
    return ok;
}

bool file_append_atomic(const std::string& path, const std::string& bytes, int mode) {
    std::string whole;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const int64_t size = fd_size(fd);
        bool ok = size >= 0;
        if (ok) {
            whole.resize(static_cast<size_t>(size));
            ok = fd_read_full(fd, whole.data(), whole.size());
        }
        ::close(fd);
        if (!ok) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    return file_write_atomic(path, whole + bytes, mode);
}

} // namespace tv
