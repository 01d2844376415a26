// Reading control scripts into the event list, and running single script lines.
#pragma once

#include <cstdint>

#include "base/file_names.h"
#include "control/event.h"

namespace tv {

// Clears the list and reads the script (data pack first, else dat/); 1, or 0 when it cannot be read.
int script_load(const DatName& name);
// The same for a script file given by its path, read as it is (not through the pack or dat/).
int script_load_path(const char* path);
// Reads script text from memory into the list (appended in file order, without clearing). Control
// bytes are skipped and a line longer than 127 characters is cut, its rest skipped; both are logged
// with the name.
void script_load_text(const char* text, int32_t size, const char* name = "script");

// Scripts are 8-bit text (UTF-8 or ASCII). True when the text is UTF-16 instead, as some editors save
// it: it begins with a UTF-16 byte-order mark, or, without one, a zero byte stands beside most of its
// first characters, always on the same side. Such a text is then logged under its name
// ("WARNING (<name>) >> the script is UTF-16 text ..."); it is read as it is.
bool script_text_utf16(const char* text, int32_t size, const char* name);

// One script line (time, key, value) posted pending at the running time, which it updates, as
// posted by origin; 0 for the line "EOF", else 1. where names where the line came from (an inserted
// file, "cmd") in the log line of a time that does not read.
int script_parse_line(int32_t* time_ms, const char* line, PostOrigin origin, const char* where = nullptr);
// Trims and lower-cases the line in place; comments and empty lines give 1. With split the line
// is cut at ';' and each piece parsed with the same running time.
int script_run_line(int32_t* time_ms, char* line, uint8_t split, PostOrigin origin,
                    const char* where = nullptr);

} // namespace tv
