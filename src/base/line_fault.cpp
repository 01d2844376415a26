#include "base/line_fault.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/fields.h"

namespace tv {

void line_fault_note(LineFault* fault, LineFaultKind kind, int32_t field) {
    if (!fault || fault->kind != LINE_FAULT_NONE) return;
    fault->kind = kind;
    fault->field = static_cast<uint8_t>(util_clamp(field, 0, 255));
    fault->read[0] = 0;
}

namespace {
// The fault of the kind with its text (cut to the room), unless the line has one already.
void note_with_text(LineFault* fault, LineFaultKind kind, std::string_view text, int32_t field) {
    if (!fault || fault->kind != LINE_FAULT_NONE) return;
    line_fault_note(fault, kind, field);
    const size_t n = text.size() < LINE_FAULT_READ_MAX ? text.size() : LINE_FAULT_READ_MAX;
    std::memcpy(fault->read, text.data(), n);
    fault->read[n] = 0;
}
} // namespace

void line_fault_read_as(LineFault* fault, std::string_view read, int32_t field) {
    note_with_text(fault, LINE_FAULT_READ_AS, read, field);
}

void line_fault_name_within(LineFault* fault, std::string_view name, int32_t field) {
    note_with_text(fault, LINE_FAULT_NAME, name, field);
}

void line_fault_no_number(LineFault* fault, std::string_view read, int32_t field) {
    note_with_text(fault, LINE_FAULT_NUMBER, read, field);
}

void line_fault_name(LineFault* fault, std::string_view value, int32_t field) {
    if (!value.empty()) line_fault_note(fault, LINE_FAULT_NAME, field);
}

void line_fault_empty(LineFault* fault, int32_t field) {
    line_fault_note(fault, LINE_FAULT_EMPTY, field);
}

void line_fault_took(LineFault* fault, int32_t fields) {
    if (!fault || fault->taken == LINE_TAKEN_REST || fault->taken == LINE_TAKEN_WORD) return;
    const int32_t taken = util_clamp(fields, 0, LINE_TAKEN_WORD - 1);
    if (taken > fault->taken) fault->taken = static_cast<uint8_t>(taken);
}

void line_fault_rest(LineFault* fault) {
    if (fault) fault->taken = LINE_TAKEN_REST;
}

void line_fault_word_alone(LineFault* fault) {
    if (fault) fault->taken = LINE_TAKEN_WORD;
}

namespace {
// The start of field n of the line (at commas outside braces), or npos past its last field.
size_t field_start(std::string_view line, int32_t n) {
    size_t at = 0;
    int32_t depth = 0;
    for (int32_t field = 0; field < n; ++field) {
        while (at < line.size() && (line[at] != ',' || depth > 0)) {
            if (line[at] == '{') ++depth;
            if (line[at] == '}' && depth > 0) --depth;
            ++at;
        }
        if (at == line.size()) return std::string_view::npos;
        ++at; // past the comma
    }
    return at;
}
} // namespace

std::string_view line_field(std::string_view line, int32_t n) {
    const size_t start = field_start(line, n);
    if (start == std::string_view::npos) return {};
    const size_t end = field_start(line, n + 1);
    return util_trim_blanks(
        line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - 1 - start));
}

void line_fault_extra(LineFault* fault, std::string_view line) {
    if (!fault || fault->taken == 0 || fault->taken == LINE_TAKEN_REST) return;
    line_fault_extra_after(fault, line, fault->taken == LINE_TAKEN_WORD ? 1 : fault->taken);
}

void line_fault_extra_after(LineFault* fault, std::string_view line, int32_t taken) {
    if (!fault || fault->kind != LINE_FAULT_NONE) return;
    for (int32_t n = taken < 0 ? 0 : taken; field_start(line, n) != std::string_view::npos; ++n)
        if (const std::string_view text = line_field(line, n); !text.empty()) {
            note_with_text(fault, LINE_FAULT_EXTRA, text, n);
            return;
        }
}

int32_t line_number(LineFault* fault, std::string_view text, int32_t field) {
    const int32_t value = util_atoi(text);
    if (!util_is_number(text))
        line_fault_note(fault, LINE_FAULT_NUMBER, field);
    else if (!util_is_whole_number(text))
        line_fault_read_as(fault, std::to_string(value), field);
    return value;
}

namespace {

// The length of the decimal at the start of the text after its blanks: a sign, digits with a fraction,
// and an exponent when digits follow its 'e'; 0 when no digit begins it.
size_t decimal_length(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const size_t mark = i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) i = mark;
    }
    return i;
}

} // namespace

double line_decimal(LineFault* fault, const std::string& text, int32_t field) {
    // Only decimal digits are read: no hexadecimal ("0x10" reads as its "0"), no "inf" or "nan". The
    // program never changes the numeric locale, so strtod reads the C notation of what was taken.
    size_t start = 0;
    while (start < text.size() && util_is_blank(text[start])) ++start;
    const std::string_view rest = std::string_view(text).substr(start);
    const size_t length = decimal_length(rest);
    const double value = length ? std::strtod(std::string(rest.substr(0, length)).c_str(), nullptr) : 0;
    // A value past what a decimal field holds (a float) is no usable number either.
    if (length == 0 || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        line_fault_note(fault, LINE_FAULT_NUMBER, field);
        return 0;
    }
    size_t end = length;
    while (end < rest.size() && util_is_blank(rest[end])) ++end;
    if (end < rest.size()) {
        char read[LINE_FAULT_READ_MAX + 1];
        const std::to_chars_result r = std::to_chars(read, read + LINE_FAULT_READ_MAX, value);
        line_fault_read_as(fault, std::string_view(read, r.ec == std::errc() ? size_t(r.ptr - read) : 0),
                           field);
    }
    return value;
}

int line_flag(LineFault* fault, std::string_view text, int32_t field) {
    if (text != "on" && text != "off") line_number(fault, text, field);
    return util_parse_flag(text);
}

} // namespace tv
