// Whole reads and writes on file descriptors, and a descriptor's length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tv {

// Reads exactly n bytes; false on an error or when the data ends first.
bool fd_read_full(int fd, void* buffer, size_t n);
// Reads exactly n bytes from position pos without moving the descriptor.
bool fd_pread_full(int fd, void* buffer, size_t n, int64_t pos);
// Writes all n bytes; false on an error.
bool fd_write_full(int fd, const void* buffer, size_t n);
// The length of the open file, or -1.
int64_t fd_size(int fd);

} // namespace tv
