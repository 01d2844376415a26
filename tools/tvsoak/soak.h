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
// Resident memory of this process in kilobytes, and its open file descriptors.
int64_t soak_resident_kb();
int32_t soak_open_files();
// One report line: frames, percentiles, the longest frame, memory, open files, loops so far.
std::string soak_report_line(int32_t index, const SoakWindow& window, int64_t rss_kb, int32_t files,
                             int32_t loops);

} // namespace tv
