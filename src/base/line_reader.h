// A line reader over a block of memory.
#pragma once

#include <cstdint>

namespace tv {

struct LineReader {
    const char* data;
    int32_t pos;
    int32_t size;
};

// Reader over the block *block of length bytes; the reader owns the block from now on.
void file_reader_init(LineReader* reader, char** block, int32_t length);
// Next line into dest (at most capacity - 1 characters, NUL-terminated): carriage returns are skipped,
// a line feed ends the line, a full buffer ends it (the rest comes next); 0 at the end of the block.
int file_reader_getc_line(LineReader* reader, char* dest, int32_t capacity);
// Frees the block.
void file_reader_close(LineReader* reader);

} // namespace tv
