// tvsoak: the show of the current folder played as the program plays it, with a clock on every frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct SoakLimits {
    double seconds = 60;         // show time to play, counted from the first frame
    int32_t report_ms = 60000;   // one report line per this much time
    double frame_limit_ms = 100; // a longer frame breaks the run
    double growth_percent = 1;   // resident memory at a loop's end may exceed the first loop's by this
};

// What one report covers: the frames' durations in microseconds since the last report.
struct SoakWindow {
    std::vector<uint32_t> frame_us;
};

// The value below which the given fraction of the durations lie (nearest rank); 0 without frames.
uint32_t soak_percentile(std::vector<uint32_t> values, double fraction);
// This process's memory in kilobytes: resident in all, of it anonymous and file pages (code and
// libraries mapped from disk), and the allocator's bytes in use against those it holds (0 under a
// sanitizer, whose allocator does not report them); -1 where unknown.
struct SoakMemory {
    int64_t resident_kb = -1, anonymous_kb = -1, file_kb = -1, heap_used_kb = -1, heap_held_kb = -1;
};
SoakMemory soak_memory();
// "resident N kB (anonymous N, files N, heap N of N held)"
std::string soak_memory_text(const SoakMemory& memory);
// Open file descriptors of this process.
int32_t soak_open_files();
// One report line: frames, percentiles, the longest frame, memory, open files, loops so far.
std::string soak_report_line(int32_t index, const SoakWindow& window, const SoakMemory& memory, int32_t files,
                             int32_t loops);

} // namespace tv
