// The replay: the control script that drives the show, where the show clock starts, the sound-analysis
// track, and the recording written at the end.
#pragma once

#include <string>

namespace tv {

// A script file by its path that replaces the configured "replay" script (tvframe's own script);
// empty for the configured one.
extern std::string REPLAY_FILE;

// The first step of engine initialisation: seeds the random numbers, allocates the work frames and the
// held frames, loads
// the "replay" script and sets the clock's start from its first "start" event (or the restart time),
// and loads "fft_25.data".
void engine_init_replay();
// Writes the recorded events to the "record" file unless recording is off.
void engine_save_record();

} // namespace tv
