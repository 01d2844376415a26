#include "base/file_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/log.h"
#include "os/file_kind.h"

namespace tv {

namespace {

constexpr int64_t MIB = int64_t{1} << 20;

struct KindLimit {
    const char* extension;
    int64_t limit;
};

constexpr KindLimit KIND_LIMITS[] = {
    {"ctl", 64 * MIB},   {"tvs", 64 * MIB},   {"txt", 64 * MIB},   {"cmb", 64 * MIB},
    {"3d", 64 * MIB},    {"ttf", 64 * MIB},   {"otf", 64 * MIB},   {"mp3", 2048 * MIB},
    {"wav", 2048 * MIB}, {"ogg", 2048 * MIB}, {"avi", 2048 * MIB}, {"mp4", 2048 * MIB},
};
constexpr int64_t DEFAULT_LIMIT = 256 * MIB;

// The reason a file of this mode and length is refused, or null when it may be read.
const char* refusal(uint32_t mode, int64_t size, int64_t limit) {
    if (const char* kind = os_file_kind_refusal(mode)) return kind;
    if (size > limit) return "too large";
    return nullptr;
}

void log_refusal(const char* path, const char* why, int64_t size, int64_t limit) {
    if (std::strcmp(why, "too large") == 0)
        log("FILEREAD REFUSED: %s is %lld bytes, more than the %lld its kind may have", path,
            static_cast<long long>(size), static_cast<long long>(limit));
    else
        os_file_refusal_log(path, why);
}

// The open of file_open_limited with the flags given (an access mode, and O_CREAT where wanted).
int open_checked(const char* path, int flags, int64_t limit, int64_t* size, const char** why_out) {
    uint32_t mode = 0;
    int64_t length = 0;
    const int fd = os_open_nowait(path, flags, &mode, &length);
    if (fd < 0) {
        if (why_out) *why_out = std::strerror(errno);
        return -1;
    }
    const char* why = refusal(mode, length, limit);
    if (!why && !os_fd_blocking(fd)) why = "unreadable";
    if (why) {
        // A folder is what a name without its file finds; only the other refusals are worth a word.
        if (!S_ISDIR(mode)) log_refusal(path, why, length, limit);
        if (why_out) *why_out = why;
        ::close(fd);
        errno = S_ISDIR(mode) ? EISDIR : std::strcmp(why, "too large") == 0 ? EFBIG : EINVAL;
        return -1;
    }
    if (size) *size = length;
    return fd;
}

} // namespace

int64_t file_size_limit(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (!dot || std::strchr(dot, '/') || std::strchr(dot, '\\')) return DEFAULT_LIMIT;
    std::string ext(dot + 1);
    for (char& c : ext) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    for (const KindLimit& k : KIND_LIMITS)
        if (ext == k.extension) return k.limit;
    return DEFAULT_LIMIT;
}

int file_open_regular(const char* path, int64_t* size) {
    return file_open_limited(path, file_size_limit(path), size);
}

int file_open_limited(const char* path, int64_t limit, int64_t* size, const char** why_out) {
    return open_checked(path, O_RDONLY, limit, size, why_out);
}

int file_open_checked(const char* path, int flags) {
    return open_checked(path, flags, INT64_MAX, nullptr, nullptr);
}

bool file_path_regular(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0) return true; // a missing or unreadable file is the opener's to report
    int64_t limit = file_size_limit(path);
    const char* why = refusal(st.st_mode, int64_t{st.st_size}, limit);
    if (why) log_refusal(path, why, int64_t{st.st_size}, limit);
    return why == nullptr;
}

} // namespace tv
