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

// The reader of a script or list file held in memory (the block stays the caller's). A carriage
// return is skipped and a line feed ends a line; other control bytes (all below 32 but the tab, and
// 127) are skipped, told once per file; a line longer than the room is cut, and the rest of it up to its
// line feed skipped, told once per line. So no byte of the text ends the reading early, and no part of a
// long line is read as a line of its own.
struct TextReader {
    const char* data;
    int32_t size;
    int32_t pos;
    const char* what; // the file's name in the log lines
    int32_t line;     // number of the last line read, from 1
    bool told_control;
};

void text_reader_init(TextReader* reader, const char* data, int32_t size, const char* what);
// Next line into dest (at most capacity - 1 characters, NUL-terminated): 1 when a line was read (an
// empty line too), 0 at the end of the block.
int text_reader_line(TextReader* reader, char* dest, int32_t capacity);

} // namespace tv
