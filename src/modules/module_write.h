// Saving parameter lines: a module formats each line and hands it to the call record's line writer.
#pragma once

namespace tv {

// Formats one line (at most 255 characters, longer lines are cut) and hands it to the writer.
void module_write_line(void (*write_line)(const char* line), const char* format, ...)
    __attribute__((format(printf, 2, 3)));

} // namespace tv
