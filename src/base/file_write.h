// Whole-file writes that never leave a half-written file: the bytes go to a new temporary file of a
// short name beside the target, which is flushed to the disk and then renamed over it. A write that
// fails (a full disk, a file-size limit, a folder that cannot take the name) removes the temporary
// file, so the old file stays as it was, or there is none.
#pragma once

#include <cstddef>
#include <string>

namespace tv {

// Writes the bytes as the whole file at path with the given permission bits; false on a failure
// (errno tells why).
bool file_write_atomic(const std::string& path, const void* data, size_t n, int mode);
inline bool file_write_atomic(const std::string& path, const std::string& bytes, int mode) {
    return file_write_atomic(path, bytes.data(), bytes.size(), mode);
}
// The file at path (empty when there is none) with the bytes after it, written as above; false, with a
// log line, when the path names something other than a regular file.
bool file_append_atomic(const std::string& path, const std::string& bytes, int mode);

} // namespace tv
