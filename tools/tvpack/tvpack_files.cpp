/*
 * Reads and writes whole files for the pack commands: a read sizes its buffer from the open
 * descriptor and must fill it, a write goes through file_write_atomic.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "base/fd_io.h"
#include "base/file_write.h"
#include "tvpack.h"

namespace tv {

// After a failed read bytes may already be resized, so its content counts only on true.
bool tvpack_read_file(const std::string& path, std::string* bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int64_t size = fd_size(fd);
    bool ok = size >= 0;
    if (ok) {
        bytes->resize(static_cast<size_t>(size));
        ok = fd_read_full(fd, bytes->data(), bytes->size());
    }
    ::close(fd);
    return ok;
}

bool tvpack_write_file(const std::string& path, const std::string& bytes) {
    const bool ok = file_write_atomic(path, bytes, 0644);
    if (!ok) std::fprintf(stderr, "tvpack: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return ok;
}

} // namespace tv
