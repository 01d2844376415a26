// Line readers over a file handle and over a memory block: one rule for both.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

#include "base/fields.h"
#include "base/files.h"
#include "base/line_reader.h"

namespace tv {

namespace {

// next() gives the next byte 0..255, or -1 at the end of the data.
template <class Next> int read_line(Next next, char* dest, int32_t capacity, bool byte15, uint8_t trim) {
    if (capacity < 2) {
        if (capacity == 1) dest[0] = 0;
        return 0; // no room for a single character
    }
    int32_t stored = 0;
    int result;
    for (;;) {
        if (stored >= capacity - 1) {
            result = 1; // the rest of the line comes with the next call
            break;
        }
        int c = next();
        if (c < 0 || (byte15 && c == 15)) {
            result = stored > 0 ? 1 : 0;
            break;
        }
        if (c == '\r') continue;
        if (c == '\n') {
            result = 1;
            break;
        }
        dest[stored++] = static_cast<char>(c);
    }
    dest[stored] = 0;
    if (trim) field_trim_lower(dest);
    return result;
}

} // namespace

int file_read_line(int handle, char* dest, int32_t capacity, uint8_t trim) {
    // The handle is read in blocks from its position, which then moves to just after the bytes the
    // line used, so the next read (of a line or of anything else) starts where this line ended. A
    // handle that cannot seek (a pipe) is read a byte at a time.
    off_t start = ::lseek(handle, 0, SEEK_CUR);
    if (start < 0) {
        auto next = [handle]() {
            uint8_t b;
            return ::read(handle, &b, 1) == 1 ? int{b} : -1;
        };
        return read_line(next, dest, capacity, true, trim);
    }
    uint8_t block[512];
    ssize_t have = 0, used = 0;
    off_t at = start;
    // A byte-order mark is no text of the first line.
    if (start == 0 && ::pread(handle, block, 3, 0) == 3 && std::memcmp(block, "\xEF\xBB\xBF", 3) == 0) at = 3;
    auto next = [&]() {
        if (used == have) {
            at += have;
            used = 0;
            have = ::pread(handle, block, sizeof block, at);
            if (have < 0 && errno == EINTR) have = ::pread(handle, block, sizeof block, at);
            if (have <= 0) {
                have = 0;
                return -1;
            }
        }
        return int{block[used++]};
    };
    int result = read_line(next, dest, capacity, true, trim);
    ::lseek(handle, at + used, SEEK_SET);
    return result;
}

int file_block_line(const char* data, int32_t size, int32_t* pos, char* dest, int32_t capacity, bool byte15,
                    uint8_t trim) {
    auto next = [data, size, pos]() {
        if (!data || *pos < 0 || *pos >= size) return -1;
        return int{static_cast<uint8_t>(data[(*pos)++])};
    };
    return read_line(next, dest, capacity, byte15, trim);
}

} // namespace tv
