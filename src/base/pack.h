// The data pack: a directory of scrambled, compressed files appended to the program or in "tarvelin.dat".
//
// Layout, every number little-endian, positions counted back from the end of the file:
//   leading marker (64) | blobs, one per entry, in directory order | reserved word (4)
//   | directory: count x 261 bytes {name[256], size u32, flag u8}, scrambled
//   | trailer (77): checksum u32, count u32 (scrambled), distance u32 (scrambled), version u8, marker (64)
// A compressed blob is its unpacked length (a scrambled u32) followed by one zlib stream scrambled with
// the pack key; a blob read in place (pictures read by the JPEG reader, fonts, files opened with
// file_open) is the plain file. The scrambling is obfuscation, not protection.
#pragma once

#include <cstdint>

namespace tv {

constexpr int PACK_CAPACITY = 1024;
constexpr int PACK_NAME_LEN = 256;
constexpr int PACK_PATH_LEN = 260;
constexpr int PACK_KEY_LEN = 161;
constexpr int PACK_MARKER_LEN = 64;
constexpr int PACK_ENTRY_SIZE = 261;
constexpr int PACK_TRAILER_SIZE = 77;
constexpr uint8_t PACK_VERSION = 3; // lower versions are refused
// Bytes between the directory and the end of the file: the reserved word and the trailer.
constexpr int PACK_DIR_TAIL = 4 + PACK_TRAILER_SIZE;
// The pack's length without blobs and directory: both markers, the reserved word, the rest of the trailer.
constexpr int PACK_FIXED_SIZE = PACK_MARKER_LEN + PACK_DIR_TAIL;

extern const char PACK_MARKER[PACK_MARKER_LEN + 1];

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

// 0 when a pack was opened and passed its checks, -1 otherwise. path is the program's own path; when it
// holds no pack, "tarvelin.dat" in the current folder is tried.
int32_t pack_open(const char* path);
// Opens exactly the pack file at path with the same checks (no second attempt); 0 or -1.
int32_t pack_open_file(const char* path);
// Empties the tables and the path.
void pack_clear();
// The entry's offset (bytes before the end of the pack file), 0 when absent.
uint32_t pack_entry_offset(const char* name);
// The entry's stored size, -1 when absent.
int32_t pack_entry_size(const char* name);
// Unscrambles length bytes in place with the pack key; returns the key's length (161). Scrambling is the
// same call.
int32_t pack_unscramble(uint8_t* buffer, int32_t length);
// Decoded read of the entry stored at offset (bytes before the end of pack_path) with the given stored
// size: size word, unscrambled body, inflated into a block of exactly the unpacked length taken through
// mem_alloc (released with std::free). Returns the unpacked length, or -1 with nothing allocated.
int32_t pack_read_entry(const char* pack_path, uint32_t offset, int32_t stored_size, uint8_t** out);

// The scrambling of the directory, the trailer and the size words. Each call is its own inverse, so the
// pack writer applies the same calls as the reader.
void pack_mask_name(uint8_t* name, int32_t length); // by position in the name
uint32_t pack_mask_size(uint32_t size, int32_t index);
uint8_t pack_mask_flag(uint8_t flag);
uint32_t pack_mask_count(uint32_t count);
uint32_t pack_mask_distance(uint32_t distance);
uint32_t pack_mask_length(uint32_t unpacked_length);
// The directory checksum over the entries' sizes, indexes and flags, in directory order.
uint32_t pack_checksum(const uint32_t* sizes, const uint8_t* flags, int32_t count);

// Length of the pack at the end of the open file (its distance), or 0 when the file ends without a valid
// trailer and leading marker.
int64_t pack_tail_length(int fd);

// The largest unpacked length a blob body of n bytes can hold (zlib's best ratio, with room to spare).
inline int64_t pack_length_limit(int64_t body) {
    return body * 1032 + 64;
}

} // namespace tv
