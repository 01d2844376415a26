// The fatal message of a start-up failure: always on standard error, and in a box when a display is there.
#pragma once

#include <atomic>
#include <string>

namespace tv {

extern const char* const FATAL_PACK_TEXT; // the data pack did not open or failed its checks

// Shows a box with one OK button; false when no display is there. Installed by the window layer.
using FatalBoxHook = bool (*)(const char* text, const char* caption);
extern std::atomic<FatalBoxHook> FATAL_BOX_HOOK;

// "Morvax Tarvelin " followed by the engine version.
std::string fatal_caption();
// Writes the text as one line to standard error, then shows it in the box (when the hook is installed).
// Returns whether the box was shown.
bool fatal_box(const char* text);

} // namespace tv
