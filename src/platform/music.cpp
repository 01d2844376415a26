#include "platform/music.h"

#include <string>

#include "base/config.h"
#include "base/file_check.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "base/show_time.h"

namespace tv {

int32_t MUSIC_KIND = MUSIC_NONE;
AudioHandle MUSIC_STREAM = 0;
int32_t MODULE_ORDER = -1;
int32_t MODULE_ROW = -1;
TrackerInstrument TRACKER_INSTRUMENTS[TRACKER_INSTRUMENT_COUNT];

int64_t sound_music_start_byte(int32_t ms) {
    // Single-precision constants, the product taken in double: 90 000 ms gives byte 15 876 000.
    double bytes = double(ms) * double(0.001f) * double(44100.0f) * double(4.0f);
    return static_cast<int64_t>(bytes);
}

bool sound_music_play_path(const char* path, std::string* why) {
    sound_music_stop();
    if (!path) path = "";
    std::string reason;
    if (!file_host_exists(path)) {
        // Said before anything the sound output might answer, which is not the cause.
        reason = "does not exist";
        log("> MUSIC < %s does not exist; the show goes on without music", path);
    } else if (!file_path_regular(path)) {
        // The decoder opens the file itself: a FIFO or a device in its place would block the engine.
        reason = "cannot be played (not a regular file, or too large)";
        logf("> MUSIC < %s cannot be played; the show goes on without music", path);
    } else if (!audio_is_init()) {
        // No fault of the file's (a frame renderer plays without sound): *why stays as it is.
        log("> MUSIC < %s cannot be played (the sound output is not started); the show goes on without music",
            path);
        return false;
    } else {
        std::string output;
        MUSIC_STREAM = audio_stream_create_file(path, 0, &output);
        if (!MUSIC_STREAM) {
            reason = "cannot be played (" + output + ")";
            log("> MUSIC < %s cannot be played (%s); the show goes on without music", path, output.c_str());
        }
    }
    if (!reason.empty()) {
        if (why) *why = reason;
        return false;
    }
    int64_t start = sound_music_start_byte(SHOW_TIME_OFFSET);
    MUSIC_KIND = MUSIC_FILE_STREAM;
    audio_channel_play(MUSIC_STREAM, true);
    if (start > 0) audio_channel_set_position(MUSIC_STREAM, uint64_t(start));
    if (config_has("music_loop")) audio_channel_flags(MUSIC_STREAM, AUDIO_SAMPLE_LOOP, AUDIO_SAMPLE_LOOP);
    logf("> MUSIC < playing stream %s", path);
    return true;
}

bool sound_music_play(const ShowName& name, std::string* why) {
    return name.ok() && sound_music_play_path(name.c_str(), why);
}

void sound_music_stop() {
    if (MUSIC_KIND == MUSIC_NONE) return;
    audio_channel_stop(MUSIC_STREAM);
    if (MUSIC_KIND == MUSIC_FILE_STREAM) audio_stream_free(MUSIC_STREAM);
    MUSIC_STREAM = 0;
    MUSIC_KIND = MUSIC_NONE;
}

void sound_music_rewind() {
    if (MUSIC_STREAM) audio_channel_set_position(MUSIC_STREAM, 0);
}

void sound_module_position() {}

void sound_tracker_reset() {
    MODULE_ORDER = -1;
    MODULE_ROW = -1;
    for (TrackerInstrument& slot : TRACKER_INSTRUMENTS) slot = TrackerInstrument{};
}

} // namespace tv
