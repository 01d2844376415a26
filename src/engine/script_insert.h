// Scripts inserted by events: a file's lines, or the pieces of a command line, posted pending from
// a running time as the work of the event that asks for them. An inserted script may insert further
// scripts, itself too; the work is bounded (depth, events in a frame and in the list: event.h) so
// that such a script cannot grow without end.
#pragma once

#include <cstdint>

#include "control/event.h"

namespace tv {

// What an insert did; each answer but the first has had its log line.
enum ScriptInsertResult : uint8_t {
    SCRIPT_INSERT_DONE = 0,
    SCRIPT_INSERT_REFUSED = 1,    // past the work bounds
    SCRIPT_INSERT_UNREADABLE = 2, // "script > can't insert %s"
    SCRIPT_INSERT_NO_FILES = 3,   // insert_rand: "WARNING (insert_rand) >> no *.tvs files here %s"
    SCRIPT_INSERT_LEAVES_DAT = 4, // a name the gate refuses (its own log line)
};

// Reads the script file (data pack first, then dat/) and posts each line pending, the running time
// starting at time_ms, as work of the origin work (the inserting event's: event_work_origin).
// Refused past the work depth ("script > work depth"); reading stops once no more work may be
// posted ("script > work limit").
ScriptInsertResult script_insert(int32_t time_ms, const char* name, PostOrigin work);
// Inserts one of the "*.tvs" files of the dat/ folder, picked at random.
ScriptInsertResult script_insert_rand(int32_t time_ms, const char* folder, PostOrigin work);
// The pieces of a command line ("a;b;c") posted pending from the current show time, as work of the
// origin work (the command event's).
void script_command(const char* line, PostOrigin work);

} // namespace tv
