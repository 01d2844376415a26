// Fuzz target: a data pack file, its directory and every entry it lists. The first byte chooses:
// bit 0 makes the trailer's checksum match the directory before the pack is opened, so that damaged
// sizes and names get past the checksum; bit 1 opens the pack as the program's own quoted path. The
// rest is the file. Each listed entry is then read decoded, read in place and, by its ending, as a
// picture.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/files.h"
#include "base/pack.h"
#include "fuzz_target.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"

namespace {

uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Writes the checksum of the directory the trailer announces into the trailer.
void match_checksum(std::vector<uint8_t>& file) {
    if (file.size() < tv::PACK_TRAILER_SIZE) return;
    uint8_t* trailer = file.data() + file.size() - tv::PACK_TRAILER_SIZE;
    uint32_t count = tv::pack_mask_count(le32(trailer + 4));
    if (count > tv::PACK_CAPACITY ||
        file.size() - tv::PACK_TRAILER_SIZE < size_t{count} * tv::PACK_ENTRY_SIZE)
        return;
    const uint8_t* dir = trailer - size_t{count} * tv::PACK_ENTRY_SIZE;
    std::vector<uint32_t> sizes(count);
    std::vector<uint8_t> flags(count);
    for (uint32_t j = 0; j < count; ++j) {
        const uint8_t* e = dir + size_t{j} * tv::PACK_ENTRY_SIZE;
        sizes[j] = tv::pack_mask_size(le32(e + tv::PACK_NAME_LEN), static_cast<int32_t>(j));
        flags[j] = tv::pack_mask_flag(e[tv::PACK_NAME_LEN + 4]);
    }
    uint32_t sum = tv::pack_checksum(sizes.data(), flags.data(), static_cast<int32_t>(count));
    for (int b = 0; b < 4; ++b) trailer[b] = static_cast<uint8_t>(sum >> (8 * b));
}

// Reads a handle to its end (at most a few megabytes) and closes it.
void drain(int fd) {
    if (fd < 0) return;
    char chunk[4096];
    for (int n = 0; n < 1024 && ::read(fd, chunk, sizeof chunk) > 0; ++n) {
    }
    ::close(fd);
}

bool ends_with(const std::string& name, const char* ending) {
    size_t n = std::strlen(ending);
    return name.size() >= n && name.compare(name.size() - n, n, ending) == 0;
}

void pack_one(const uint8_t* data, size_t size) {
    if (size < 1) return;
    std::vector<uint8_t> file(data + 1, data + size);
    if (data[0] & 1) match_checksum(file);
    tv::fuzz::MemFile mem(file.data(), file.size());
    if (!mem.ok()) return;
    int32_t opened = (data[0] & 2) ? tv::pack_open(("\"" + std::string(mem.path()) + "\" 0").c_str())
                                   : tv::pack_open_file(mem.path());
    if (opened == 0) {
        tv::fuzz::fuzz_check(tv::PACK_TABLES.count >= 0 && tv::PACK_TABLES.count <= tv::PACK_CAPACITY,
                             "pack entry count within the capacity");
        for (int32_t j = 0; j < tv::PACK_TABLES.count; ++j) {
            const std::string name = tv::PACK_TABLES.names[j];
            uint8_t* block = nullptr;
            int32_t length = tv::pack_read_entry(tv::PACK_PATH, tv::PACK_TABLES.offsets[j],
                                                 static_cast<int32_t>(tv::PACK_TABLES.sizes[j]), &block);
            if (length > 0) tv::fuzz::fuzz_touch(block, static_cast<size_t>(length));
            std::free(block);
            // The entry by its name, through the file layer's gate like any name from outside.
            if (name.empty()) continue;
            const tv::DatName file = tv::file_dat_name(tv::FileOrigin{"pack entry"}, name);
            drain(tv::file_open(file));
            if (ends_with(name, ".tga") || ends_with(name, ".jpg") || ends_with(name, ".jpeg")) {
                tv::Picture picture{};
                if (tv::file_load_picture(file, &picture) == 0) tv::gfx_pic_free(&picture);
            }
        }
    }
    tv::pack_clear();
}

void pack_init() {
    tv::fuzz::fuzz_work_dir();
}

} // namespace

TV_FUZZ_TARGET(pack, pack_init, pack_one);
