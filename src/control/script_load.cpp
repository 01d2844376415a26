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

constexpr size_t NO_EVENT = std::string_view::npos;

// The time at the head of a line (trimmed and lower-cased): a clock time sets the running time and a
// '+' offset (a number of milliseconds or a define) moves it, the event being the text after the
// time's comma; a line without a time is all event. A time that does not read whole is told and
// leaves the running time as it is, as a line without a time does. NO_EVENT (told) when no event
// follows the time: the line is skipped.
size_t line_time(const char* where, const char* line, int32_t* time_ms) {
    const std::string_view text(line);
    const bool clock = script_is_clock_time(line);
    if (!clock && line[0] != '+') return 0;
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        script_line_unusable(where, line, "no event after the time");
        return NO_EVENT;
    }
    if (clock) {
        const std::string time = field_first(text);
        if (script_clock_field_reads(time))
            *time_ms = script_parse_clock_time(time.c_str());
        else
            script_line_unusable(where, line,
                                 "unreadable time " + script_notice_word(time) +
                                     ", read as the running time " + script_format_time(*time_ms));
    } else {
        const std::string offset = field_first(text.substr(1));
        if (script_offset_reads(offset))
            *time_ms = show_time_add(*time_ms, script_define_value(offset.c_str()));
        else
            script_line_unusable(where, line,
                                 "unreadable time offset " + script_notice_word(offset) +
                                     " (not a number or a define), read as 0");
    }
    return comma + 1;
}

// One line of a script file, trimmed and lower-cased: its time sets or moves the running time,
// and the event is appended pending at the newest end.
void load_line(int32_t* time_ms, const char* line, const char* where) {
    if (std::strcmp(line, "EOF") == 0 || !line[0] || line[0] == '#' || line[0] == ';') return;
    const size_t start = line_time(where, line, time_ms);
    if (start == NO_EVENT) return;
    const std::string_view rest = std::string_view(line).substr(start);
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

bool script_text_utf16(const char* text, int32_t size, const char* name) {
    if (!text || size < 2) return false;
    const auto* b = reinterpret_cast<const uint8_t*>(text);
    bool utf16 = (b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF);
    if (!utf16) {
        // Without a mark: ASCII characters as UTF-16 have their zero byte on one side of each pair.
        const int32_t pairs = size / 2 < 64 ? size / 2 : 64;
        int32_t zero_first = 0, zero_second = 0;
        for (int32_t i = 0; i < pairs; ++i) {
            zero_first += b[2 * i] == 0 && b[2 * i + 1] != 0;
            zero_second += b[2 * i] != 0 && b[2 * i + 1] == 0;
        }
        utf16 = 2 * (zero_first > zero_second ? zero_first : zero_second) > pairs;
    }
    if (utf16)
        log("WARNING (%s) >> the script is UTF-16 text, which is read byte by byte: save it as UTF-8",
            name ? name : "script");
    return utf16;
}

void script_load_text(const char* text, int32_t size, const char* name) {
    script_text_utf16(text, size, name);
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
    const size_t start = line_time(where ? where : "", line, time_ms);
    if (start == NO_EVENT) return 1;
    const std::string_view rest = std::string_view(line).substr(start);
    const std::string key = field_first(rest);
    // The value is the raw text after the comma that ends the key, or none.
    const size_t comma = rest.find(',');
    const std::string value =
        comma == std::string_view::npos ? std::string() : std::string(rest.substr(comma + 1));
    event_post(*time_ms, key.c_str(), comma == std::string_view::npos ? nullptr : value.c_str(), 0, origin);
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
