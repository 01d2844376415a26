/*
 * Runs script text through script_run_line, taken from a named file, a random file of a folder, or
 * a command line. The random insert only picks a name and hands it to the plain insert, so both
 * read files the same way. Names pass file_dat_name before any search or open, and the work depth
 * is tested before lines run.
 */
#include "engine/script_insert.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/log.h"
#include "base/random.h"
#include "base/show_time.h"
#include "control/event.h"
#include "control/script_load.h"

namespace tv {

ScriptInsertResult script_insert(int32_t time_ms, const char* name, PostOrigin work) {
    const char* file = name ? name : "";
    // Tested before the file is touched, so a script that inserts itself ends here once it is too
    // deep.
    if (!event_work_allowed(work.depth)) return SCRIPT_INSERT_REFUSED;
    const DatName script = file_dat_name(FileOrigin{"insert"}, file);
    if (!script.ok()) return SCRIPT_INSERT_LEAVES_DAT;
    TextReader reader;
    if (!text_reader_open(&reader, script, TEXT_LIST, 1)) {
        log("script > can't insert %s", file);
        return SCRIPT_INSERT_UNREADABLE;
    }
    script_text_utf16(reader.data, reader.size, file);
    // Each line gets the address of this one running time, so a change made by one line holds for
    // the next.
    int32_t running = time_ms;
    char line[SCRIPT_LINE_MAX + 1];
    while (text_reader_line(&reader, line, sizeof line)) {
        // Asked again for each line, since earlier lines may have used up the work; stopping here
        // still answers SCRIPT_INSERT_DONE.
        if (!event_work_allowed(work.depth)) break;
        if (!script_run_line(&running, line, 0, work, file)) break;
    }
    text_reader_close(&reader);
    return SCRIPT_INSERT_DONE;
}

ScriptInsertResult script_insert_rand(int32_t time_ms, const char* folder, PostOrigin work) {
    const std::string dir = folder ? folder : "";
    const DatName inside = file_dat_name(FileOrigin{"insert_rand"}, dir);
    if (!inside.ok()) return SCRIPT_INSERT_LEAVES_DAT;
    // An empty folder name stands for dat/ itself.
    const std::string prefix = dir.empty() ? std::string() : dir + "\\";
    // Folder "a" gives the pattern "a\*.tvs", an empty one "*.tvs".
    const DatName pattern = file_dat_name(FileOrigin{"insert_rand"}, prefix + "*.tvs");
    const int32_t count = file_count_matches(pattern);
    if (count <= 0) {
        log("WARNING (insert_rand) >> no *.tvs files here %s", dir.c_str());
        return SCRIPT_INSERT_NO_FILES;
    }
    const char* name = file_match_name(pattern, rand_next() % count);
    if (!name) return SCRIPT_INSERT_REFUSED; // the files went between the count and the pick
    return script_insert(time_ms, (prefix + name).c_str(), work);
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
