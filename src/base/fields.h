// Splitting parameter and list lines into fields, and reading numbers and switches from text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// Removes leading and trailing blanks (the blank character only) and lower-cases A to Z.
void field_trim_lower(char* text);
void field_trim_lower(std::string& text);

// Comma-separated fields of a parameter line, trimmed; empty when the line has fewer fields.
std::string field_first(std::string_view text);
std::string field_second(std::string_view text);
std::string field_third(std::string_view text);
std::string field_fourth(std::string_view text);
std::string field_fifth(std::string_view text);

// Field n (from 0) of the text split at the separator; every separator ends a field.
std::string field_nth(std::string_view text, int n, char separator, uint8_t trim);
// As field_nth, but a field that begins with the quote character runs to the next quote and may hold
// separators; the quotes are not copied; the result is always trimmed.
std::string field_quoted(std::string_view text, int n, char separator, char quote);

// A blank, as the number readers skip it: a space, or a tab to a carriage return.
inline bool util_is_blank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// The text without its leading and trailing blanks.
std::string_view util_trim_blanks(std::string_view text);

inline char util_tolower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline int32_t util_clamp(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
}

// The leading decimal number of the text (blanks, an optional sign, digits), saturated to the
// 32-bit range; 0 when there is none.
int32_t util_atoi(std::string_view text);
int32_t util_atoi_clamped(std::string_view text, int32_t low, int32_t high);
// True when the text begins, after blanks, with a number: an optional sign and a digit, as util_atoi
// reads one, or an optional sign, a point and a digit, as a fraction does. Other text reads as 0.
bool util_is_number(std::string_view text);
// True when the whole text is such a number: blanks, an optional sign, digits, blanks. A text that
// only begins with one ("128x", "12.5", "1e3", "0x1f") is not, though util_atoi reads its first part.
bool util_is_whole_number(std::string_view text);
int util_parse_flag(std::string_view text);   // "off" 0, "on" 1, a non-zero number 1, else 0
int util_parse_switch(std::string_view text); // "off"/"0" 0, "on"/"1" 1, else -1
int util_parse_level(std::string_view text);  // "off" 0, else the number kept within 1..4

} // namespace tv
