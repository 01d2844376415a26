// The interpreter's events that act on the rows: a module put on a row or taken off ("source"), a
// parameter line for a row's module ("state"), and keys played into the rows ("key_down", "key_up").
#pragma once

#include <cstdint>
#include <string_view>

#include "control/event.h"

namespace tv {

// The row the word names among the row words taken (RowWords, engine/key_routing.h); -1 when it
// names none, and the event's line is named in the log with the unknown row.
int32_t row_event_row(const Event* event, std::string_view word, uint8_t words);

// Executes the event when its key is one of these; false for any other key. A row, module or line
// it cannot use is named in the log (control/script_notices.h).
bool row_event_dispatch(const Event* event);

} // namespace tv
