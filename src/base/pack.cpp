/*
 * Finds a data pack at the end of the program or in a separate file, checks it and answers lookups
 * by name. An open runs attempt, which reads the trailer with read_tail, then the directory with
 * read_directory into PACK_TABLES; a nonzero count there means that the checks passed. The lookups
 * yield the offset and stored size that pack_read_entry takes to open the file again and unpack
 * one blob. Tables, path and failure reason are globals without a lock, so an open must not
 * overlap a lookup on another thread.
 */
#include "base/pack.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "base/fd_io.h"
#include "base/fields.h"
#include "base/file_check.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/pack_key.h"

namespace tv {

const char PACK_MARKER[PACK_MARKER_LEN + 1] =
    "\n---QUELB---ZU K LORA+MORVAX---=#=0077=#=%+2611+%=#=&&0770&&=#=\n";
static_assert(sizeof PACK_MARKER == PACK_MARKER_LEN + 1);
static_assert(sizeof PACK_KEY == PACK_KEY_LEN);

PackTables PACK_TABLES;
char PACK_PATH[PACK_PATH_LEN] = "";
int32_t PACK_FILE_SIZE = 0;

namespace {

uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

enum class Attempt {
    ok,
    cannot_open,
    bad_trailer, // too short for a trailer, version below 3 or wrong trailer marker
    bad_header,  // distance outside the file or wrong leading marker
    refused,     // damaged directory; logged, and no second attempt
};

// The check a refused attempt failed, for the log line that names the file.
const char* PACK_WHY = "";

// Keeps the pointer, not the text, so why must stay valid until the reason is logged.
Attempt fail(Attempt a, const char* why) {
    PACK_WHY = why;
    return a;
}

// The distance runs from the end of the file back to the leading marker, so the bytes before the
// pack do not matter: in a 10000-byte file a distance of 506 puts the start at 9494.
struct Tail {
    uint32_t checksum;
    uint32_t count; // unscrambled
    uint32_t distance;
};

Attempt read_tail(int fd, int64_t size, Tail* tail) {
    uint8_t t[PACK_TRAILER_SIZE];
    if (size < PACK_TRAILER_SIZE || !fd_pread_full(fd, t, sizeof t, size - PACK_TRAILER_SIZE))
        return fail(Attempt::bad_trailer, "too short for a pack trailer");
    // Three 4-byte words and the version byte precede the marker, hence 13. The marker is compared
    // first, so a file without a pack is not reported as an old version.
    if (std::memcmp(t + 13, PACK_MARKER, PACK_MARKER_LEN) != 0)
        return fail(Attempt::bad_trailer, "no pack trailer at its end");
    if (t[12] < PACK_VERSION) return fail(Attempt::bad_trailer, "a pack version below 3");
    tail->checksum = le32(t);
    tail->count = pack_mask_count(le32(t + 4));
    tail->distance = pack_mask_distance(le32(t + 8));
    uint8_t lead[PACK_MARKER_LEN];
    // A distance below 145 cannot hold the fixed parts, and one above size would make the read
    // position negative.
    if (tail->distance < PACK_FIXED_SIZE || tail->distance > size ||
        !fd_pread_full(fd, lead, sizeof lead, size - tail->distance) ||
        std::memcmp(lead, PACK_MARKER, PACK_MARKER_LEN) != 0)
        return fail(Attempt::bad_header, "no leading marker where the trailer puts the pack's start");
    return Attempt::ok;
}

// Reads and checks the directory into PACK_TABLES.
Attempt read_directory(int fd, int64_t size, const Tail& tail) {
    PackTables& t = PACK_TABLES;
    int64_t dir_bytes = int64_t{PACK_ENTRY_SIZE} * tail.count;
    // Tested before the count is narrowed or sizes a buffer, so a damaged trailer cannot request a
    // huge directory. Two entries need a distance of at least 145 + 522 = 667.
    if (tail.count > PACK_CAPACITY || PACK_FIXED_SIZE + dir_bytes > tail.distance) {
        log("datapack count");
        return fail(Attempt::refused, "more entries than the directory holds");
    }
    int32_t count = static_cast<int32_t>(tail.count);
    std::vector<uint8_t> dir(static_cast<size_t>(dir_bytes));
    if (!fd_pread_full(fd, dir.data(), dir.size(), size - dir_bytes - PACK_TRAILER_SIZE)) {
        log("datapack directory");
        return fail(Attempt::refused, "its directory cannot be read");
    }
    for (int32_t j = 0; j < count; ++j) {
        uint8_t* e = dir.data() + int64_t{PACK_ENTRY_SIZE} * j;
        pack_mask_name(e, PACK_NAME_LEN);
        std::memcpy(t.names[j], e, PACK_NAME_LEN);
        t.sizes[j] = pack_mask_size(le32(e + PACK_NAME_LEN), j);
        t.flags[j] = pack_mask_flag(e[PACK_NAME_LEN + 4]);
    }
    t.checksum = tail.checksum;
    // Names are outside this checksum, so each one is searched for its closing zero below before
    // string loops run over it.
    if (pack_checksum(t.sizes, t.flags, count) != tail.checksum) {
        log("datapack crc");
        return fail(Attempt::refused, "the directory's checksum differs");
    }
    for (int32_t j = 0; j < count; ++j) {
        if (!std::memchr(t.names[j], 0, PACK_NAME_LEN)) {
            log("datapack name");
            return fail(Attempt::refused, "an entry's name has no end");
        }
        for (char* c = t.names[j]; *c; ++c) *c = util_tolower(*c);
    }
    // The blobs must fill the area between the leading marker and the reserved word exactly.
    int64_t offset = dir_bytes + PACK_DIR_TAIL;
    // Goes backwards because offsets count from the end of the file and the last blob lies nearest
    // to it. A single entry of 100 bytes gets offset 261 + 81 + 100 = 442, and the distance must
    // then be 442 + 64 = 506.
    for (int32_t j = count - 1; j >= 0; --j) {
        offset += t.sizes[j];
        t.offsets[j] = static_cast<uint32_t>(offset > UINT32_MAX ? 0 : offset);
    }
    if (offset != int64_t{tail.distance} - PACK_MARKER_LEN) {
        log("datapack size");
        return fail(Attempt::refused, "its entries do not fill the pack");
    }
    // Set last, so lookups find nothing until the checks have passed.
    t.count = count;
    return Attempt::ok;
}

Attempt attempt(const char* path) {
    pack_clear();
    size_t len = std::strlen(path);
    std::memcpy(PACK_PATH, path, len < PACK_PATH_LEN ? len + 1 : 0);
    logf("datafile open: %s", path);
    if (len >= PACK_PATH_LEN) {
        log("datapack path too long");
        PACK_PATH[0] = 0;
        return fail(Attempt::cannot_open, "the path is too long");
    }
    // Only a regular file is read: a FIFO or a device in its place would block the start.
    int64_t size = -1;
    const char* why = "";
    int fd = file_open_limited(path, INT64_MAX, &size, &why);
    if (fd < 0) return fail(Attempt::cannot_open, why);
    Tail tail{};
    // The limit keeps the offsets and stored sizes of an accepted pack within a signed 32-bit
    // integer.
    Attempt result =
        size > INT32_MAX ? fail(Attempt::bad_trailer, "larger than 2 GiB") : read_tail(fd, size, &tail);
    if (result == Attempt::ok) {
        PACK_FILE_SIZE = static_cast<int32_t>(size);
        result = read_directory(fd, size, tail);
    }
    ::close(fd);
    if (result != Attempt::ok) PACK_TABLES.count = 0;
    return result;
}

// Names the refused file and the check it failed.
void log_refused(const std::string& path, const char* why) {
    log("> datapack < %s refused: %s", path.c_str(), why);
}

// The log line of a failed attempt whose failure is not logged yet; -1.
int32_t refuse(Attempt a) {
    if (a == Attempt::cannot_open) PACK_PATH[0] = 0;
    if (a == Attempt::bad_trailer) log("datapack version");
    if (a == Attempt::bad_header) log("datapack header");
    return -1;
}

} // namespace

void pack_clear() {
    PACK_TABLES.count = 0;
    PACK_TABLES.checksum = 0;
    PACK_PATH[0] = 0;
    PACK_FILE_SIZE = 0;
}

int32_t pack_open(const char* path) {
    // A quoted program path runs to the closing quote.
    const char* start = path[0] == '"' ? path + 1 : path;
    const char* quote = std::strchr(start, '"');
    std::string program = quote ? std::string(start, quote) : std::string(start);
    Attempt a = attempt(program.c_str());
    if (a == Attempt::ok) return 0;
    // A program without an appended pack is the usual case: its reason is told only when the
    // separate pack fails too.
    const std::string program_why = PACK_WHY;
    if (a == Attempt::refused) {
        log_refused(program, program_why.c_str());
        return -1;
    }
    a = attempt("tarvelin.dat");
    if (a == Attempt::ok) return 0;
    log_refused(program, program_why.c_str());
    log_refused("tarvelin.dat", PACK_WHY);
    return refuse(a);
}

int32_t pack_open_file(const char* path) {
    Attempt a = attempt(path);
    if (a == Attempt::ok) return 0;
    log_refused(path, PACK_WHY);
    return refuse(a);
}

// Tests the trailer and leading marker but not the directory, so a nonzero answer does not promise
// that the pack opens.
int64_t pack_tail_length(int fd) {
    int64_t size = fd_size(fd);
    Tail tail{};
    return size >= 0 && read_tail(fd, size, &tail) == Attempt::ok ? tail.distance : 0;
}

// Compares exactly, so name must be lower case; of two equal names the first wins. 0 can stand for
// absent because a real offset includes at least the 81 bytes after the directory.
uint32_t pack_entry_offset(const char* name) {
    for (int32_t j = 0; j < PACK_TABLES.count; ++j)
        if (std::strcmp(PACK_TABLES.names[j], name) == 0) return PACK_TABLES.offsets[j];
    return 0;
}

int32_t pack_entry_size(const char* name) {
    for (int32_t j = 0; j < PACK_TABLES.count; ++j)
        if (std::strcmp(PACK_TABLES.names[j], name) == 0) return static_cast<int32_t>(PACK_TABLES.sizes[j]);
    return -1;
}

int32_t pack_read_entry(const char* pack_path, uint32_t offset, int32_t stored_size, uint8_t** out) {
    *out = nullptr;
    // Opened by its path at each read: checked again, so that nothing put in its place blocks.
    int fd = file_open_checked(pack_path, O_RDONLY);
    if (fd < 0) return -1;
    int64_t size = fd_size(fd);
    int64_t start = size - offset;
    uint8_t word[4];
    // The lookups' answers for an absent entry, 0 and -1, stop here. The range tests precede the
    // read, so start is not negative and the blob ends inside the file.
    if (stored_size < 4 || offset > size || static_cast<uint32_t>(stored_size) > offset ||
        !fd_pread_full(fd, word, sizeof word, start)) {
        ::close(fd);
        log("datapack entry outside the file");
        return -1;
    }
    uint32_t length = pack_mask_length(le32(word));
    int32_t body_len = stored_size - 4;
    // The length comes from the file and sizes an allocation, so it is held to what the body could
    // inflate to: 100 bytes allow at most 103264.
    if (length >= INT32_MAX || length > pack_length_limit(body_len)) {
        ::close(fd);
        log("datapack entry length %u out of range", length);
        return -1;
    }
    uint8_t* body = nullptr;
    mem_alloc(&body, static_cast<uint32_t>(body_len));
    bool ok = body && fd_pread_full(fd, body, static_cast<size_t>(body_len), start + 4);
    ::close(fd);
    uint8_t* data = nullptr;
    if (ok) {
        pack_unscramble(body, body_len);
        mem_alloc(&data, length);
    }
    uLongf got = length;
    // A stream that ends early inflates without an error, so the length must match too; a longer
    // one fails for lack of room.
    ok = data && uncompress(data, &got, body, static_cast<uLong>(body_len)) == Z_OK && got == length;
    std::free(body);
    if (!ok) {
        std::free(data);
        return -1;
    }
    *out = data;
    return static_cast<int32_t>(length);
}

int32_t pack_unscramble(uint8_t* buffer, int32_t length) {
    // The key repeats every 161 bytes, changed in each round by the round number times 31: byte
    // 322 uses PACK_KEY[0] ^ 62. The result depends on k, so a body must be passed whole, not in
    // pieces.
    for (int32_t k = 0; k < length; ++k)
        buffer[k] ^= static_cast<uint8_t>(PACK_KEY[k % PACK_KEY_LEN] ^ ((k / PACK_KEY_LEN) * 31));
    return PACK_KEY_LEN;
}

void pack_mask_name(uint8_t* name, int32_t length) {
    for (int32_t i = 0; i < length; ++i)
        name[i] ^= static_cast<uint8_t>(PACK_KEY[(i * 7 + 3) % PACK_KEY_LEN] ^ (i * 13 + 0x5B));
}

// Tied to the entry's position: a record moved to another index decodes to a wrong size. Using
// index + 1 keeps entry 0 from multiplying by zero.
uint32_t pack_mask_size(uint32_t size, int32_t index) {
    return size ^ (0x9E3779B9u * static_cast<uint32_t>(index + 1)) ^ 0x27D4EB2Fu;
}
// This and the three masks below XOR with a fixed value; changing one breaks the reading of packs
// already written.
uint8_t pack_mask_flag(uint8_t flag) {
    return flag ^ 0xA5;
}
uint32_t pack_mask_count(uint32_t count) {
    return count ^ 0x7F4A7C15u;
}
uint32_t pack_mask_distance(uint32_t distance) {
    return distance ^ 0x165667B1u;
}
uint32_t pack_mask_length(uint32_t unpacked_length) {
    return unpacked_length ^ 0xC2B2AE35u;
}

// Takes unmasked sizes and flags, nine bytes per entry with the low byte first, so the machine's
// byte order has no effect. No entries give 2166136261.
uint32_t pack_checksum(const uint32_t* sizes, const uint8_t* flags, int32_t count) {
    // FNV-1a over each entry's size, index and flag.
    uint32_t h = 2166136261u;
    auto mix = [&h](uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) {
            h ^= (v >> (8 * b)) & 0xFF;
            h *= 16777619u;
        }
    };
    for (int32_t j = 0; j < count; ++j) {
        mix(sizes[j], 4);
        mix(static_cast<uint32_t>(j), 4);
        mix(flags[j], 1);
    }
    return h;
}

} // namespace tv
