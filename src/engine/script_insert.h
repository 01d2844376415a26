// Scripts inserted by events: a file's lines, or the pieces of a command line, posted pending from
// a running time as the work of the event that asks for them. An inserted script may insert further
// scripts, itself too; the work is bounded (depth, events in a frame and in the list: event.h) so
// that such a script cannot grow without end.
#pragma once

#include <cstdint>

namespace tv {

// Reads the script file (data pack first, then dat/) and posts each line pending, the running time
// starting at time_ms, as the work of the inserting event at that time; depth is that event's and the
// lines carry depth + 1. Refused past the work depth ("script > insert depth"); reading stops once
// no more work may be posted ("script > insert limit").
void script_insert(int32_t time_ms, const char* name, uint8_t depth);
// Inserts one of the "*.tvs" files of the dat/ folder, picked at random.
void script_insert_rand(int32_t time_ms, const char* folder, uint8_t depth);
// The pieces of a command line ("a;b;c") posted pending from the current show time, as the work of
// the command event at source_ms and depth.
void script_command(const char* line, int32_t source_ms, uint8_t depth);

} // namespace tv
