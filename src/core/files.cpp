/*
 * Answers each file request at once without touching the disk: opening, creating and reading whole
 * files give -1, a picture load gives 1, and searches find nothing. Only the whole-file read and
 * the picture load log the name they were asked for.
 */
#include "core/files.h"

#include "core/log.h"

namespace tv {

const char* const DAT_DIR = "dat/";

int32_t file_read_all(const char* name, uint8_t**, uint8_t) {
    log("FILEREAD ERROR: %s (file access not built yet)", name);
    return -1;
}
int file_load_picture(const char* name, Picture*) {
    log("FILEREAD ERROR: %s (file access not built yet)", name);
    return 1;
}
int file_open(const char*) { return -1; }
int file_exists(const char*) { return 0; }
int file_create(const char*, uint8_t) { return -1; }
void file_delete(const char*) {}
int file_chmod(const char*, int) { return -1; }
int file_match_exists(const char*, uint8_t) { return 0; }
int32_t file_count_matches(const char*, uint8_t) { return 0; }
const char* file_match_name(const char*, int32_t, uint8_t) { return nullptr; }
// The terminator is written only when there is room for it, so a zero capacity leaves dest alone.
int32_t file_replace_ext(char* dest, size_t capacity, const char*, const char*) {
    if (capacity) dest[0] = 0;
    return 0;
}
int32_t file_current_dir(char* buffer, int32_t capacity) {
    if (capacity > 0) buffer[0] = 0;
    return 0;
}
int file_read_line(int, char* dest, int32_t capacity, uint8_t) {
    if (capacity > 0) dest[0] = 0;
    return 0;
}
// Neither position argument is advanced, so a reading loop has to end on the returned 0.
int file_read_line_mem(const char*, int32_t*, int32_t*, char* dest, int32_t capacity, uint8_t) {
    if (capacity > 0) dest[0] = 0;
    return 0;
}

} // namespace tv
