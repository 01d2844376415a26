/*
 * Formats a printf-style parameter line on the stack and passes it to a writer function.
 */
#include "modules/module_write.h"

#include <cstdarg>
#include <cstdio>

namespace tv {

void module_write_line(void (*write_line)(const char* line), const char* format, ...) {
    if (!write_line) return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The buffer ends with this call, so a writer that keeps the text must copy it.
    write_line(line);
}

} // namespace tv
