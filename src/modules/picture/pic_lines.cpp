/*
 * Formats numbered parameter keys such as x3, cut at 47 characters.
 */
#include "modules/picture/pic_lines.h"

#include <cstdarg>
#include <cstdio>

namespace tv {

std::string pic_key(const char* format, int32_t k) {
    char key[48];
    std::snprintf(key, sizeof key, format, k);
    return key;
}

} // namespace tv
