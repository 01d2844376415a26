// The data pack: a directory of scrambled, compressed files appended to the program or in "tarvelin.dat".
#pragma once

#include <cstdint>

namespace tv {

constexpr int PACK_CAPACITY = 1024;
constexpr int PACK_NAME_LEN = 256;
constexpr int PACK_PATH_LEN = 260;

struct PackTables {
    char names[PACK_CAPACITY][PACK_NAME_LEN]; // unscrambled, lower-cased
    uint32_t sizes[PACK_CAPACITY];            // stored size of each blob, its size word included
    uint32_t offsets[PACK_CAPACITY];          // distance from the end of the pack file to the blob
    uint8_t flags[PACK_CAPACITY];
    int32_t count;
    uint32_t checksum;
};

extern PackTables PACK_TABLES;
extern char PACK_PATH[PACK_PATH_LEN]; // empty when no pack file could be opened
extern int32_t PACK_FILE_SIZE;

// 0 when a pack was opened and passed its checks, -1 otherwise.
int32_t pack_open(const char* path);
// The entry's offset (bytes before the end of the pack file), 0 when absent.
uint32_t pack_entry_offset(const char* name);
// The entry's stored size, -1 when absent.
int32_t pack_entry_size(const char* name);
// Unscrambles length bytes in place with the pack key; returns the key's length (161).
int32_t pack_unscramble(uint8_t* buffer, int32_t length);
// Decoded read of the entry stored at offset (bytes before the end of pack_path) with the given stored
// size: size word, unscrambled body, inflated into a block of exactly the unpacked length taken through
// mem_alloc (released with std::free). Returns the unpacked length, or -1 with nothing allocated.
int32_t pack_read_entry(const char* pack_path, uint32_t offset, int32_t stored_size, uint8_t** out);

} // namespace tv
