// The show's music: one file stream, started at the show clock's offset.
#pragma once

#include <cstdint>

#include "os/audio.h"

namespace tv {

constexpr int32_t MUSIC_NONE = -1;
constexpr int32_t MUSIC_FILE_STREAM = 0;

extern int32_t MUSIC_KIND;       // MUSIC_NONE or MUSIC_FILE_STREAM (tracker music is not offered)
extern AudioHandle MUSIC_STREAM; // 0 when none
extern int32_t MODULE_ORDER;     // tracker position last processed; stays -1
extern int32_t MODULE_ROW;

// Byte position (16-bit stereo at 44100 Hz) of a show time in milliseconds: 176.4 bytes a millisecond.
int64_t sound_music_start_byte(int32_t ms);

// Starts the file (path as the configuration gives it, relative to the current folder) at
// SHOW_TIME_OFFSET; a file that does not open leaves the show silent without a log line.
void sound_music_play(const char* path);
void sound_music_stop();
void sound_music_rewind();
// Position report of tracker music; no tracker music is offered, so there is nothing to report.
void sound_module_position();

} // namespace tv
