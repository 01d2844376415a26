#include "os/file_kind.h"

#include <sys/stat.h>

#include "base/log.h"

namespace tv {

const char* os_file_kind_refusal(uint32_t mode) {
    if (S_ISREG(mode)) return nullptr;
    return S_ISDIR(mode) ? "a folder" : "not a regular file";
}

void os_file_refusal_log(const char* path, const char* why) {
    log("FILEREAD REFUSED: %s is %s", path, why);
}

bool os_path_regular(const char* path) {
    struct stat st {};
    if (!path || ::stat(path, &st) != 0) return true;
    const char* why = os_file_kind_refusal(st.st_mode);
    if (why) os_file_refusal_log(path, why);
    return why == nullptr;
}

} // namespace tv
