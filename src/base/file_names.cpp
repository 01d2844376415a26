#include "base/file_names.h"

#include <cstring>

#include "base/fields.h"
#include "base/files.h"
#include "base/log.h"

namespace tv {

std::string file_pack_name(const char* name) {
    std::string out(name);
    for (char& c : out) c = c == '/' ? '\\' : util_tolower(c);
    return out;
}

std::string file_dat_path(const char* name) {
    std::string out(DAT_DIR);
    for (const char* p = name; *p; ++p) out += *p == '\\' ? '/' : util_tolower(*p);
    return out;
}

bool file_name_absolute(const char* name) {
    return name[0] == '/' || std::strchr(name, ':') != nullptr;
}

bool file_name_stays_inside(const char* name) {
    if (file_name_absolute(name) || name[0] == '\\') return false;
    // No component between separators may be "..".
    for (const char* p = name; *p;) {
        size_t len = std::strcspn(p, "/\\");
        if (len == 2 && p[0] == '.' && p[1] == '.') return false;
        p += len;
        if (*p) ++p;
    }
    return true;
}

bool file_name_inside_dat(const char* where, const char* name, int32_t line) {
    if (file_name_stays_inside(name)) return true;
    if (line > 0)
        log("> files < %s line %d refused, the name leaves dat/: %s", where, static_cast<int>(line), name);
    else
        log("> files < %s refused, the name leaves dat/: %s", where, name);
    return false;
}

} // namespace tv
