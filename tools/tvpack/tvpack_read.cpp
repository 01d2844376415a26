// Listing and unpacking a pack, and appending one to the program file.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "base/fd_io.h"
#include "base/file_names.h"
#include "base/pack.h"
#include "base/pack_write.h"
#include "tvpack.h"

namespace tv {

namespace {

// Must succeed before PACK_TABLES, PACK_PATH or PACK_FILE_SIZE are used: the commands and
// entry_bytes work on the pack opened here.
bool open_pack(const std::string& pack) {
    if (pack_open_file(pack.c_str()) == 0) return true;
    std::fprintf(stderr, "tvpack: %s is not a valid data pack\n", pack.c_str());
    return false;
}

// The stored bytes of entry j; compressed entries decoded.
bool entry_bytes(int32_t j, std::string* bytes) {
    // Offsets count back from the end of the file: in a file of 1000 bytes, offset 300 starts at
    // byte 700. They therefore stay right when the pack sits behind a program.
    uint32_t offset = PACK_TABLES.offsets[j];
    int32_t size = static_cast<int32_t>(PACK_TABLES.sizes[j]);
    if (PACK_TABLES.flags[j] == PACK_FLAG_PLAIN) {
        int fd = ::open(PACK_PATH, O_RDONLY | O_CLOEXEC);
        bytes->resize(static_cast<size_t>(size));
        bool ok =
            fd >= 0 && fd_pread_full(fd, bytes->data(), bytes->size(), PACK_FILE_SIZE - int64_t{offset});
        if (fd >= 0) ::close(fd);
        return ok;
    }
    // After a successful read the block is this function's to release, with free, once its bytes
    // are copied.
    uint8_t* block = nullptr;
    int32_t len = pack_read_entry(PACK_PATH, offset, size, &block);
    if (len < 0) return false;
    bytes->assign(reinterpret_cast<char*>(block), static_cast<size_t>(len));
    std::free(block);
    return true;
}

} // namespace

// The size shown is that of the stored bytes, so a packed entry shows its compressed length.
int tvpack_list(const std::string& pack) {
    if (!open_pack(pack)) return 1;
    for (int32_t j = 0; j < PACK_TABLES.count; ++j)
        std::printf("%10u %s %s\n", PACK_TABLES.sizes[j],
                    PACK_TABLES.flags[j] == PACK_FLAG_PLAIN ? "plain " : "packed", PACK_TABLES.names[j]);
    std::printf("%d entries\n", PACK_TABLES.count);
    return 0;
}

int tvpack_extract(const std::string& pack, const std::string& folder) {
    namespace fs = std::filesystem;
    if (!open_pack(pack)) return 1;
    // Every name is checked before anything is written, so a pack refused leaves nothing behind.
    for (int32_t j = 0; j < PACK_TABLES.count; ++j) {
        const char* name = PACK_TABLES.names[j];
        // An empty name is refused too, as it would stand for the target folder itself.
        if (!file_name_stays_inside(name) || name[0] == 0) {
            std::fprintf(stderr, "tvpack: entry name leaves the folder, nothing written: %s\n", name);
            return 1;
        }
    }
    std::set<std::string> done;
    for (int32_t j = 0; j < PACK_TABLES.count; ++j) {
        const char* name = PACK_TABLES.names[j];
        if (!done.insert(name).second) continue; // the program reads only the first of two equal names
        std::string relative(name);
        // A '\' is an ordinary character in a file name here, so without this "gui\a.tga" would
        // become one oddly named file instead of a.tga in gui.
        for (char& c : relative) c = c == '\\' ? '/' : c;
        fs::path path = fs::path(folder) / relative;
        std::error_code ec;
        // An error is not looked at here: without the folder, the write below fails and ends the
        // command.
        fs::create_directories(path.parent_path(), ec);
        std::string bytes;
        // A failure from here on leaves the entries already unpacked in place.
        if (!entry_bytes(j, &bytes)) {
            std::fprintf(stderr, "tvpack: cannot read entry %s\n", name);
            return 1;
        }
        if (!tvpack_write_file(path.string(), bytes)) return 1;
    }
    // Counts distinct names, so it can be lower than the count tvpack_list prints.
    std::printf("tvpack: %zu entries -> %s\n", done.size(), folder.c_str());
    return 0;
}

// The pack is checked and read into memory before the program file is opened, so a bad pack leaves
// the program as it was.
int tvpack_append(const std::string& program, const std::string& pack) {
    if (!open_pack(pack)) return 1;
    std::string image;
    int pack_fd = ::open(pack.c_str(), O_RDONLY | O_CLOEXEC);
    // A failed open gives 0 as well, so the one test below covers both cases.
    int64_t tail = pack_fd >= 0 ? pack_tail_length(pack_fd) : 0;
    if (pack_fd >= 0) ::close(pack_fd);
    if (tail <= 0 || !tvpack_read_file(pack, &image)) {
        std::fprintf(stderr, "tvpack: cannot read %s\n", pack.c_str());
        return 1;
    }
    // The pack is the tail of its file: all of a separate pack file.
    image.erase(0, image.size() - static_cast<size_t>(tail));
    int fd = ::open(program.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "tvpack: cannot open %s\n", program.c_str());
        return 1;
    }
    // A pack appended earlier is replaced.
    int64_t size = fd_size(fd);
    // A program file of 5000 bytes whose last 1200 are a pack keeps its first 3800.
    int64_t keep = size - pack_tail_length(fd);
    // ftruncate does not move the file position, so the seek puts the new pack right at the cut.
    // Cutting first means a shorter pack leaves no remains of the old one behind it, which would
    // shift every offset counted from the end.
    bool ok = size >= 0 && ::ftruncate(fd, keep) == 0 && ::lseek(fd, keep, SEEK_SET) == keep &&
              fd_write_full(fd, image.data(), image.size());
    // The close comes first in the condition so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "tvpack: cannot append to %s\n", program.c_str());
        return 1;
    }
    std::printf("tvpack: %zu bytes appended to %s\n", image.size(), program.c_str());
    return 0;
}

} // namespace tv
