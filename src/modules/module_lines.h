// Helpers for the modules' parameter lines: a line split into its name and first value, numbers read
// from the value, and formatted lines handed to the call's line writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/module_call.h"

namespace tv {

// The trimmed, lower-cased text before the first comma and between the first and second comma. The
// split notes that the line's word takes these two fields, so that a field after them is told as one
// nothing reads; a word that reads further fields, the rest as it stands, or no value, notes that
// itself.
struct ModuleLine {
    std::string name;
    std::string value;
};
ModuleLine module_line_split(ModuleCall* call);

// A decimal number with an optional fraction and exponent (C notation); 0 when there is none.
float module_line_float(const std::string& text);

// Answers to a parameter line (command 6), which the script's "state" event tells: the line's word
// is none of the module's; a value (field 1 unless given) names nothing the module has, an empty one
// too (not answered for "unknown", which saves write for no picture).
void module_line_unknown(ModuleCall* call);
void module_line_no_name(ModuleCall* call, std::string_view value, int32_t field = 1);
// The line's word takes no value (a switch it turns on, a step it takes): a value given it is told
// as a field nothing reads, and the line does what the word alone does ("fire,0" turns fire on).
void module_line_alone(ModuleCall* call);
// A value's number as util_atoi (or the clamp, or strtod) reads it; a value that is no number reads
// as 0 and is answered. Each says that the line's fields up to the value's are taken, so that a field
// after the last one a module reads is told ("pos_x,0,5": the "5"); a module that reads a further
// field by other means, or the rest of the line as it stands, says so (line_fault_took,
// line_fault_rest).
int32_t module_line_int(ModuleCall* call, std::string_view text, int32_t field = 1);
int32_t module_line_clamped(ModuleCall* call, std::string_view text, int32_t low, int32_t high,
                            int32_t field = 1);
float module_line_float(ModuleCall* call, const std::string& text, int32_t field = 1);

// Formats one saved line and hands it to the call's line writer (nothing without a writer).
void module_writef(ModuleCall* call, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same for a writer of its own (nothing without one); lines longer than 255 characters are cut.
void module_write_line(void (*write_line)(const char* line), const char* format, ...)
    __attribute__((format(printf, 2, 3)));

} // namespace tv
