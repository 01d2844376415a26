// The log: one entry point for every thread. Each call writes its formatted line to standard error,
// steps the loading animation of the show's name in the window title while the engine loads,
// and appends that animation step to an in-memory list.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace tv {

struct LogCell {
    char* text;
    LogCell* prev;
    LogCell* next;
};

constexpr int LOG_TITLE_FRAME_COUNT = 9;
extern const char* const TITLE_FRAMES[LOG_TITLE_FRAME_COUNT + 1]; // ends with a null marker
extern std::mutex LOG_LOCK;
extern uint8_t TITLE_INDEX; // the frame the next call shows
extern LogCell* LOG_LIST;   // oldest kept cell; the tail is always an empty cell
extern LogCell* LOG_TAIL;
// The list keeps the newest lines only, so a show that logs for hours does not grow without end. Readers
// of the list hold LOG_LOCK, since a call may drop the oldest cell.
constexpr int32_t LOG_HISTORY_MAX = 1024;
extern std::atomic<int32_t> LOG_STOPPED; // set for good when the list cannot grow

// Sets the title of the GUI window; installed by the window layer while that window exists.
using LogTitleSink = void (*)(const char* title);
extern std::atomic<LogTitleSink> LOG_TITLE_SINK;

constexpr int LOGF_LINE_MAX = 127;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats one argument into a line of at most 127 characters and hands that line to log as text.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The seven-line start-up banner.
void log_banner();
// After a write to standard error failed, the log stops writing there for good; this lets it write
// there again (for the tests that fill the disk on purpose, which may have failed such a write).
void log_stderr_resume();

// Number of filled cells in the list (for the GUI panel and the tests): at most LOG_HISTORY_MAX.
int32_t log_list_count();
// Number of lines logged since the start, whatever the list keeps.
int64_t log_calls();

extern const char* const ENGINE_VERSION; // "0.77.0.0 beta"

} // namespace tv
