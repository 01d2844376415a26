#include "base/line_fault.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "base/fields.h"

namespace tv {

namespace {
bool blank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

void line_fault_note(LineFault* fault, LineFaultKind kind, int32_t field) {
    if (!fault || fault->kind != LINE_FAULT_NONE) return;
    fault->kind = kind;
    fault->field = static_cast<uint8_t>(util_clamp(field, 0, 255));
    fault->read[0] = 0;
}

namespace {
// Notes the fault with the text of what was read (cut to the room).
void note_read(LineFault* fault, LineFaultKind kind, std::string_view read, int32_t field) {
    if (!fault || fault->kind != LINE_FAULT_NONE) return;
    line_fault_note(fault, kind, field);
    const size_t n = read.size() < LINE_FAULT_READ_MAX ? read.size() : LINE_FAULT_READ_MAX;
    std::memcpy(fault->read, read.data(), n);
    fault->read[n] = 0;
}
} // namespace

void line_fault_read_as(LineFault* fault, std::string_view read, int32_t field) {
    note_read(fault, LINE_FAULT_READ_AS, read, field);
}

void line_fault_no_number(LineFault* fault, std::string_view read, int32_t field) {
    note_read(fault, LINE_FAULT_NUMBER, read, field);
}

void line_fault_name(LineFault* fault, std::string_view value, int32_t field) {
    if (!value.empty()) line_fault_note(fault, LINE_FAULT_NAME, field);
}

int32_t line_number(LineFault* fault, std::string_view text, int32_t field) {
    const int32_t value = util_atoi(text);
    if (!util_is_number(text))
        line_fault_note(fault, LINE_FAULT_NUMBER, field);
    else if (!util_is_whole_number(text))
        line_fault_read_as(fault, std::to_string(value), field);
    return value;
}

double line_decimal(LineFault* fault, const std::string& text, int32_t field) {
    // The program never changes the numeric locale, so strtod reads the C notation. What it reads no
    // number from ("abc", not "inf") reads as 0; what it reads a number from before other text
    // ("12.5x") reads as that number, written in its shortest form.
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start) {
        line_fault_note(fault, LINE_FAULT_NUMBER, field);
        return value;
    }
    while (blank(*end)) ++end;
    if (*end) {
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
