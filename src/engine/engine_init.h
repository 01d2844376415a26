// Engine initialisation: the settings from the configuration, the replay, and the start of the
// graphics library, text, faders, mixer and MIDI, with short yields between the stages.
#pragma once

namespace tv {

// Returns false when loading was aborted (Esc while loading) at one of its steps.
bool engine_init();
// A loading step: a short yield; false when the show is to stop loading.
bool engine_loading_step();

} // namespace tv
