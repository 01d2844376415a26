// The line readers over a block of memory: the list reader record of the file layer, and the text
// reader that the show's scripts, lists and tables are read with, which keeps the file's name and the
// line's number, so that a name read from a line goes to the file layer's gate with where it came from.
#pragma once

#include <cstdint>

#include "base/file_names.h"

namespace tv {

struct LineReader {
    const char* data;
    int32_t pos;
    int32_t size;
};

// Holds the block *block of length bytes; the reader owns the block from now on. Its lines are read
// with a TextReader over it.
void file_reader_init(LineReader* reader, char** block, int32_t length);
// Frees the block.
void file_reader_close(LineReader* reader);

// The one line rule of the block readers, from data[*pos] up to size: a carriage return is skipped, a
// line feed ends the line (1 even when empty), with byte15 the byte 15 ends it (1 only after
// characters), a full buffer (capacity - 1 characters) ends it and the rest comes with the next call,
// the end of the data ends it (1 only after characters). With trim the line is then trimmed and
// lower-cased. 0, with an empty line, when there is no room for a character.
int file_block_line(const char* data, int32_t size, int32_t* pos, char* dest, int32_t capacity, bool byte15,
                    uint8_t trim);

// How a text reader cuts its lines. Under every rule a UTF-8 byte-order mark at the very start of the
// text (as editors write one) is no part of the first line; anywhere else its bytes are text.
enum TextRules : uint8_t {
    // Scripts and checked texts: a carriage return is skipped and a line feed ends a line; other control
    // bytes (all below 32 but the tab, and 127) are skipped, told once per file; a line longer than the
    // room is cut, and the rest of it up to its line feed skipped, told once per line, unless it is a
    // comment (its first character other than a space is one of the reader's comment characters, none
    // unless set). So no byte of the text ends the reading early, and no part of a long line is read as
    // a line of its own.
    TEXT_CHECKED = 0,
    // List files: byte 15 ends a line, and a long line goes on as the next (file_block_line); the
    // pieces of a long line keep its number, so the numbers count the file's lines. A comment longer
    // than the room (a line whose first character, after trimming when the lines are trimmed, is one of
    // the reader's comment characters) stays one line: its first piece is read, the rest of it up to
    // its line feed skipped.
    TEXT_LIST = 1,
    // Tables: as a list, with byte 15 an ordinary character and no comments.
    TEXT_PLAIN = 2,
};

struct TextReader {
    const char* data;
    int32_t size;
    int32_t pos;
    const char* what; // the file's name in the log lines
    int32_t line;     // number of the last line read, from 1
    bool told_control;
    bool in_line;         // TEXT_LIST and TEXT_PLAIN: the last piece ended before its line feed
    uint8_t rules;        // TextRules
    uint8_t trim;         // TEXT_LIST and TEXT_PLAIN: lines trimmed and lower-cased
    const char* file;     // where the names its lines give came from (what, unless set apart)
    const char* comments; // the characters that begin a comment line: "#;" for TEXT_LIST, none for
                          // TEXT_CHECKED, unless set
    uint8_t* block;       // the bytes text_reader_open read, freed by text_reader_close
};

// A reader of the text (the block stays the caller's).
void text_reader_init(TextReader* reader, const char* data, int32_t size, const char* what,
                      uint8_t rules = TEXT_CHECKED, uint8_t trim = 0);
// Reads the file whole through the file layer and sets the reader up over it, named by the file's name
// (the DatName must outlive the reader); false, with the file layer's log line, when it cannot be read.
bool text_reader_open(TextReader* reader, const DatName& name, uint8_t rules, uint8_t trim);
// Frees what text_reader_open read.
void text_reader_close(TextReader* reader);
// Next line into dest (at most capacity - 1 characters, NUL-terminated): 1 when a line was read (an
// empty line too), 0 at the end of the block (for a list, also at a byte 15 that begins a line).
int text_reader_line(TextReader* reader, char* dest, int32_t capacity);
// Where the last line read came from: the file and the line's number.
FileOrigin text_reader_origin(const TextReader* reader);

} // namespace tv
