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

namespace {

int32_t LINES_THIS_FRAME = 0;
bool DEPTH_TOLD = false;
bool LIMIT_TOLD = false;

void tell_once(bool* told, const char* text) {
    if (*told) return;
    *told = true;
    log("%s", text);
}

// True (and said once a frame) when no more lines may be inserted now.
bool insert_limit_reached() {
    if (LINES_THIS_FRAME < INSERT_LINES_PER_FRAME && event_inserted_count() < INSERT_EVENTS_MAX) return false;
    tell_once(&LIMIT_TOLD, "script > insert limit");
    return true;
}

// The events posted while it lives carry the depth; the one before comes back afterwards.
struct PostDepth {
    uint8_t kept = EVENT_POST_DEPTH;
    explicit PostDepth(uint8_t depth) { EVENT_POST_DEPTH = depth; }
    ~PostDepth() { EVENT_POST_DEPTH = kept; }
};

} // namespace

void script_insert_new_frame() {
    LINES_THIS_FRAME = 0;
    DEPTH_TOLD = LIMIT_TOLD = false;
}

void script_insert(int32_t time_ms, const char* name, uint8_t depth) {
    const char* file = name ? name : "";
    if (depth >= INSERT_DEPTH_MAX) {
        tell_once(&DEPTH_TOLD, "script > insert depth");
        return;
    }
    if (insert_limit_reached()) return;
    if (!file_name_inside_dat("insert", file)) return;
    uint8_t* block = nullptr;
    int32_t size = file_read_all(file, &block, 0);
    if (size < 0) {
        log("script > can't insert %s", file);
        return;
    }
    PostDepth post_depth(static_cast<uint8_t>(depth + 1));
    int32_t running = time_ms;
    int32_t pos = 0;
    char line[SCRIPT_LINE_MAX + 1];
    while (file_read_line_mem(reinterpret_cast<const char*>(block), &size, &pos, line, sizeof line, 1)) {
        if (insert_limit_reached()) break;
        ++LINES_THIS_FRAME;
        if (!script_run_line(&running, line, 0, file)) break;
    }
    std::free(block);
}

void script_insert_rand(int32_t time_ms, const char* folder, uint8_t depth) {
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
    if (name) script_insert(time_ms, (prefix + name).c_str(), depth);
}

void script_command(const char* line, uint8_t depth) {
    if (!line) return;
    // The line is trimmed and cut in place.
    std::vector<char> buffer(line, line + std::strlen(line) + 1);
    PostDepth post_depth(depth);
    int32_t running = SHOW_TIME_MS.load();
    script_run_line(&running, buffer.data(), 1, "cmd");
}

} // namespace tv
