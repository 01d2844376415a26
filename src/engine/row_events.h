// The interpreter's events that act on the rows: a module put on a row or taken off ("source"), a
// parameter line for a row's module ("state"), and keys played into the rows ("key_down", "key_up").
#pragma once

namespace tv {

// Executes the event when its key is one of these; false for any other key.
bool row_event_dispatch(const char* key, const char* value);

} // namespace tv
