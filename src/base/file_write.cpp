#include "base/file_write.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fd_io.h"
#include "base/file_check.h"

namespace tv {

namespace {

// A temporary name is ".tmp-" and six random letters or digits: it fits in any folder, however long
// the target's own name is; no reader takes it for a file of its kind; two writers never share it.
constexpr size_t TEMP_PREFIX_LEN = 5;
constexpr size_t TEMP_NAME_LEN = TEMP_PREFIX_LEN + 6;

// Creates a new file of a temporary name in the folder; its descriptor, or -1 with errno set.
int temp_create(int folder, char (&name)[TEMP_NAME_LEN + 1]) {
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::memcpy(name, ".tmp-", TEMP_PREFIX_LEN);
    name[TEMP_NAME_LEN] = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint8_t random[TEMP_NAME_LEN - TEMP_PREFIX_LEN];
        ::arc4random_buf(random, sizeof random);
        for (size_t i = 0; i < sizeof random; ++i)
            name[TEMP_PREFIX_LEN + i] = LETTERS[random[i] % (sizeof LETTERS - 1)];
        const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

bool file_write_atomic(const std::string& path, const void* data, size_t n, int mode) {
    // The temporary file is made in the target's folder, so that the rename stays on one file system,
    // and named through the folder's descriptor, so that its path is never longer than the target's.
    const size_t slash = path.rfind('/');
    const std::string folder_path = slash == std::string::npos ? "."
                                    : slash == 0               ? "/"
                                                               : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int folder = ::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    char temp[TEMP_NAME_LEN + 1];
    const int fd = temp_create(folder, temp);
    if (fd < 0) {
        const int error = errno;
        ::close(folder);
        errno = error;
        return false;
    }
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && fd_write_full(fd, data, n) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::renameat(folder, temp, folder, name.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) ::unlinkat(folder, temp, 0);
    ::close(folder);
    if (!ok) errno = error;
    return ok;
}

bool file_append_atomic(const std::string& path, const std::string& bytes, int mode) {
    std::string whole;
    // The old text is read only from a regular file: a FIFO in its place would block the open.
    const int fd = file_open_checked(path.c_str(), O_RDONLY);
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
