// Stand-ins for the control services that are not built yet: the key routing's part of the end of a
// frame logs once that it is not built yet.
#pragma once

namespace tv {

// The end of a frame: the MIDI knobs are cleared; the rest of the per-frame input belongs to the key
// routing.
void keys_clear_frame();

} // namespace tv
