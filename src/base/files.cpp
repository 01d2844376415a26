#include "base/files.h"

#include <cerrno>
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
#include "os/file_kind.h"

namespace tv {

const char* const DAT_DIR = "dat/";

namespace {

constexpr int FILE_NUMBER_LIMIT = 1000000;

// A read handle on a regular file of a sane size for its kind, or -1.
int open_file(const char* path) {
    return file_open_regular(path, nullptr);
}

// A read handle on the pack, which is checked again as it is opened by its path each time.
int open_pack() {
    return file_open_checked(PACK_PATH, O_RDONLY);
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
    int pack = open_pack();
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

// A failed whole read says so with the name the caller gave; a good one is counted.
int32_t finish_read(const char* name, int32_t len, uint8_t** out) {
    if (len < 0) {
        logf("FILEREAD ERROR: %s", name);
        RESOURCE_ERROR = 0;
        *out = nullptr;
        return -1;
    }
    MEM_TOTAL += len;
    return len;
}

// What a name holds for a new file: nothing (free), a file (taken: a pack entry or a regular file), or
// something that stops the new file (refused).
enum class NameHeld { FREE, TAKEN, REFUSED };

// A name is taken when it exists, as file_exists finds it.
NameHeld name_exists(const DatName& name) {
    return file_exists(name) ? NameHeld::TAKEN : NameHeld::FREE;
}

// A name is taken by a regular file at it, not followed through a link, or else by a pack entry. A
// link, a FIFO, a device or a folder at it is refused with a log line; a name that cannot be looked at
// at all stops the new file too.
NameHeld name_kept(const DatName& name) {
    bool refused = false;
    const int fd = os_open_kept(file_dat_path(name).c_str(), O_RDONLY, OS_OPEN_NO_LINK, &refused);
    if (fd >= 0) {
        ::close(fd);
        return NameHeld::TAKEN;
    }
    if (refused || errno != ENOENT) return NameHeld::REFUSED;
    return file_spot(name).offset ? NameHeld::TAKEN : NameHeld::FREE;
}

// The name's first free numbered variant while it is taken: stem.ext becomes stem001.ext, stem002.ext,
// ...; a name without an extension gets the number at its end. Refused when none is free, or when a
// name tried is refused.
DatName free_name(const DatName& name, NameHeld (*held)(const DatName&)) {
    NameHeld state = held(name);
    if (state != NameHeld::TAKEN) return state == NameHeld::FREE ? name : DatName();
    const std::string& chosen = name.str();
    size_t dot = chosen.find_last_of('.');
    size_t sep = chosen.find_last_of("/\\");
    if (dot != std::string::npos && sep != std::string::npos && dot < sep) dot = std::string::npos;
    std::string stem = chosen.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : chosen.substr(dot);
    for (int n = 1; n < FILE_NUMBER_LIMIT; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", n);
        // A number between a name's stem and its ending keeps it inside: the gate never refuses it.
        DatName numbered = file_dat_name(FileOrigin{"file_create"}, stem + number + ext);
        state = held(numbered);
        if (state != NameHeld::TAKEN) return state == NameHeld::FREE ? numbered : DatName();
    }
    return DatName();
}

// Removes a file under dat/ that may be read-only.
void remove_loose(const std::string& path) {
    ::chmod(path.c_str(), 0600);
    ::unlink(path.c_str());
}

} // namespace

FileSpot file_spot(const DatName& name) {
    if (!name.ok()) return FileSpot{std::string(), 0, 0};
    const std::string key = file_pack_name(name.c_str());
    if (const uint32_t offset = pack_entry_offset(key.c_str()))
        return FileSpot{PACK_PATH, offset, pack_entry_size(key.c_str())};
    return FileSpot{file_dat_path(name), 0, 0};
}

int32_t file_read_all(const DatName& name, uint8_t** out) {
    RESOURCE_ERROR = 0;
    *out = nullptr;
    if (!name.ok()) return -1;
    const FileSpot spot = file_spot(name);
    const int32_t len = spot.offset ? pack_read_entry(spot.path.c_str(), spot.offset, spot.size, out)
                                    : read_loose(spot.path.c_str(), out);
    return finish_read(name.c_str(), len, out);
}

int file_open(const DatName& name) {
    if (!name.ok()) return -1;
    RESOURCE_ERROR = 0;
    const FileSpot spot = file_spot(name);
    return spot.offset ? open_pack_entry(spot.offset, spot.size) : open_file(spot.path.c_str());
}

int file_exists(const DatName& name) {
    if (!name.ok()) return 0;
    RESOURCE_ERROR = 0;
    const FileSpot spot = file_spot(name);
    // A pack entry needs only the pack file to open.
    const int fd = spot.offset ? open_pack() : open_file(spot.path.c_str());
    if (spot.offset && fd < 0) RESOURCE_ERROR = 1;
    if (fd < 0) return 0;
    ::close(fd);
    return 1;
}

int file_create(const DatName& name, uint8_t overwrite) {
    if (!name.ok()) return -1;
    // A link or a FIFO put at the name, or at a numbered name tried, would take what is written
    // elsewhere: it is refused and told, neither numbered past nor removed.
    const DatName chosen =
        overwrite ? (name_kept(name) == NameHeld::REFUSED ? DatName() : name) : free_name(name, name_kept);
    if (!chosen.ok()) return -1;
    if (overwrite) remove_loose(file_dat_path(chosen));
    // The file is made new, following no link and waiting on nothing: whatever is put at the name
    // after it was found free (a link, a FIFO, another's file or a hard link to one) is not opened.
    bool refused = false;
    return os_open_kept(file_dat_path(chosen).c_str(), O_RDWR | O_CREAT | O_EXCL, OS_OPEN_NO_LINK, &refused);
}

std::string file_save(const DatName& name, uint8_t overwrite, const std::string& bytes, int mode) {
    if (!name.ok()) return std::string();
    const DatName chosen = overwrite ? name : free_name(name, name_exists);
    if (!chosen.ok() || !file_write_atomic(file_dat_path(chosen), bytes, mode)) return std::string();
    return chosen.str();
}

void file_delete(const DatName& name) {
    if (name.ok()) remove_loose(file_dat_path(name));
}

bool file_make_folders(const DatName& name) {
    if (!name.ok()) return false;
    const std::string path = file_dat_path(name);
    for (size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1)) {
        const std::string folder = path.substr(0, at);
        struct stat st;
        if (::mkdir(folder.c_str(), 0755) != 0 &&
            (errno != EEXIST || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
            return false;
    }
    return true;
}

int file_chmod(const DatName& name, int mode) {
    if (!name.ok()) return -1;
    return ::chmod(file_dat_path(name).c_str(), static_cast<mode_t>(mode));
}

int32_t file_host_read_all(const char* path, uint8_t** out) {
    RESOURCE_ERROR = 0;
    *out = nullptr;
    return finish_read(path, read_loose(path, out), out);
}

int file_host_open(const char* path, int flags) {
    return file_open_checked(path, flags);
}

FILE* file_host_stream(const char* path) {
    const int fd = file_host_open(path, O_RDONLY);
    FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!file && fd >= 0) ::close(fd);
    return file;
}

bool file_host_exists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0;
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
