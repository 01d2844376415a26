#include "base/files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fd_io.h"
#include "base/file_check.h"
#include "base/file_names.h"
#include "base/file_write.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/pack.h"

namespace tv {

const char* const DAT_DIR = "dat/";

namespace {

constexpr int FILE_NUMBER_LIMIT = 1000000;

// A read handle on a regular file of a sane size for its kind, or -1.
int open_file(const char* path) {
    return file_open_regular(path, nullptr);
}

// A loose file into a block of its length + 1 zeroed bytes; its length, or -1.
int32_t read_loose(const char* path, uint8_t** out) {
    int64_t len = -1;
    int fd = file_open_regular(path, &len);
    if (fd < 0) {
        RESOURCE_ERROR = 1;
        return -1;
    }
    uint8_t* block = nullptr;
    if (len >= 0 && len < INT32_MAX) mem_alloc(&block, static_cast<uint32_t>(len + 1));
    bool ok = block && fd_read_full(fd, block, static_cast<size_t>(len));
    ::close(fd);
    if (!ok) {
        std::free(block);
        return -1;
    }
    *out = block;
    return static_cast<int32_t>(len);
}

// A handle holding only the stored bytes of a pack entry, positioned at its first byte.
int open_pack_entry(uint32_t offset, int32_t size) {
    int pack = ::open(PACK_PATH, O_RDONLY | O_CLOEXEC);
    if (pack < 0) {
        RESOURCE_ERROR = 1;
        return -1;
    }
    int64_t total = fd_size(pack);
    int fd = -1;
    if (size >= 0 && offset <= total && static_cast<uint32_t>(size) <= offset)
        fd = ::memfd_create("pack-entry", MFD_CLOEXEC);
    bool ok = fd >= 0;
    char chunk[65536];
    int64_t pos = total - offset;
    for (int64_t left = size; ok && left > 0;) {
        size_t n = left < static_cast<int64_t>(sizeof chunk) ? static_cast<size_t>(left) : sizeof chunk;
        ok = fd_pread_full(pack, chunk, n, pos) && fd_write_full(fd, chunk, n);
        pos += static_cast<int64_t>(n);
        left -= static_cast<int64_t>(n);
    }
    ::close(pack);
    if (ok && ::lseek(fd, 0, SEEK_SET) == 0) return fd;
    if (fd >= 0) ::close(fd);
    RESOURCE_ERROR = 1;
    return -1;
}

// The name as a read handle: unchanged when absolute, else the pack entry, else the file under dat/.
// Without bounded the pack entry's handle is the pack file itself (enough to test for existence).
int open_resolved(const char* name, bool bounded) {
    if (file_name_absolute(name)) return open_file(name);
    if (!file_name_inside_dat(bounded ? "file_open" : "file_exists", name)) return -1;
    RESOURCE_ERROR = 0;
    std::string key = file_pack_name(name);
    if (uint32_t offset = pack_entry_offset(key.c_str())) {
        if (bounded) return open_pack_entry(offset, pack_entry_size(key.c_str()));
        int fd = ::open(PACK_PATH, O_RDONLY | O_CLOEXEC);
        if (fd < 0) RESOURCE_ERROR = 1;
        return fd;
    }
    return open_file(file_dat_path(name).c_str());
}

} // namespace

int32_t file_read_all(const char* name, uint8_t** out, uint8_t absolute) {
    RESOURCE_ERROR = 0;
    *out = nullptr;
    // A relative name never reaches past dat/, whoever formed it.
    if (!absolute && !file_name_inside_dat("file_read_all", name)) return -1;
    int32_t len;
    std::string key = file_pack_name(name);
    uint32_t offset = absolute ? 0 : pack_entry_offset(key.c_str());
    if (absolute)
        len = read_loose(name, out);
    else if (offset)
        len = pack_read_entry(PACK_PATH, offset, pack_entry_size(key.c_str()), out);
    else
        len = read_loose(file_dat_path(name).c_str(), out);
    if (len < 0) {
        logf("FILEREAD ERROR: %s", name);
        RESOURCE_ERROR = 0;
        *out = nullptr;
        return -1;
    }
    MEM_TOTAL += len;
    return len;
}

int file_open(const char* name) {
    return open_resolved(name, true);
}

int file_exists(const char* name) {
    int fd = open_resolved(name, false);
    if (fd < 0) return 0;
    ::close(fd);
    return 1;
}

namespace {

// The name, or while it exists its first free numbered variant: stem.ext becomes stem001.ext,
// stem002.ext, ...; a name without an extension gets the number at its end. Empty when none is free.
std::string free_name(const char* name) {
    std::string chosen(name);
    if (!file_exists(name)) return chosen;
    size_t dot = chosen.find_last_of('.');
    size_t sep = chosen.find_last_of("/\\");
    if (dot != std::string::npos && sep != std::string::npos && dot < sep) dot = std::string::npos;
    std::string stem = chosen.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : chosen.substr(dot);
    for (int n = 1; n < FILE_NUMBER_LIMIT; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", n);
        chosen = stem + number + ext;
        if (!file_exists(chosen.c_str())) return chosen;
    }
    return std::string();
}

} // namespace

int file_create(const char* name, uint8_t overwrite) {
    if (!file_name_inside_dat("file_create", name)) return -1;
    std::string chosen(name);
    if (overwrite) {
        std::string path = file_dat_path(name);
        ::chmod(path.c_str(), 0600);
        ::unlink(path.c_str());
    } else {
        chosen = free_name(name);
        if (chosen.empty()) return -1;
    }
    return ::open(file_dat_path(chosen.c_str()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

std::string file_save(const char* name, uint8_t overwrite, const std::string& bytes, int mode) {
    if (!file_name_inside_dat("file_save", name)) return std::string();
    const std::string chosen = overwrite ? std::string(name) : free_name(name);
    if (chosen.empty() || !file_write_atomic(file_dat_path(chosen.c_str()), bytes, mode))
        return std::string();
    return chosen;
}

void file_delete(const char* name) {
    if (!file_name_inside_dat("file_delete", name)) return;
    std::string path = file_dat_path(name);
    ::chmod(path.c_str(), 0600);
    ::unlink(path.c_str());
}

int file_chmod(const char* name, int mode) {
    if (!file_name_inside_dat("file_chmod", name)) return -1;
    return ::chmod(file_dat_path(name).c_str(), static_cast<mode_t>(mode));
}

int32_t file_replace_ext(char* dest, size_t capacity, const char* name, const char* ending) {
    if (capacity == 0) return 0;
    std::string out(name);
    int32_t dot = 0;
    for (size_t i = out.size(); i-- > 1;) {
        if (out[i] == '.') {
            dot = static_cast<int32_t>(i);
            break;
        }
    }
    if (dot) out = out.substr(0, static_cast<size_t>(dot)) + ending;
    size_t n = out.size() < capacity - 1 ? out.size() : capacity - 1;
    std::memcpy(dest, out.data(), n);
    dest[n] = 0;
    return dot;
}

int32_t file_current_dir(char* buffer, int32_t capacity) {
    if (capacity <= 0) return 0;
    if (!::getcwd(buffer, static_cast<size_t>(capacity))) {
        buffer[0] = 0;
        return 0;
    }
    return static_cast<int32_t>(std::strlen(buffer));
}

} // namespace tv
