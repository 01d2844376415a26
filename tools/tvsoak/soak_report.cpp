/*
 * Turns frame durations and process figures into the text of a soak report. Memory comes from the
 * kernel's /proc/self/status and the allocator's mallinfo2, open files from /proc/self/fd, so it
 * needs Linux with glibc. The line builder measures nothing itself: the caller samples first and
 * passes the results in. No state is kept between calls.
 */
#include <dirent.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>

#include "soak.h"

namespace tv {

uint32_t soak_percentile(std::vector<uint32_t> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Adding just under 1 before truncating rounds up but keeps whole products: of 10 values, 0.95
    // gives 9.5, then 10.499999, so rank 10, while 0.50 gives 5.999999, so rank 5.
    size_t rank = static_cast<size_t>(fraction * static_cast<double>(values.size()) + 0.999999);
    // A fraction of 0 gives rank 0, which would index before the first value.
    rank = std::clamp<size_t>(rank, 1, values.size());
    return values[rank - 1];
}

SoakMemory soak_memory() {
    SoakMemory m;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long long kb = 0;
        while (std::fgets(line, sizeof line, f)) {
            // A field whose line is not found keeps its -1.
            if (std::sscanf(line, "VmRSS: %lld", &kb) == 1) m.resident_kb = kb;
            if (std::sscanf(line, "RssAnon: %lld", &kb) == 1) m.anonymous_kb = kb;
            if (std::sscanf(line, "RssFile: %lld", &kb) == 1) m.file_kb = kb;
        }
        std::fclose(f);
    }
    struct mallinfo2 heap = mallinfo2();
    // Blocks mapped on their own (hblkhd) lie outside the arena figures, so they count both as
    // used and as held.
    m.heap_used_kb = static_cast<int64_t>((heap.uordblks + heap.hblkhd) / 1024);
    m.heap_held_kb = static_cast<int64_t>((heap.arena + heap.hblkhd) / 1024);
    return m;
}

int32_t soak_open_files() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int32_t n = 0;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') ++n;
    closedir(dir);
    return n - 1; // the listing's own descriptor
}

std::string soak_memory_text(const SoakMemory& m) {
    char text[160];
    std::snprintf(text, sizeof text, "resident %lld kB (anonymous %lld, files %lld, heap %lld of %lld held)",
                  static_cast<long long>(m.resident_kb), static_cast<long long>(m.anonymous_kb),
                  static_cast<long long>(m.file_kb), static_cast<long long>(m.heap_used_kb),
                  static_cast<long long>(m.heap_held_kb));
    return text;
}

std::string soak_report_line(int32_t index, const SoakWindow& window, const SoakMemory& memory, int32_t files,
                             int32_t loops) {
    auto ms = [](uint32_t us) { return us / 1000.0; };
    const std::vector<uint32_t>& f = window.frame_us;
    char line[320];
    // Each percentile call sorts its own copy, so the window keeps its order; the empty check
    // keeps max_element's end iterator from being dereferenced.
    std::snprintf(
        line, sizeof line,
        "soak: report %d: %zu frames, frame ms p50 %.1f p95 %.1f p99 %.1f longest %.1f, %s, %d open files, "
        "%d loops",
        index, f.size(), ms(soak_percentile(f, 0.50)), ms(soak_percentile(f, 0.95)),
        ms(soak_percentile(f, 0.99)), ms(f.empty() ? 0 : *std::max_element(f.begin(), f.end())),
        soak_memory_text(memory).c_str(), files, loops);
    return line;
}

} // namespace tv
