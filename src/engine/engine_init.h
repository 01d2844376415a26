// Engine initialisation: the settings from the configuration, the replay, and the start of the
// graphics library, text, faders, mixer and MIDI, with short yields between the stages.
#pragma once

namespace tv {

// Returns false when loading was aborted (Esc while loading) at one of its steps.
bool engine_init();
// A loading step: a short yield; false when the show is to stop loading.
bool engine_loading_step();
// Releases every process-wide table and picture of the engine in the reverse order of their start:
// the module rows, the logo show's pictures, the picture registry, the 3D system and the row table,
// the output shader, the mixer's buffers, the fader maps and channel frames, the font engine, the
// graphics tables, the sound-analysis track, the event list with its variables, and the work frames.
// A later engine_init starts from nothing.
void engine_release();

} // namespace tv
