/*
 * Cuts text into fields and turns text into numbers and switches. The field functions work by
 * position and return an empty string for a missing field, so callers cannot tell it from a field
 * that is present but empty. The number readers share one blank-skipping step, and the clamped,
 * flag and level readers build on util_atoi, where text without a number counts as 0.
 */
#include "base/fields.h"

#include <cstring>
#include <limits>

namespace tv {

void field_trim_lower(char* text) {
    size_t len = std::strlen(text);
    size_t start = 0;
    while (start < len && text[start] == ' ') ++start;
    while (len > start && text[len - 1] == ' ') --len;
    size_t out = 0;
    // Copying within the same buffer works because the write place is never ahead of the read
    // place.
    for (size_t i = start; i < len; ++i) text[out++] = util_tolower(text[i]);
    text[out] = 0;
}

void field_trim_lower(std::string& text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) {
        text.clear();
        return;
    }
    size_t end = text.find_last_not_of(' ');
    text = text.substr(start, end - start + 1);
    for (char& c : text) c = util_tolower(c);
}

// Skips n separators, then takes the text up to the next one. In "a,,b", field 1 is empty, field 2
// is "b", and field 3 is empty because the separators run out.
std::string field_nth(std::string_view text, int n, char separator, uint8_t trim) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        size_t sep = text.find(separator, start);
        if (sep == std::string_view::npos) return {};
        start = sep + 1;
    }
    size_t end = text.find(separator, start);
    std::string field(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (trim) field_trim_lower(field);
    return field;
}

// Walks the fields from the start, since a quoted one may contain separators. In "a,b" x,c with
// the quotes as written, field 0 is a,b and field 1 is c; the x is dropped. The quote must be the
// field's very first character: after a space it is ordinary text.
std::string field_quoted(std::string_view text, int n, char separator, char quote) {
    size_t pos = 0;
    for (int i = 0;; ++i) {
        std::string field;
        if (pos < text.size() && text[pos] == quote) {
            size_t close = text.find(quote, pos + 1);
            // A quote that is never closed takes the rest of the text, and no field follows it.
            if (close == std::string_view::npos) close = text.size();
            field = text.substr(pos + 1, close - pos - 1);
            // What follows the closing quote up to the next separator belongs to no field.
            size_t sep = close < text.size() ? text.find(separator, close + 1) : std::string_view::npos;
            pos = sep == std::string_view::npos ? std::string_view::npos : sep + 1;
        } else {
            size_t sep = pos <= text.size() ? text.find(separator, pos) : std::string_view::npos;
            if (pos <= text.size())
                field = text.substr(pos, sep == std::string_view::npos ? std::string_view::npos : sep - pos);
            pos = sep == std::string_view::npos ? std::string_view::npos : sep + 1;
        }
        if (i == n) {
            // Trimming happens after the quotes are gone, so blanks just inside them are lost and
            // quoted letters are lower-cased too.
            field_trim_lower(field);
            return field;
        }
        if (pos == std::string_view::npos) return {};
    }
}

namespace {
std::string field_comma(std::string_view text, int n) {
    return field_nth(text, n, ',', 1);
}
} // namespace

std::string field_first(std::string_view text) {
    return field_comma(text, 0);
}
std::string field_second(std::string_view text) {
    return field_comma(text, 1);
}
std::string field_third(std::string_view text) {
    return field_comma(text, 2);
}
std::string field_fourth(std::string_view text) {
    return field_comma(text, 3);
}
std::string field_fifth(std::string_view text) {
    return field_comma(text, 4);
}

namespace {
// The place of the first character after the leading blanks.
size_t after_blanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && util_is_blank(text[i])) ++i;
    return i;
}
} // namespace

std::string_view util_trim_blanks(std::string_view text) {
    text.remove_prefix(after_blanks(text));
    while (!text.empty() && util_is_blank(text.back())) text.remove_suffix(1);
    return text;
}

int32_t util_atoi(std::string_view text) {
    size_t i = after_blanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2^32 keeps the next multiplication by ten within 64 bits however
        // many digits follow. That is beyond both 32-bit limits, so the checks below still
        // saturate correctly.
        if (value > int64_t{1} << 32) value = int64_t{1} << 32; // saturates below
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// ".5" and "-.5" pass here although util_atoi reads them as 0.
bool util_is_number(std::string_view text) {
    size_t i = after_blanks(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

bool util_is_whole_number(std::string_view text) {
    size_t i = after_blanks(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits) return false;
    // Only blanks may follow the digits: "12 " reaches the end at 3, while "12 3" stops at 3 of 4
    // and fails.
    return i + after_blanks(text.substr(i)) == text.size();
}

// Text without a number becomes 0 before the clamp, so "abc" with limits 1 to 8 gives 1.
int32_t util_atoi_clamped(std::string_view text, int32_t low, int32_t high) {
    return util_clamp(util_atoi(text), low, high);
}

int util_parse_flag(std::string_view text) {
    if (text == "off") return 0;
    if (text == "on") return 1;
    return util_atoi(text) != 0 ? 1 : 0;
}

// Unlike util_parse_flag, this matches the whole text, so "2" or " 1" gives -1 and the caller can
// tell an unknown word from off.
int util_parse_switch(std::string_view text) {
    if (text == "off" || text == "0") return 0;
    if (text == "on" || text == "1") return 1;
    return -1;
}

int util_parse_level(std::string_view text) {
    if (text == "off") return 0;
    int32_t n = util_atoi(text);
    // "off" is the sole way to get 0: "0", "on" and unknown words give 1, and "7" gives 4.
    return n <= 0 ? 1 : n > 4 ? 4 : n;
}

} // namespace tv
