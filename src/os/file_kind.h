// The kind of file a path names, judged on the descriptor opened for it before a library reads it (the
// sound decoders, the clip library) or the show writes it in place (the raw sound file, the instance
// lock): the open of a FIFO waits for a writer, a device's reads may never end, and a link or a FIFO
// put at a name takes the bytes written there elsewhere, so only a regular file is handed on. The file
// layer's own checks take their reasons and their log line from here too.
#pragma once

#include <cstdint>

namespace tv {

// Why a file of this mode is not read ("a folder", "a link", "not a regular file"), or null for a
// regular file.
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

// What os_open_kept asks of a file beyond being a regular file.
enum : uint32_t {
    OS_OPEN_NO_LINK = 1, // a link at the path's last name is refused, not followed
    OS_OPEN_OURS = 2,    // a file that another user owns, or that others may write, is refused
};
// Opens the path with the flags given (an access mode, O_CREAT...) through os_open_nowait, as
// os_open_regular does, with the rules given: the descriptor (in blocking mode) of a regular file that
// keeps them, or -1. A path that names anything else is logged as refused and sets *refused; a path
// that does not open at all sets no *refused, and errno tells why.
int os_open_kept(const char* path, int flags, uint32_t rules, bool* refused);

} // namespace tv
