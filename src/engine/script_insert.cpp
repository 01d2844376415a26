#include "engine/script_insert.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "base/random.h"
#include "base/show_time.h"
#include "control/event.h"
#include "control/script_load.h"

namespace tv {

void script_insert(int32_t time_ms, const char* name, PostOrigin work) {
    const char* file = name ? name : "";
    if (!event_work_allowed(work.depth)) return;
    if (!file_name_inside_dat("insert", file)) return;
    uint8_t* block = nullptr;
    int32_t size = file_read_all(file, &block, 0);
    if (size < 0) {
        log("script > can't insert %s", file);
        return;
    }
    int32_t running = time_ms;
    int32_t pos = 0;
    char line[SCRIPT_LINE_MAX + 1];
    while (file_read_line_mem(reinterpret_cast<const char*>(block), &size, &pos, line, sizeof line, 1)) {
        if (!event_work_allowed(work.depth)) break;
        if (!script_run_line(&running, line, 0, work, file)) break;
    }
    std::free(block);
}

void script_insert_rand(int32_t time_ms, const char* folder, PostOrigin work) {
    const std::string dir = folder ? folder : "";
    if (!file_name_inside_dat("insert_rand", dir.c_str())) return;
    // An empty folder name stands for dat/ itself.
    const std::string prefix = dir.empty() ? std::string() : dir + "\\";
    const std::string pattern = prefix + "*.tvs";
    const int32_t count = file_count_matches(pattern.c_str(), 0);
    if (count <= 0) {
        log("WARNING (insert_rand) >> no *.tvs files here %s", dir.c_str());
        return;
    }
    const char* name = file_match_name(pattern.c_str(), rand_next() % count, 0);
    if (name) script_insert(time_ms, (prefix + name).c_str(), work);
}

void script_command(const char* line, PostOrigin work) {
    if (!line) return;
    if (!event_work_allowed(work.depth)) return;
    // The line is trimmed and cut in place.
    std::vector<char> buffer(line, line + std::strlen(line) + 1);
    int32_t running = SHOW_TIME_MS.load();
    script_run_line(&running, buffer.data(), 1, work, "cmd");
}

} // namespace tv
