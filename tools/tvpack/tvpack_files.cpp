#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "base/fd_io.h"
#include "tvpack.h"

namespace tv {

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
    std::string temp = path + ".part";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && fd_write_full(fd, bytes.data(), bytes.size());
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "tvpack: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
    }
    return ok;
}

} // namespace tv
