// Helpers for the modules' parameter lines: a line split into its name and first value, numbers read
// from the value, and formatted lines handed to the call's line writer.
#pragma once

#include <string>

#include "base/module_call.h"

namespace tv {

// The trimmed, lower-cased text before the first comma and between the first and second comma.
struct ModuleLine {
    std::string name;
    std::string value;
};
ModuleLine module_line_split(const ModuleCall* call);

// A decimal number with an optional fraction and exponent (C notation); 0 when there is none.
float module_line_float(const std::string& text);

// Formats one saved line and hands it to the call's line writer (nothing without a writer).
void module_writef(ModuleCall* call, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same for a writer of its own (nothing without one); lines longer than 255 characters are cut.
void module_write_line(void (*write_line)(const char* line), const char* format, ...)
    __attribute__((format(printf, 2, 3)));

} // namespace tv
