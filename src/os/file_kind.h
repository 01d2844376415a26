// The kind of file a path names, judged on the descriptor opened for it before a library reads it (the
// sound decoders, the clip library): the open of a FIFO waits for a writer and a device's reads may
// never end, so only a regular file is handed on. The file layer's own checks take their reasons and
// their log line from here too.
#pragma once

#include <cstdint>

namespace tv {

// Why a file of this mode is not read ("a folder", "not a regular file"), or null for a regular file.
const char* os_file_kind_refusal(uint32_t mode);
// The log line of a refused file: "FILEREAD REFUSED: <path> is <why>".
void os_file_refusal_log(const char* path, const char* why);
// Opens the path with the flags given (an access mode, O_CREAT...) without ever waiting on it, for
// the caller to judge what it opened by *mode and *size, taken from the descriptor itself: a check of
// the name before the open could be outrun by a FIFO put in its place. The descriptor, or -1 (errno
// set) when the path does not open.
int os_open_nowait(const char* path, int flags, uint32_t* mode, int64_t* size);
// Puts a descriptor of os_open_nowait back in blocking mode; false when it cannot.
bool os_fd_blocking(int fd);
// Opens the path read-only through os_open_nowait: the descriptor (in blocking mode) of a regular
// file, or -1. A path that names anything else is logged as refused and sets *refused. A library is
// handed this descriptor rather than the name, which may name a FIFO by the time the library would
// open it.
int os_open_regular(const char* path, bool* refused);

} // namespace tv
