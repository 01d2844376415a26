/*
 * Converts between show times in milliseconds and hh:mm:ss.mmm text, and tests whether time fields
 * can be read. script_parse_clock_time indexes fixed positions without looking at the length, so
 * the text must pass a shape test first. The loose test picks the clock branch; the strict one
 * then decides whether its digits count.
 */
#include "control/script_time.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/show_time.h"
#include "control/script_defines.h"

namespace tv {

std::string script_format_time(int32_t ms) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                  ms % 1000);
    return text;
}

bool script_is_clock_time(const char* text) {
    // The length is tested first, so short text is never indexed past its end. Trailing text
    // passes: "01:02:03.004,key" is accepted here but not by script_clock_field_reads.
    return std::strlen(text) > 11 && text[2] == ':' && text[5] == ':' && text[8] == '.';
}

int32_t script_parse_clock_time(const char* text) {
    static const int positions[9] = {0, 1, 3, 4, 6, 7, 9, 10, 11};
    static const int32_t weights[9] = {36000000, 3600000, 600000, 60000, 10000, 1000, 100, 10, 1};
    // "01:02:03.004" sums to 3723004. The sum is 64-bit because letters in the digit places can
    // exceed int32_t before the clamp.
    int64_t ms = 0;
    for (int i = 0; i < 9; ++i) ms += static_cast<int64_t>(text[positions[i]] - '0') * weights[i];
    // Digits that are no digits can give any sum: it is kept within the show-time range.
    return show_time_clamp(ms);
}

bool script_clock_field_reads(std::string_view text) {
    if (text.size() != 12 || text[2] != ':' || text[5] != ':' || text[8] != '.') return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 2 && i != 5 && i != 8 && (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

bool script_offset_reads(std::string_view text) {
    if (text.empty()) return false;
    if (text.find_first_not_of("0123456789") == std::string_view::npos) return true;
    return script_define_exists(std::string(text).c_str()) != 0;
}

bool script_time_field_reads(std::string_view text) {
    if (script_is_clock_time(std::string(text).c_str())) return script_clock_field_reads(text);
    return util_is_whole_number(text);
}

} // namespace tv
