#include "control/script_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/fd_io.h"
#include "base/files.h"
#include "base/log.h"
#include "control/event.h"
#include "control/script_time.h"

namespace tv {

namespace {

bool write_all(int fd, const std::string& text) {
    return fd_write_full(fd, text.data(), text.size());
}

// "time,key,value" or "time,key", cut so that with its CR LF it reads back as one line.
std::string save_line(const Event* e) {
    std::string line = script_format_time(e->time_ms) + "," + e->key;
    if (e->value) line += std::string(",") + e->value;
    const size_t room = SCRIPT_LINE_MAX - 2;
    if (line.size() > room) {
        log("script > saved line cut to %d characters: %.40s...", SCRIPT_LINE_MAX, line.c_str());
        line.resize(room);
    }
    return line + "\r\n";
}

} // namespace

int script_save(const char* name) {
    int fd = file_create(name, 0);
    if (fd < 0) {
        log("error saving records to %s", name);
        return 0;
    }
    bool ok = true;
    for (const Event* e = EVENT_FIRST; ok && e != EVENT_HEAD; e = e->prev) ok = write_all(fd, save_line(e));
    ok = ok && write_all(fd, "EOF");
    if (::fchmod(fd, 0600) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok) log("error saving records to %s", name);
    return ok ? 1 : 0;
}

} // namespace tv
