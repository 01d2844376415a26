// Clock times of script lines: hh:mm:ss.mmm.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

std::string script_format_time(int32_t ms);
// Longer than 11 characters, with ':' at 2 and 5 and '.' at 8.
bool script_is_clock_time(const char* text);
// Each of the nine digits by its weight; the digits are not checked, the sum is kept within the
// show-time range.
int32_t script_parse_clock_time(const char* text);

} // namespace tv
