#include "control/script_load.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/fields.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/log.h"
#include "base/show_time.h"
#include "control/event.h"
#include "control/script_defines.h"
#include "control/script_notices.h"
#include "control/script_time.h"

namespace tv {

namespace {

bool has_absolute_time(const char* line) {
    return script_is_clock_time(line) && line[12] == ',';
}

// A line that begins like a clock time but does not read as one, and a '+' offset that is neither a
// number nor a define, are read as before (the digits unchecked, the offset as the number it begins
// with); the log names them and the time they were read as.
void check_clock_time(const char* where, const char* line) {
    if (!script_is_clock_time(line) || script_clock_time_reads(line)) return;
    if (line[12] == ',')
        script_line_unusable(where, line,
                             "unreadable time, read as " + script_format_time(script_parse_clock_time(line)));
    else
        script_line_unusable(where, line, "unreadable time: the line does nothing");
}

// offset: the text after the '+'; read: the text the offset is read from.
void check_offset(const char* where, const char* line, std::string_view offset, std::string_view read) {
    if (script_offset_reads(offset)) return;
    const int32_t ms = script_define_value(std::string(read).c_str());
    script_line_unusable(where, line,
                         "unreadable time offset " + script_notice_word(offset) +
                             " (not a number or a define), read as " + std::to_string(ms));
}

// One line of a script file, trimmed and lower-cased: its time sets or moves the running time,
// and the event is appended pending at the newest end.
void load_line(int32_t* time_ms, const char* line, const char* where) {
    if (std::strcmp(line, "EOF") == 0 || !line[0] || line[0] == '#' || line[0] == ';') return;
    std::string_view rest(line);
    check_clock_time(where, line);
    if (has_absolute_time(line)) {
        *time_ms = script_parse_clock_time(line);
        rest.remove_prefix(13);
    } else if (line[0] == '+') {
        size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            script_line_unusable(where, line, "no event after the time");
            return;
        }
        check_offset(where, line, rest.substr(1, comma - 1), rest.substr(0, comma));
        *time_ms = show_time_add(*time_ms, script_define_value(std::string(rest.substr(0, comma)).c_str()));
        rest.remove_prefix(comma + 1);
    }
    size_t comma = rest.find(',');
    std::string key(rest.substr(0, comma));
    bool has_value = comma != std::string_view::npos;
    std::string value = has_value ? std::string(rest.substr(comma + 1)) : std::string();
    bool define = key == "$define";
    if (define) {
        script_define_line(value.c_str());
        if (const std::string what = script_define_notice(value); !what.empty())
            script_line_unusable(where, line, what);
    }
    event_append(*time_ms, key.c_str(), has_value ? value.c_str() : nullptr, define ? 1 : 0);
}

} // namespace

void script_load_text(const char* text, int32_t size, const char* name) {
    int32_t time_ms = 0;
    TextReader reader;
    text_reader_init(&reader, text, size, name);
    char line[SCRIPT_LINE_MAX + 1];
    while (text_reader_line(&reader, line, sizeof line)) {
        field_trim_lower(line);
        load_line(&time_ms, line, name ? name : "");
    }
}

namespace {
// The script read whole (size -1 when it could not be) into the cleared list.
int script_load_block(uint8_t* block, int32_t size, const char* name) {
    if (size < 0) return 0;
    script_load_text(reinterpret_cast<const char*>(block), size, name);
    std::free(block);
    return 1;
}
} // namespace

int script_load(const DatName& name) {
    event_list_clear();
    uint8_t* block = nullptr;
    const int32_t size = file_read_all(name, &block);
    return script_load_block(block, size, name.c_str());
}

int script_load_path(const char* path) {
    event_list_clear();
    uint8_t* block = nullptr;
    const int32_t size = file_host_read_all(path, &block);
    return script_load_block(block, size, path);
}

int script_parse_line(int32_t* time_ms, const char* line, PostOrigin origin, const char* where) {
    if (std::strcmp(line, "EOF") == 0) return 0;
    std::string_view text(line);
    if (!where) where = "";
    int key_field = 0;
    check_clock_time(where, line);
    if (has_absolute_time(line)) {
        *time_ms = script_parse_clock_time(line);
        key_field = 1;
    } else if (line[0] == '+') {
        if (text.find(',') == std::string_view::npos) {
            script_line_unusable(where, line, "no event after the time");
            return 1;
        }
        const std::string offset = field_first(text.substr(1));
        check_offset(where, line, offset, offset);
        *time_ms = show_time_add(*time_ms, script_define_value(offset.c_str()));
        key_field = 1;
    }
    std::string key = field_nth(text, key_field, ',', 1);
    // The value is the raw text after the comma that ends the key, or none.
    size_t start = 0;
    for (int i = 0; i <= key_field && start != std::string_view::npos; ++i) {
        size_t comma = text.find(',', start);
        start = comma == std::string_view::npos ? comma : comma + 1;
    }
    std::string value = start == std::string_view::npos ? std::string() : std::string(text.substr(start));
    event_post(*time_ms, key.c_str(), start == std::string_view::npos ? nullptr : value.c_str(), 0, origin);
    return 1;
}

int script_run_line(int32_t* time_ms, char* line, uint8_t split, PostOrigin origin, const char* where) {
    field_trim_lower(line);
    if (!line[0] || line[0] == '#' || line[0] == ';') return 1;
    if (!split) return script_parse_line(time_ms, line, origin, where);
    for (int n = 0;; ++n) {
        std::string piece = field_nth(line, n, ';', 1);
        if (piece.empty()) return 1;
        if (!script_parse_line(time_ms, piece.c_str(), origin, where)) return 0;
    }
}

} // namespace tv
