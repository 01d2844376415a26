// The kind of file a path names, asked before a library opens the path itself (the sound decoders):
// the open of a FIFO waits for a writer and a device's reads may never end, so only a regular file
// is handed on. The file layer's own checks take their reasons and their log line from here too.
#pragma once

#include <cstdint>

namespace tv {

// Why a file of this mode is not read ("a folder", "not a regular file"), or null for a regular file.
const char* os_file_kind_refusal(uint32_t mode);
// The log line of a refused file: "FILEREAD REFUSED: <path> is <why>".
void os_file_refusal_log(const char* path, const char* why);
// True when the path (through its links) names a regular file, or nothing, which the opener reports
// itself; anything else is logged as refused.
bool os_path_regular(const char* path);

} // namespace tv
