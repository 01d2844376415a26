// Script variables: the "$" defines (numbers) and the string variables.
#pragma once

#include <cstdint>

namespace tv {

constexpr int DEFINE_CAPACITY = 128;
constexpr int DEFINE_NAME_MAX = 63; // the stored name, its "$" included

struct DefineEntry {
    char name[DEFINE_NAME_MAX + 1]; // "$" followed by the defined name
    int32_t value;
};

extern DefineEntry DEFINE_TABLE[DEFINE_CAPACITY];
extern int32_t DEFINE_COUNT;

constexpr int SCRIPT_STRING_CAPACITY = 512;

struct ScriptString {
    char* name; // owned
    char* text; // owned
};

extern ScriptString SCRIPT_STRINGS[SCRIPT_STRING_CAPACITY];
extern int32_t SCRIPT_STRING_COUNT;

// Appends "$"+name; a later definition of the same name does not hide the first.
void script_define_add(const char* name, int32_t value);
// "NAME,number".
void script_define_line(const char* text);
int script_define_exists(const char* text);
// The define's value when the text (less one leading '+' or '-', which negates) names one,
// else the number the text begins with.
int32_t script_define_value(const char* text);
int32_t script_define_clamped(const char* text, int32_t lo, int32_t hi);
// How a number of a script line reads: a define (less one leading sign; only with defines, as
// script_define_value takes one) or a text that is wholly a number (util_is_whole_number), a text that
// only begins with a number (read as that part), or neither (read as 0).
enum ScriptNumberForm : uint8_t { SCRIPT_NUMBER_NONE, SCRIPT_NUMBER_LEADING, SCRIPT_NUMBER_WHOLE };
ScriptNumberForm script_number_form(const char* text, bool defines = true);

// Adds the variable, or replaces the text of the one of that name.
void script_set_string(const char* name, const char* text);
// The text of the variable of that name, or null.
const char* script_string_find(const char* name);

// Empties both tables (start-up state, and tests).
void script_defines_clear();

} // namespace tv
