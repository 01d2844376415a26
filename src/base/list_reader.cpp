/*
 * Reads list files, one record a line, and writes each column straight into the destination its
 * ListField names. config_file_next takes a line from the text reader and hands it to
 * config_file_parse, which splits it at blanks and converts each field by its column's type. A
 * list ends at its first comment line, at line_limit or at the end of the block, which stays with
 * the line reader until config_file_close.
 */
#include "base/list_reader.h"

#include <cstring>
#include <string>

#include "base/fields.h"

namespace tv {

int config_file_next(ListReader* reader, const ListField* columns) {
    char line[LIST_LINE_MAX + 1];
    // The lines are read from the block the line reader holds, from where it stands.
    if (reader->text.data != reader->reader.data) {
        text_reader_init(&reader->text, reader->reader.data, reader->reader.size, reader->owner);
        // (At the start the text reader stands past a byte-order mark.)
        if (reader->reader.pos > 0) reader->text.pos = reader->reader.pos;
        // Log lines go on naming the owner; only the origin of names read from a line becomes the
        // list's file. reader->name must stay unchanged while lines are read.
        if (reader->name.ok()) reader->text.file = reader->name.c_str();
    }
    if (!text_reader_line(&reader->text, line, sizeof line)) return 0;
    if (reader->line_count >= reader->line_limit) return 0;
    // A comment line ends the list.
    if (line[0] == ';' || line[0] == '#') return 0;
    // The result is not looked at: an empty line or one that stops early counts as a record too,
    // and its unfilled columns keep what their destinations held.
    config_file_parse(line, columns);
    ++reader->line_count;
    return 1;
}

int config_file_parse(const char* line, const ListField* columns) {
    int count = 0;
    while (columns[count].type != LIST_END) ++count;
    int status = 0;
    for (int k = 0; status == 0; ++k) {
        bool quoted = k > 0 && (k >= count || columns[k].type == LIST_QUOTED);
        std::string field = quoted ? field_quoted(line, k, ' ', '"') : field_nth(line, k, ' ', 1);
        if (field.empty()) break;
        if (k >= count) continue; // read but not stored
        const ListField& col = columns[k];
        switch (col.type) {
        case LIST_NUMBER: {
            int32_t v = util_atoi(field);
            // util_atoi gives 0 for a text without a number as well, so the first character tells
            // a written zero: "0" is stored, "x" ends the line.
            if (v == 0 && field[0] != '0') {
                status = 1;
                break;
            }
            // Equal bounds mean no range. The byte limit still applies after it: with 1..300,
            // "280" passes here and is stored as 255.
            if (col.min != col.max) v = util_clamp(v, col.min, col.max);
            *static_cast<uint8_t*>(col.dest) = static_cast<uint8_t>(util_clamp(v, 0, 255));
            break;
        }
        case LIST_LETTER: {
            char c = field[0];
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (field.size() != 1 || !letter) {
                status = 2;
                break;
            }
            *static_cast<char*>(col.dest) = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
            break;
        }
        case LIST_QUOTED:
        case LIST_TEXT:
            // The copy takes the closing NUL along, so a max_len of 16 holds at most 15
            // characters.
            if (field.size() >= col.max_len) {
                status = 3;
                break;
            }
            std::memcpy(col.dest, field.c_str(), field.size() + 1);
            break;
        default: break; // other types are skipped
        }
    }
    return 1;
}

void config_file_close(ListReader* reader) {
    file_reader_close(&reader->reader);
    reader->data = nullptr;
    reader->size = 0;
}

} // namespace tv
