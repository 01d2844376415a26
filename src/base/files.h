// File access: a name is looked up in the data pack first, then under the "dat/" folder.
// New files are always written under "dat/". A path of the host goes through the file_host_ forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/file_names.h"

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

// The show's files, by a name that passed the gate (base/file_names.h): looked up in the pack first,
// then under dat/. A refused name reads, opens, finds and writes nothing, and says nothing more.

// Whole file into a block from mem_alloc (released with std::free); its length, or -1.
// Loose files get one spare zero byte after the length.
int32_t file_read_all(const DatName& name, uint8_t** out);
// Read handle (file descriptor) positioned at the file's first byte, or -1. A pack entry comes as a
// handle of its own stored bytes, so reading ends at the entry's end.
int file_open(const DatName& name);
int file_exists(const DatName& name);
// Read/write handle under dat/ on a regular file, or -1; without overwrite an existing name gets a free
// number. A link, a FIFO, a device or a folder at the name, or at a numbered name tried, is refused
// with a log line; the file is made new, so nothing put at the name meanwhile is opened.
int file_create(const DatName& name, uint8_t overwrite);
// The bytes as a whole file under dat/, written through a temporary name and a rename (a failure
// leaves the old file, or none); without overwrite an existing name gets a free number as with
// file_create. The name written, or empty on a failure.
std::string file_save(const DatName& name, uint8_t overwrite, const std::string& bytes, int mode);
void file_delete(const DatName& name);
// Makes the folders below dat/ that the name lies in and that are not there yet (a bank that lies in
// the pack has none under dat/), so a new file by the name can be written; false when one cannot be
// made.
bool file_make_folders(const DatName& name);
int file_chmod(const DatName& name, int mode);
// Searches under dat/ with a wildcard in the pattern's last component.
int file_match_exists(const DatName& pattern);
int32_t file_count_matches(const DatName& pattern);
// The index-th matching file's name (without folder), or null; valid until the next search.
const char* file_match_name(const DatName& pattern, int32_t index);

// Where a name's bytes lie, for a reader that takes them in place (pictures, fonts): a pack entry
// (offset bytes before the end of the pack file at path, and its stored size), else the loose file
// under dat/ (offset 0). An empty path for a refused name.
struct FileSpot {
    std::string path;
    uint32_t offset;
    int32_t size;
};
FileSpot file_spot(const DatName& name);

// Host paths: a path used as it is, neither looked up in the pack nor put under dat/, for the few
// files that the program itself or its configuration names by path (a script given on the command
// line, the configuration file, a folder of state files, the PC emulator's images in the working
// folder). No name from a list or a script comes here.
int32_t file_host_read_all(const char* path, uint8_t** out);
// The system's open with the flags given (close-on-exec added) of a regular file only, which never
// waits on a FIFO or a device in its place (file_open_checked); -1 for anything else.
int file_host_open(const char* path, int flags);
// The same for reading, as a stream (closed with std::fclose), or null.
FILE* file_host_stream(const char* path);
bool file_host_exists(const char* path);
int file_host_match_exists(const char* pattern);
int32_t file_host_count_matches(const char* pattern);
const char* file_host_match_name(const char* pattern, int32_t index);

// Copies name into dest (capacity bytes) with the ending written over its last extension;
// returns the dot's position, or 0 when the name has no dot after its first character.
int32_t file_replace_ext(char* dest, size_t capacity, const char* name, const char* ending);
int32_t file_current_dir(char* buffer, int32_t capacity);
// The next line from the handle, by the list rule of a block's lines (file_block_line, with byte 15):
// a carriage return is skipped, a line feed ends the line (1 even when empty), byte 15 ends it (1 only
// after characters), a full buffer (capacity - 1 characters) ends it, the end of the data ends it (1
// only after characters). With trim the line is trimmed and lower-cased. A UTF-8 byte-order mark at the
// handle's first byte is no text of the first line. The handle is left just past the line.
int file_read_line(int handle, char* dest, int32_t capacity, uint8_t trim);

} // namespace tv
