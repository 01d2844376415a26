// The show's music: one file stream, started at the show clock's offset.
#pragma once

#include <cstdint>
#include <string>

#include "base/file_names.h"
#include "os/audio.h"

namespace tv {

constexpr int32_t MUSIC_NONE = -1;
constexpr int32_t MUSIC_FILE_STREAM = 0;

extern int32_t MUSIC_KIND;       // MUSIC_NONE or MUSIC_FILE_STREAM (tracker music is not offered)
extern AudioHandle MUSIC_STREAM; // 0 when none
extern int32_t MODULE_ORDER;     // tracker song position (order and row) last announced; -1 at start
extern int32_t MODULE_ROW;

// The tracker music's instrument slots, as the script's instrument events set them. No tracker music
// plays, so only those events and the instrument triggers use them.
struct TrackerInstrument {
    int32_t on;
    int32_t volume;
    int32_t note;
    uint8_t fired; // set when the instrument starts, cleared by the trigger that sees it
};
constexpr int32_t TRACKER_INSTRUMENT_COUNT = 64;
extern TrackerInstrument TRACKER_INSTRUMENTS[TRACKER_INSTRUMENT_COUNT];

// Song position -1, every instrument slot cleared.
void sound_tracker_reset();

// Byte position (16-bit stereo at 44100 Hz) of a show time in milliseconds: 176.4 bytes a millisecond.
int64_t sound_music_start_byte(int32_t ms);

// Starts the file (path as the configuration gives it, relative to the current folder) at
// SHOW_TIME_OFFSET; true when it plays. Music that does not play leaves the show silent, with a log
// line naming the file and the cause (first of all a file that does not exist); false, with the
// cause of the file's in *why when given ("does not exist", "cannot be played (...)"); without a
// sound output the file is not at fault, and *why is left as it is.
bool sound_music_play_path(const char* path, std::string* why = nullptr);
// The music a control script names, as the gate let it through (file_show_folder_name): played as
// sound_music_play_path plays it; a refused name (the gate has logged it) plays nothing, false with
// *why left as it is, and the music goes on.
bool sound_music_play(const ShowName& name, std::string* why = nullptr);
void sound_music_stop();
void sound_music_rewind();
// Position report of tracker music; no tracker music is offered, so there is nothing to report.
void sound_module_position();

} // namespace tv
