// Writing the event list as a control script.
#pragma once

#include "base/file_names.h"

namespace tv {

// Writes every event, oldest first, to a new file under dat/ (a free numbered name when it exists),
// ending with "EOF"; 1 when written, 0 when the file could not be created or written.
int script_save(const DatName& name);

} // namespace tv
