// Typed list files: blank-separated columns of numbers, letters and texts, one record a line.
#pragma once

#include <cstdint>

#include "base/line_reader.h"

namespace tv {

enum ListFieldType : uint8_t {
    LIST_END = 0,    // ends the column list
    LIST_NUMBER = 1, // a byte 0..255, clamped to min..max when they differ
    LIST_LETTER = 3, // one letter, stored upper-case
    LIST_QUOTED = 5, // text that may be enclosed in double quotes
    LIST_TEXT = 6,   // plain text
};

struct ListField {
    uint8_t type;
    const char* label;
    void* dest; // uint8_t* for numbers, char* for letters, char[max_len] for texts
    int32_t min;
    int32_t max;
    uint32_t max_len; // texts must be shorter than this
};

struct ListReader {
    const char* owner;        // named in messages, e.g. "POSTEFFECTS-FONT"
    const char* folder;       // e.g. "tarvelin\\posteffects\\font\\"
    const char* default_name; // e.g. "list.txt"
    const char* config_key;   // null, or a key that may name another file
    int32_t line_limit;
    int32_t line_count;
    char* data;
    int32_t size;
    LineReader reader; // owns the block
    TextReader text;   // reads its lines, named by the owner; their names come from the list read
    DatName name;      // the list read
};

constexpr int LIST_LINE_MAX = 1023;

int config_file_open(ListReader* reader);
int config_file_next(ListReader* reader, const ListField* columns);
int config_file_parse(const char* line, const ListField* columns);
void config_file_close(ListReader* reader);

} // namespace tv
