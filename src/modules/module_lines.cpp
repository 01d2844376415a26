#include "modules/module_lines.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "base/fields.h"

namespace tv {

ModuleLine module_line_split(const ModuleCall* call) {
    if (!call->line) return {};
    return {field_first(call->line), field_second(call->line)};
}

float module_line_float(const std::string& text) {
    // The program never changes the numeric locale, so strtod reads the C notation.
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

namespace {
// Formats one line of at most 255 characters (longer lines are cut) for the writer.
void write_formatted(void (*write_line)(const char* line), const char* format, va_list args) {
    if (!write_line) return;
    char line[256];
    std::vsnprintf(line, sizeof line, format, args);
    write_line(line);
}
} // namespace

void module_writef(ModuleCall* call, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write_formatted(call->write_line, format, args);
    va_end(args);
}

void module_write_line(void (*write_line)(const char* line), const char* format, ...) {
    va_list args;
    va_start(args, format);
    write_formatted(write_line, format, args);
    va_end(args);
}

} // namespace tv
