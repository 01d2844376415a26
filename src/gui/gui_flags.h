// GUI state that the engine, the posteffects and the live control screen share, kept below all of
// them.
#pragma once

#include <cstdint>

namespace tv {

extern uint8_t RENDER_ALL; // every channel rendered every frame (the GUI's previews)

// The map index each fader panel's map preview drew last (faders 1 to 3); a preview redraws when its
// fader's map differs, and -1 makes it redraw.
extern int32_t GUI_FADER_MAP_SHOWN[3];
// The fader snap wrote a new picture into fader 1's map: the previews of faders 1 and 2 count as
// showing map 1, so they redraw unless their map is 1.
void gui_fader_snap_marks();

} // namespace tv
