// Clock times of script lines: hh:mm:ss.mmm.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

std::string script_format_time(int32_t ms);
// Longer than 11 characters, with ':' at 2 and 5 and '.' at 8.
bool script_is_clock_time(const char* text);
// Each of the nine digits by its weight; the digits are not checked, the sum is kept within the
// show-time range.
int32_t script_parse_clock_time(const char* text);
// True when the text reads as a time: a clock time whose nine places all hold digits, followed by
// the comma that ends it. A line that begins like a clock time but is not one is false.
bool script_clock_time_reads(const char* text);
// True when the text of a '+' offset after its '+' is a number of milliseconds (digits only) or the
// name of a define; anything else is read as the number it begins with, or 0.
bool script_offset_reads(std::string_view text);
// True when a time field (a trigger's, a jump's) reads as written: a text shaped as a clock time that
// is one (twelve characters, digits in its nine places), or any other text that is a number of
// milliseconds (util_is_number). Anything else is read as a clock time's unchecked digits, or as 0.
bool script_time_field_reads(const std::string& text);

} // namespace tv
