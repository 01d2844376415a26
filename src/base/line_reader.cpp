#include "base/line_reader.h"

#include <cstdlib>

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

void file_reader_close(LineReader* reader) {
    std::free(const_cast<char*>(reader->data));
    reader->data = nullptr;
    reader->pos = reader->size = 0;
}

} // namespace tv
