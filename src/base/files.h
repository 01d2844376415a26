// File access: a name is looked up in the data pack first, then under the "dat/" folder.
// New files are always written under "dat/".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tv {

extern const char* const DAT_DIR; // "dat/"

// The record of the last directory search; file_match_name returns its name. One per thread.
struct FindRecord {
    uint8_t directory; // 1 for a folder
    int64_t size;
    int64_t write_time; // seconds since 1970
    char name[260];
};
extern thread_local FindRecord FIND_RECORD;

// Whole file into a block from mem_alloc (released with std::free); its length, or -1.
// Loose files get one spare zero byte after the length.
int32_t file_read_all(const char* name, uint8_t** out, uint8_t absolute);
// Read handle (file descriptor) positioned at the file's first byte, or -1. A pack entry comes as a
// handle of its own stored bytes, so reading ends at the entry's end.
int file_open(const char* name);
int file_exists(const char* name);
// Read/write handle under dat/, or -1; without overwrite an existing name gets a free number.
int file_create(const char* name, uint8_t overwrite);
// The bytes as a whole file under dat/, written through a temporary name and a rename (a failure
// leaves the old file, or none); without overwrite an existing name gets a free number as with
// file_create. The name written, or empty on a failure.
std::string file_save(const char* name, uint8_t overwrite, const std::string& bytes, int mode);
void file_delete(const char* name);
int file_chmod(const char* name, int mode);
int file_match_exists(const char* pattern, uint8_t dat);
int32_t file_count_matches(const char* pattern, uint8_t absolute);
// The index-th matching file's name (without folder), or null; valid until the next search.
const char* file_match_name(const char* pattern, int32_t index, uint8_t absolute);
// Copies name into dest (capacity bytes) with the ending written over its last extension;
// returns the dot's position, or 0 when the name has no dot after its first character.
int32_t file_replace_ext(char* dest, size_t capacity, const char* name, const char* ending);
int32_t file_current_dir(char* buffer, int32_t capacity);
// Line readers: a carriage return is skipped, a line feed ends the line (1 even when empty), byte 15
// ends it (1 only after characters), a full buffer (capacity - 1 characters) ends it, the end of the
// data ends it (1 only after characters). With trim the line is trimmed and lower-cased.
int file_read_line(int handle, char* dest, int32_t capacity, uint8_t trim);
int file_read_line_mem(const char* block, int32_t* length, int32_t* pos, char* dest, int32_t capacity,
                       uint8_t trim);

} // namespace tv
