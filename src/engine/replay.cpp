/*
 * Sets the starting state of a show and saves its events afterwards. Initialisation loads the
 * script before it looks up the "start" event, since SHOW_TIME_MS and SHOW_TIME_OFFSET are derived
 * from that event. A configured restart time then replaces the offset alone. With neither
 * REPLAY_FILE nor a "replay" setting, the whole clock setup is skipped. Saving needs a "record"
 * setting and NO_RECORD clear.
 */
#include "engine/replay.h"

#include <ctime>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/fft_track.h"
#include "base/fields.h"
#include "base/file_names.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/random.h"
#include "base/show_time.h"
#include "control/event.h"
#include "control/script_load.h"
#include "control/script_save.h"
#include "control/script_time.h"
#include "engine/show_clock.h"

namespace tv {

std::string REPLAY_FILE;

namespace {
// The restart time: milliseconds, or a clock time as the setup screen writes it ("00:01:00.000"); any
// other text is read as the number it begins with, as before, and told.
int32_t restart_time() {
    const char* text = config_text("restart_time");
    // A missing setting becomes empty text here, because a std::string must not be built from a
    // null pointer.
    const std::string value = field_first(text ? text : "");
    if (script_clock_field_reads(value)) return script_parse_clock_time(value.c_str());
    const int32_t ms = config_int("restart_time");
    if (!util_is_whole_number(value))
        log(">> RESTART: \"%s\" is no time (milliseconds or hh:mm:ss.mmm), read as %d", value.c_str(), ms);
    return ms;
}
} // namespace

void engine_init_replay() {
    rand_seed(static_cast<uint32_t>(std::time(nullptr)));
    engine_alloc_frames();
    channel_held_alloc();
    const bool own_file = !REPLAY_FILE.empty();
    if (own_file || config_has("replay")) {
        const char* name = own_file ? REPLAY_FILE.c_str() : config_text("replay");
        logf("> REPLAY < %s", name);
        if (own_file)
            script_load_path(name);
        else
            script_load(file_dat_name(FileOrigin{"replay"}, name));
        // A negative start stays in SHOW_TIME_MS, but the offset stops at 0: -500 gives -500 and
        // 0.
        int32_t start = event_find_time("start");
        SHOW_TIME_MS = start;
        SHOW_TIME_OFFSET = start < 0 ? 0 : start;
        if (config_has("restart")) {
            if (config_has("restart_time")) {
                SHOW_TIME_OFFSET = show_time_clamp(restart_time());
                event_post(SHOW_TIME_OFFSET, "restart", nullptr, 1, POST_DIRECT);
                log(">> RESTART = %d", SHOW_TIME_OFFSET);
            } else {
                log("!! NO_RESTART_TIME !!");
            }
        }
        // Events before the offset count as done, so they do not play on a late start. The bound
        // is one less than the offset to spare events due exactly then, the posted "restart" among
        // them: for 60000 it is 59999.
        if (SHOW_TIME_OFFSET > 0) event_mark_done_until(SHOW_TIME_OFFSET - 1);
    }
    if (config_has("saveavi")) SAVING_FRAMES = 1;
    fft_track_load(file_dat_name(FileOrigin{"fft_data"}, "fft_25.data"));
}

void engine_save_record() {
    if (config_has("record") && !NO_RECORD)
        script_save(file_dat_name(FileOrigin{"record"}, config_text("record")));
}

} // namespace tv
