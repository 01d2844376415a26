#include "base/line_reader.h"

#include <cstdlib>
#include <cstring>

#include "base/files.h"
#include "base/log.h"

namespace tv {

void file_reader_init(LineReader* reader, char** block, int32_t length) {
    reader->data = *block;
    reader->pos = 0;
    reader->size = length < 0 ? 0 : length;
}

void file_reader_close(LineReader* reader) {
    std::free(const_cast<char*>(reader->data));
    reader->data = nullptr;
    reader->pos = reader->size = 0;
}

void text_reader_init(TextReader* reader, const char* data, int32_t size, const char* what, uint8_t rules,
                      uint8_t trim) {
    reader->data = data;
    reader->size = data && size > 0 ? size : 0;
    reader->pos = 0;
    // A byte-order mark is no text of the first line.
    if (reader->size >= 3 && std::memcmp(reader->data, "\xEF\xBB\xBF", 3) == 0) reader->pos = 3;
    reader->what = what ? what : "text";
    reader->line = 0;
    reader->told_control = false;
    reader->in_line = false;
    reader->rules = rules;
    reader->trim = trim;
    reader->file = reader->what;
    reader->comments = rules == TEXT_LIST ? "#;" : "";
    reader->block = nullptr;
}

bool text_reader_open(TextReader* reader, const DatName& name, uint8_t rules, uint8_t trim) {
    uint8_t* block = nullptr;
    const int32_t size = file_read_all(name, &block);
    text_reader_init(reader, reinterpret_cast<const char*>(block), size, name.c_str(), rules, trim);
    reader->block = block;
    return size >= 0;
}

void text_reader_close(TextReader* reader) {
    std::free(reader->block);
    reader->block = nullptr;
    reader->data = nullptr;
    reader->size = reader->pos = 0;
}

namespace {

// True when the line is a comment of the reader's: its first character other than a space is one of
// the reader's comment characters.
bool comment_line(const TextReader* reader, const char* line) {
    while (*line == ' ') ++line;
    return *line && std::strchr(reader->comments, *line);
}

// A line of a checked text (TEXT_CHECKED).
int checked_line(TextReader* reader, char* dest, int32_t capacity) {
    if (reader->pos >= reader->size) {
        dest[0] = 0;
        return 0;
    }
    ++reader->line;
    int32_t stored = 0;
    bool cut = false;
    while (reader->pos < reader->size) {
        const auto c = static_cast<uint8_t>(reader->data[reader->pos++]);
        if (c == '\n') break;
        if (c == '\r') continue;
        if ((c < 32 && c != '\t') || c == 127) {
            if (!reader->told_control) {
                reader->told_control = true;
                log("WARNING (%s) >> control bytes skipped, the first in line %d", reader->what,
                    reader->line);
            }
            continue;
        }
        if (stored < capacity - 1)
            dest[stored++] = static_cast<char>(c);
        else
            cut = true;
    }
    dest[stored] = 0;
    // A comment is one line however long: what of it was cut is no text the reader reads.
    if (cut && !comment_line(reader, dest))
        log("WARNING (%s) >> line %d is longer than %d characters: cut, its rest skipped", reader->what,
            reader->line, capacity - 1);
    return 1;
}

} // namespace

int text_reader_line(TextReader* reader, char* dest, int32_t capacity) {
    if (capacity <= 0) return 0;
    if (reader->rules == TEXT_CHECKED) return checked_line(reader, dest, capacity);
    const int32_t start = reader->pos;
    const int got = file_block_line(reader->data, reader->size, &reader->pos, dest, capacity,
                                    reader->rules == TEXT_LIST, reader->trim);
    if (!got) return 0;
    // A piece that goes on from the one before is the same line of the file.
    const bool line_start = !reader->in_line;
    if (line_start) ++reader->line;
    reader->in_line =
        reader->pos > start && reader->pos < reader->size && reader->data[reader->pos - 1] != '\n';
    // A comment is one line however long it is: the rest of one that filled the room is skipped, so
    // that no piece of it is read as an entry. (A piece that a byte 15 ended is a line of its own.)
    const bool room_full = reader->in_line && reader->data[reader->pos - 1] != 15;
    if (reader->rules == TEXT_LIST && line_start && room_full && dest[0] &&
        std::strchr(reader->comments, dest[0])) {
        while (reader->pos < reader->size && reader->data[reader->pos++] != '\n') {
        }
        reader->in_line = false;
    }
    return got;
}

FileOrigin text_reader_origin(const TextReader* reader) {
    return FileOrigin{reader->file, reader->line};
}

} // namespace tv
