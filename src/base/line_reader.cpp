#include "base/line_reader.h"

#include <cstdlib>

#include "base/log.h"

namespace tv {

void file_reader_init(LineReader* reader, char** block, int32_t length) {
    reader->data = *block;
    reader->pos = 0;
    reader->size = length < 0 ? 0 : length;
}

int file_reader_getc_line(LineReader* reader, char* dest, int32_t capacity) {
    if (capacity <= 0) return 0;
    int32_t stored = 0;
    while (reader->data && reader->pos < reader->size) {
        if (stored >= capacity - 1) {
            dest[stored] = 0;
            return 1;
        }
        char c = reader->data[reader->pos++];
        if (c == '\r') continue;
        if (c == '\n') {
            dest[stored] = 0;
            return 1;
        }
        dest[stored++] = c;
    }
    dest[stored] = 0;
    return stored > 0 ? 1 : 0;
}

void text_reader_init(TextReader* reader, const char* data, int32_t size, const char* what) {
    reader->data = data;
    reader->size = data && size > 0 ? size : 0;
    reader->pos = 0;
    reader->what = what ? what : "text";
    reader->line = 0;
    reader->told_control = false;
}

int text_reader_line(TextReader* reader, char* dest, int32_t capacity) {
    if (capacity <= 0) return 0;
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
    if (cut)
        log("WARNING (%s) >> line %d is longer than %d characters: cut, its rest skipped", reader->what,
            reader->line, capacity - 1);
    return 1;
}

void file_reader_close(LineReader* reader) {
    std::free(const_cast<char*>(reader->data));
    reader->data = nullptr;
    reader->pos = reader->size = 0;
}

} // namespace tv
