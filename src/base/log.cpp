/*
 * Writes each log message to standard error and, with every call, moves a small title animation
 * one frame on. log formats and writes the message first, without a lock, then log_step takes
 * LOG_LOCK, shows the frame through the title sink while the engine is not running, and appends it
 * to a bounded linked list. The two halves fail apart: a failed write stops only the standard
 * error copy, a failed allocation only the animation and the list.
 */
#include "base/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <unistd.h>

#include "base/fd_io.h"
#include "base/startup_state.h"

namespace tv {

const char* const ENGINE_VERSION = "0.77.0.0 beta";

const char* const TITLE_FRAMES[LOG_TITLE_FRAME_COUNT + 1] = {
    "q", "- u", "--- e", "----- l", "------- b", "      l -", "    e ---", "  u -----", "q -------", nullptr,
};

// Guards the list, its count and TITLE_INDEX; the atomics are read without it.
std::mutex LOG_LOCK;
uint8_t TITLE_INDEX = 0;
std::atomic<int32_t> LOG_STOPPED{0};
std::atomic<LogTitleSink> LOG_TITLE_SINK{nullptr};

namespace {
// The list's first cell, which is static and so must not be deleted. The last cell is an empty one
// with null text, waiting for the next frame.
LogCell LOG_SENTINEL{nullptr, nullptr, nullptr};
int32_t LOG_CELLS = 0; // filled cells in the list
std::atomic<int64_t> LOG_CALLS{0};

// Drops the oldest filled cell; the caller holds LOG_LOCK.
void log_drop_oldest() {
    // Needs at least one filled cell: the empty tail behind it then becomes the head, so LOG_LIST
    // is not null afterwards.
    LogCell* old = LOG_LIST;
    LOG_LIST = old->next;
    LOG_LIST->prev = nullptr;
    delete[] old->text;
    if (old != &LOG_SENTINEL) delete old;
    --LOG_CELLS;
}

// Set for good once a write to standard error fails (a closed pipe, a full disk): that copy of the
// log stops, the rest of the log goes on.
std::atomic<bool> STDERR_FAILED{false};

void log_write_stderr(const char* format, va_list args) {
    if (STDERR_FAILED.load()) return;
    char line[1024];
    int n = std::vsnprintf(line, sizeof line, format, args);
    if (n < 0) return;
    std::string text(line);
    // vsnprintf returns the full length, not what fitted: a message of 2000 characters gives 2000,
    // and its first 1023 are written with "..." after them.
    if (static_cast<size_t>(n) >= sizeof line) text += "...";
    text += '\n';
    if (!fd_write_full(STDERR_FILENO, text.data(), text.size())) STDERR_FAILED.store(true);
}

// The animation step and the list cell; the caller holds no lock.
void log_step() {
    if (LOG_STOPPED.load()) return;
    std::lock_guard<std::mutex> guard(LOG_LOCK);
    const char* frame = TITLE_FRAMES[TITLE_INDEX];
    TITLE_INDEX = static_cast<uint8_t>((TITLE_INDEX + 1) % LOG_TITLE_FRAME_COUNT);
    if (ENGINE_RUNNING.load() == 0) {
        // The sink runs with LOG_LOCK held, so it must not call log or log_list_count, which take
        // the same lock.
        if (LogTitleSink sink = LOG_TITLE_SINK.load()) sink(frame);
    }
    size_t len = std::strlen(frame);
    char* text = new (std::nothrow) char[len + 1];
    LogCell* cell = text ? new (std::nothrow) LogCell{nullptr, LOG_TAIL, nullptr} : nullptr;
    // Both allocations come before any change to the list, so a failure leaves it whole, its tail
    // still empty. LOG_STOPPED then ends this step for later calls.
    if (!text || !cell) {
        delete[] text;
        LOG_STOPPED.store(1);
        return;
    }
    std::memcpy(text, frame, len + 1);
    // The frame, not the message, fills the old tail, and the new empty cell takes its place.
    LOG_TAIL->text = text;
    LOG_TAIL->next = cell;
    LOG_TAIL = cell;
    if (++LOG_CELLS > LOG_HISTORY_MAX) log_drop_oldest();
}
} // namespace

LogCell* LOG_LIST = &LOG_SENTINEL;
LogCell* LOG_TAIL = &LOG_SENTINEL;

void log_stderr_resume() {
    // Lets writes be tried again; the next one that fails sets the flag anew.
    STDERR_FAILED.store(false);
}

void log(const char* format, ...) {
    LOG_CALLS.fetch_add(1);
    va_list args;
    va_start(args, format);
    log_write_stderr(format, args);
    va_end(args);
    log_step();
}

void logf(const char* format, ...) {
    char line[LOGF_LINE_MAX + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Passed as an argument, so that a percent sign in the finished text is not read as a format.
    log("%s", line);
}

int32_t log_list_count() {
    std::lock_guard<std::mutex> guard(LOG_LOCK);
    int32_t count = 0;
    // Stops at the empty tail, which is not counted.
    for (LogCell* c = LOG_LIST; c && c->text; c = c->next) ++count;
    return count;
}

int64_t log_calls() {
    return LOG_CALLS.load();
}

void log_banner() {
    const std::string border(48, '*');
    log("%s", border.c_str());
    log("%s", "*   tarvelin live-visuals engine               *");
    log("%s", "*   by morvax - realtime audiovisual shows     *");
    std::string version = ENGINE_VERSION;
    // Pads the version to 34 columns so that the right border lines up: 13 characters get 21
    // blanks. The size test keeps the unsigned subtraction from wrapping; a longer text just
    // widens the row.
    log("*     build: %s%s*", version.c_str(),
        std::string(version.size() < 34 ? 34 - version.size() : 0, ' ').c_str());
    size_t name_len = CONFIG_NAME.size();
    log("*    config: %s%s *", CONFIG_NAME.c_str(),
        std::string(name_len < 33 ? 33 - name_len : 0, ' ').c_str());
    char date[16], clock[16];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%m/%d/%y", &local);
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    log("* execution: %s * %s               *", date, clock);
    log("%s", border.c_str());
}

} // namespace tv
