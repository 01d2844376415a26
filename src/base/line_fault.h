// What the reader of a parameter or event line found wrong with one of its values: a name that names
// nothing the reader has, a number that is none, a number read from the start of a text that is not
// wholly one, or an empty value. The reader goes on as before (the name is ignored, the number read as
// 0 or as its leading part) and answers the fault; the script's own event path tells it, while the
// readers of saved lines (snapshots, combos, restored rows) leave it unread. The reader also says how
// many of the line's comma fields it took, so that the event path can tell a field that nothing reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

enum LineFaultKind : uint8_t {
    LINE_FAULT_NONE = 0,
    LINE_FAULT_NAME = 1,    // the value names nothing the reader has (a picture, a clip, an effect...)
    LINE_FAULT_NUMBER = 2,  // the value is no number where a number is read: it reads as 0, or as `read`
    LINE_FAULT_READ_AS = 3, // the value begins with a number but is not wholly one: it reads as `read`
    LINE_FAULT_EXTRA = 4,   // a field past those the reader takes holds text, `read`: nothing reads it
    LINE_FAULT_EMPTY = 5,   // the value after its comma is empty: it reads as the line's word alone
};

// `taken` of a reader that takes the rest of the line as it stands, commas and all.
constexpr uint8_t LINE_TAKEN_REST = 255;
// `taken` of a reader whose word takes no value (a switch it turns on, a step it takes): it took the
// word, field 0, alone, so that a value given it is a field nothing reads.
constexpr uint8_t LINE_TAKEN_WORD = 254;

// Room for the text of a number as read: a whole number, or a decimal in its shortest form.
constexpr size_t LINE_FAULT_READ_MAX = 31;

struct LineFault {
    uint8_t kind;  // LineFaultKind
    uint8_t field; // the comma field of the line that holds the value (0 is the line's word)
    uint8_t taken; // the fields 0..taken-1 are the reader's, or LINE_TAKEN_REST, or LINE_TAKEN_WORD; 0:
                   // the reader has not said, and no field of the line is told as extra
    char read[LINE_FAULT_READ_MAX + 1]; // LINE_FAULT_READ_AS: the value as it was read; LINE_FAULT_NAME:
                                        // the name within the value, when it is not the whole value;
                                        // LINE_FAULT_NUMBER: the fallback its reader takes (empty: 0);
                                        // LINE_FAULT_EXTRA: the text of the field nothing reads
};

// Notes the fault for the field, unless the line has one already (its first is told); nothing
// without a record.
void line_fault_note(LineFault* fault, LineFaultKind kind, int32_t field);
// A value of the field read from its leading part, as the text of what was read (cut to the room).
void line_fault_read_as(LineFault* fault, std::string_view read, int32_t field);
// A value that is no number, read as the reader's own fallback rather than as 0.
void line_fault_no_number(LineFault* fault, std::string_view read, int32_t field);
// A value that names nothing the reader has; an empty value is not noted, as saved lines write an
// empty name for "none".
void line_fault_name(LineFault* fault, std::string_view value, int32_t field);
// A name within the field's value that names nothing (the font of a "load" line), kept (cut to the
// room) so that the notice quotes it rather than the whole value.
void line_fault_name_within(LineFault* fault, std::string_view name, int32_t field);
// An empty value of the field where the reader takes one, given with its comma ("blur,").
void line_fault_empty(LineFault* fault, int32_t field);

// The reader took the line's fields 0..fields-1 (or more, as it said before); nothing without a
// record.
void line_fault_took(LineFault* fault, int32_t fields);
// The reader took the rest of the line as it stands: no field of it is extra.
void line_fault_rest(LineFault* fault);
// The reader's word takes no value: it took the word alone, whatever it said before ("fire,0" is read
// as "fire", its "0" a field nothing reads).
void line_fault_word_alone(LineFault* fault);
// After the reader: the first field past those it took that holds more than blanks is noted as extra,
// its text kept (cut to the room), unless the line has a fault already, or its reader did not say
// what it took or took the rest. A value macro in braces is one field, commas and all
// ("{for,0,255,5,4000}"), as a macro that was not expanded stays one value.
void line_fault_extra(LineFault* fault, std::string_view line);
// The same for a reader that takes the fields 0..taken-1 of the line, none for 0, whatever the record
// says it took.
void line_fault_extra_after(LineFault* fault, std::string_view line, int32_t taken);
// Field n (from 0) of the line, trimmed of blanks, split as line_fault_extra splits it: at commas
// outside braces; empty past the line's last field.
std::string_view line_field(std::string_view line, int32_t n);

// util_atoi of the text, the text noted when it is no number (util_is_number), or when it only begins
// with one (util_is_whole_number: trailing text, a fraction or an exponent).
int32_t line_number(LineFault* fault, std::string_view text, int32_t field);
// The decimal number of the text: decimal digits with a fraction and an exponent, read in the C
// notation. A text that begins with none (hexadecimal reads as its leading "0", "inf" and "nan" as no
// number), or whose number is past a float's range, reads as 0 and is noted as no number; one with
// other text after its number is noted as read from that.
double line_decimal(LineFault* fault, const std::string& text, int32_t field);
// util_parse_flag of the text: "on", "off" and numbers are its words; any other text reads as 0
// and is noted as no number, a text that begins with a number as read from that.
int line_flag(LineFault* fault, std::string_view text, int32_t field);

} // namespace tv
