// The right-Ctrl keys of the fader rows, state browsing and the typed command line.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/files.h"
#include "base/log.h"
#include "base/mixer_flags.h"
#include "base/snap_requests.h"
#include "control/event.h"
#include "control/script_load.h"
#include "engine/engine_step.h"
#include "engine/mixer_keys.h"
#include "engine/show_clock.h"
#include "mixer/mixer_midi.h"
#include "mixer/mixer_state.h"
#include "platform/display_list.h"
#include "platform/input_devices.h"
#include "platform/music.h"

namespace tv {

uint8_t COMMAND_LINE_MODE = 0;
uint8_t COMMAND_LINE_ACTIVE = 0;
char COMMAND_LINE_TEXT[COMMAND_LINE_SIZE] = {};
int32_t BROWSE_INDEX = 0;
int32_t RIGHT_KEY_TIME = 0;
std::atomic<uint8_t> DISPLAY_REBUILD_REQUEST{0};

namespace {
// The next (forward) or previous state file of the browse folder is inserted when its event fires.
void browse(bool forward) {
    const char* dir = config_text("browse_states_dir");
    if (!dir) dir = "";
    char text[300];
    std::snprintf(text, sizeof text, "%s*.tvs", dir);
    const DatName pattern = file_dat_name(FileOrigin{"browse_states_dir"}, text);
    const int32_t count = file_count_matches(pattern);
    if (count <= 0) return;
    // Both directions wrap: with 5 files, forward from 4 gives 0 and backward from 0 gives 4. The
    // index moves before it is used, so from the initial 0 a forward step inserts the second
    // match.
    if (forward)
        BROWSE_INDEX = BROWSE_INDEX >= count - 1 ? 0 : BROWSE_INDEX + 1;
    else
        BROWSE_INDEX = BROWSE_INDEX <= 0 ? count - 1 : BROWSE_INDEX - 1;
    // After the folder shrank the index may still lie past its last file: no path is formed then.
    if (BROWSE_INDEX >= count) return;
    const char* name = file_match_name(pattern, BROWSE_INDEX);
    if (!name) return;
    char path[600];
    std::snprintf(path, sizeof path, "%s\\%s", dir, name);
    log("%s", path);
    event_post(SHOW_TIME_MS.load(), "insert", path, 0, POST_DIRECT);
}

void toggle_type(int32_t type) {
    // The types exclude each other, and choosing the active one again switches back to 0.
    MIXER.time_distort_type = MIXER.time_distort_type == type ? 0 : type;
}
} // namespace

void mixer_right_ctrl_key(uint8_t key) {
    switch (key) {
    // Only raises the request; the rebuild itself happens in mixer_display_poll on the display
    // thread.
    case '1': DISPLAY_REBUILD_REQUEST = 1; break;
    case 'B': MONOSCOPE_ON ^= 1; break;
    case 'C': MIXER.key_level_clear ^= 1; break;
    case 'G': MIXER.gray ^= 1; break;
    case 'I': COMMAND_LINE_MODE ^= 1; break;
    case 'M':
        if (const char* music = config_text("music_hotkey")) sound_music_play_path(music);
        break;
    case 'Q': browse(false); break;
    case 'W': browse(true); break;
    case 'R':
        mixer_reset();
        COMMAND_LINE_MODE = 0;
        BROWSE_INDEX = 0;
        MONOSCOPE_ON = 0;
        break;
    case 'S':
        STATE_SNAP_REQUEST = 1;
        if (GUI_SHOWN) GUI_STATE_SNAP_REQUEST = 1;
        break;
    case 'T': toggle_type(1); break;
    case 'Y': toggle_type(2); break;
    case 'U': toggle_type(3); break;
    case 'Z': MIXER.scanline_on ^= 1; break;
    default: break;
    }
}

void mixer_display_poll() {
    // Reading and clearing are one atomic step: several presses before a poll cause one rebuild,
    // and a press during the rebuild stays set for the next poll.
    if (!DISPLAY_REBUILD_REQUEST.exchange(0)) return;
    display_release_all();
    display_recreate();
    display_recreate_output();
}

void mixer_keys_clear() {
    COMMAND_LINE_MODE = 0;
    COMMAND_LINE_ACTIVE = 0;
    std::memset(COMMAND_LINE_TEXT, 0, sizeof COMMAND_LINE_TEXT);
    // Without this, typed characters would still be appended to the cleared text.
    TYPED_CHAR_HOOK = nullptr;
    BROWSE_INDEX = 0;
    RIGHT_KEY_TIME = 0;
}

void mixer_type_char(char ch) {
    const size_t len = std::strlen(COMMAND_LINE_TEXT);
    if (ch == 8) {
        if (len > 0) COMMAND_LINE_TEXT[len - 1] = 0;
        return;
    }
    // The 65-byte buffer holds 64 characters and the terminator; further ones are dropped. Enter
    // is not stored because command_line acts on it.
    if (ch == 13 || len >= COMMAND_LINE_SIZE - 1) return;
    COMMAND_LINE_TEXT[len] = ch;
    // Opening a line zeroes only the first byte, so older text still lies behind it. Without this
    // terminator, typing "x" over an old "abc" would read "xbc".
    COMMAND_LINE_TEXT[len + 1] = 0;
}

} // namespace tv
