// What the reader of a parameter or event line found wrong with one of its values: a name that names
// nothing the reader has, or a number that is none. The reader goes on as before (the name is
// ignored, the number read as 0) and answers the fault; the script's own event path tells it, while
// the readers of saved lines (snapshots, combos, restored rows) leave it unread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

enum LineFaultKind : uint8_t {
    LINE_FAULT_NONE = 0,
    LINE_FAULT_NAME = 1,   // the value names nothing the reader has (a picture, a clip, an effect...)
    LINE_FAULT_NUMBER = 2, // the value is no number where a number is read: it reads as 0
};

struct LineFault {
    uint8_t kind;  // LineFaultKind
    uint8_t field; // the comma field of the line that holds the value (0 is the line's word)
};

// Notes the fault for the field, unless the line has one already (its first is told); nothing
// without a record.
void line_fault_note(LineFault* fault, LineFaultKind kind, int32_t field);
// A value that names nothing the reader has; an empty value is not noted, as saved lines write an
// empty name for "none".
void line_fault_name(LineFault* fault, std::string_view value, int32_t field);
// util_atoi of the text, the text noted when it is no number (util_is_number).
int32_t line_number(LineFault* fault, std::string_view text, int32_t field);
// The decimal number (C notation) of the text, noted when strtod reads none from it (read as 0).
double line_decimal(LineFault* fault, const std::string& text, int32_t field);
// util_parse_flag of the text: "on", "off" and numbers are its words; any other text reads as 0
// and is noted as no number.
int line_flag(LineFault* fault, std::string_view text, int32_t field);

} // namespace tv
