// Scripts inserted by events: a file's lines, or the pieces of a command line, posted pending from
// a running time. An inserted script may insert further scripts, itself too; the nesting depth and
// the lines read in one frame are bounded so that such a script cannot grow without end.
#pragma once

#include <cstdint>

namespace tv {

constexpr uint8_t INSERT_DEPTH_MAX = 16;
constexpr int32_t INSERT_LINES_PER_FRAME = 10000;
// Events that inserted scripts may hold in the event list at once. Scripts that insert several
// others, or a show that jumps back and so runs its inserts again, would otherwise fill the list
// without end, and every frame would take longer than the one before.
constexpr int32_t INSERT_EVENTS_MAX = 20000;

// Reads the script file (data pack first, then dat/) and posts each line pending, the running time
// starting at time_ms. depth is the inserting event's; the lines carry depth + 1. Refused at
// INSERT_DEPTH_MAX ("script > insert depth"); reading stops once INSERT_LINES_PER_FRAME lines were
// read in this frame, or once the list holds INSERT_EVENTS_MAX events of inserted scripts
// ("script > insert limit").
void script_insert(int32_t time_ms, const char* name, uint8_t depth);
// Inserts one of the "*.tvs" files of the dat/ folder, picked at random.
void script_insert_rand(int32_t time_ms, const char* folder, uint8_t depth);
// The pieces of a command line ("a;b;c") posted pending from the current show time.
void script_command(const char* line, uint8_t depth);

// A new frame: the inserted-line count and the once-a-frame messages start again.
void script_insert_new_frame();

} // namespace tv
