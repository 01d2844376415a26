/*
 * Answers as if no pack existed: opening logs a line and gives -1, lookups report the entry
 * absent, and buffers and output pointers stay untouched.
 */
#include "core/pack.h"

#include "core/log.h"

namespace tv {

PackTables PACK_TABLES;
char PACK_PATH[PACK_PATH_LEN] = "";
int32_t PACK_FILE_SIZE = 0;

int32_t pack_open(const char*) {
    log("> pack < not built yet");
    return -1;
}
uint32_t pack_entry_offset(const char*) { return 0; }
int32_t pack_entry_size(const char*) { return -1; }
int32_t pack_unscramble(uint8_t*, int32_t) { return 161; }
int32_t pack_read_entry(const char*, uint32_t, int32_t, uint8_t**) { return -1; }

} // namespace tv
