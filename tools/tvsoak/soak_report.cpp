#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "soak.h"

namespace tv {

uint32_t soak_percentile(std::vector<uint32_t> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(fraction * static_cast<double>(values.size()) + 0.999999);
    rank = std::clamp<size_t>(rank, 1, values.size());
    return values[rank - 1];
}

int64_t soak_resident_kb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? int64_t{resident} * (sysconf(_SC_PAGESIZE) / 1024) : -1;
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

std::string soak_report_line(int32_t index, const SoakWindow& window, int64_t rss_kb, int32_t files,
                             int32_t loops) {
    auto ms = [](uint32_t us) { return us / 1000.0; };
    const std::vector<uint32_t>& f = window.frame_us;
    char line[256];
    std::snprintf(
        line, sizeof line,
        "soak: report %d: %zu frames, frame ms p50 %.1f p95 %.1f p99 %.1f longest %.1f, resident %lld kB, "
        "%d open files, %d loops",
        index, f.size(), ms(soak_percentile(f, 0.50)), ms(soak_percentile(f, 0.95)),
        ms(soak_percentile(f, 0.99)), ms(f.empty() ? 0 : *std::max_element(f.begin(), f.end())),
        static_cast<long long>(rss_kb), files, loops);
    return line;
}

} // namespace tv
