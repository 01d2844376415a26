// A modal message box with one OK button, on the desktop when there is one.
#pragma once

namespace tv {

// Shows the box and waits for OK; false when no display is there (or the box could not be shown).
// A dummy or offscreen video driver counts as no display.
bool message_box_show(const char* caption, const char* text);

} // namespace tv
