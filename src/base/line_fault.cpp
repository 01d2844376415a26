#include "base/line_fault.h"

#include <cstdlib>

#include "base/fields.h"

namespace tv {

void line_fault_note(LineFault* fault, LineFaultKind kind, int32_t field) {
    if (!fault || fault->kind != LINE_FAULT_NONE) return;
    fault->kind = kind;
    fault->field = static_cast<uint8_t>(util_clamp(field, 0, 255));
}

void line_fault_name(LineFault* fault, std::string_view value, int32_t field) {
    if (!value.empty()) line_fault_note(fault, LINE_FAULT_NAME, field);
}

int32_t line_number(LineFault* fault, std::string_view text, int32_t field) {
    if (!util_is_number(text)) line_fault_note(fault, LINE_FAULT_NUMBER, field);
    return util_atoi(text);
}

double line_decimal(LineFault* fault, const std::string& text, int32_t field) {
    // The program never changes the numeric locale, so strtod reads the C notation. What it reads no
    // number from ("abc", not "inf") reads as 0.
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) line_fault_note(fault, LINE_FAULT_NUMBER, field);
    return value;
}

int line_flag(LineFault* fault, std::string_view text, int32_t field) {
    if (text != "on" && text != "off") line_number(fault, text, field);
    return util_parse_flag(text);
}

} // namespace tv
