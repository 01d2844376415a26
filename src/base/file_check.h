// What the show reads must be a regular file of a sane size: a FIFO, a device, a folder or a huge
// sparse file in the show's folder is refused with a log line instead of blocking the engine or
// swallowing its memory. The limit depends on the kind of file, taken from the name's extension.
#pragma once

#include <cstdint>

namespace tv {

// The largest file of the name's kind the show reads: 64 MiB for texts, lists, models and fonts,
// 2 GiB for music and clips, 256 MiB for pictures and everything else.
int64_t file_size_limit(const char* name);
// Opens the path read-only without ever waiting on it and checks it: a regular file within its
// kind's limit. Returns the descriptor (in blocking mode again) with its length in *size, or -1.
// A file that exists but is refused is logged with its path and the reason; a missing file is not.
int file_open_regular(const char* path, int64_t* size);
// As file_open_regular with an explicit limit; *why (when given) tells why -1 was returned, and so
// does errno (ENOENT for a missing file, EISDIR for a folder, EFBIG past the limit, else EINVAL).
int file_open_limited(const char* path, int64_t limit, int64_t* size, const char** why = nullptr);
// The same check for a file of any length opened with the flags given (an access mode, O_CREAT...),
// for a file read or written in place.
int file_open_checked(const char* path, int flags);
// The same check for a path that a library opens itself (fonts, music, clips); true when it may be
// opened.
bool file_path_regular(const char* path);

} // namespace tv
