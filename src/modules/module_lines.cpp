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

void module_writef(ModuleCall* call, const char* format, ...) {
    if (!call->write_line) return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    call->write_line(line);
}

} // namespace tv
