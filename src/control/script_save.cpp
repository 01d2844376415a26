#include "control/script_save.h"

#include <string>

#include "base/files.h"
#include "base/log.h"
#include "control/event.h"
#include "control/script_time.h"

namespace tv {

namespace {

// "time,key,value" or "time,key", cut so that with its CR LF it reads back as one line. An event whose
// macro was expanded is saved with its macro, which expands again when the recording plays.
std::string save_line(const Event* e) {
    std::string line = script_format_time(e->time_ms) + "," + e->key;
    if (const char* value = e->unexpanded ? e->unexpanded : e->value) line += std::string(",") + value;
    const size_t room = SCRIPT_LINE_MAX - 2;
    if (line.size() > room) {
        log("script > saved line cut to %d characters: %.40s...", SCRIPT_LINE_MAX, line.c_str());
        line.resize(room);
    }
    return line + "\r\n";
}

} // namespace

int script_save(const DatName& name) {
    // The whole file is written at once under a free name: a failed save leaves no partial file.
    std::string text;
    // The work an event posted (the lines of an inserted script, the pieces of a command line, what a
    // time trigger or a macro posted) is left out: the event posts it again when the recording plays,
    // so it runs once, as it did.
    for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
        if (!e->reposted) text += save_line(e);
    text += "EOF";
    if (file_save(name, 0, text, 0600).empty()) {
        log("error saving records to %s", name.c_str());
        return 0;
    }
    return 1;
}

} // namespace tv
