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
// True when the text is a clock time whole: twelve characters, digits in its nine places.
bool script_clock_field_reads(std::string_view text);
// True when the text of a '+' offset after its '+' is a number of milliseconds (digits only) or the
// name of a define.
bool script_offset_reads(std::string_view text);
// True when a time field (a trigger's, a jump's) reads whole: a text shaped as a clock time that is
// one (script_clock_field_reads), or any other text that is a whole number of milliseconds.
bool script_time_field_reads(std::string_view text);

} // namespace tv
