// The fatal message of a start-up failure: a box when a display is there, and always standard error.
#pragma once

#include <string>

namespace tv {

extern const char* const FATAL_PACK_TEXT; // the data pack did not open or failed its checks

// "Morvax Tarvelin " followed by the engine version.
std::string fatal_caption();
// Writes the text as one line to standard error and shows it in a box when a display is there.
// Returns whether the box was shown.
bool fatal_box(const char* text);

} // namespace tv
