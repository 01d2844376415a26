#include "modules/picture/pic_lines.h"

#include <cstdarg>
#include <cstdio>

namespace tv {

void pic_writef(ModuleCall* call, const char* format, ...) {
    if (!call->write_line) return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    call->write_line(line);
}

std::string pic_key(const char* format, int32_t k) {
    char key[48];
    std::snprintf(key, sizeof key, format, k);
    return key;
}

} // namespace tv
