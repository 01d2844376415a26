#include "engine/engine_step.h"

#include "base/engine_settings.h"
#include "base/fft_track.h"
#include "control/event.h"
#include "control/midi_mapper.h"
#include "engine/event_dispatch.h"
#include "engine/key_routing.h"
#include "engine/module_host.h"
#include "engine/replay.h"
#include "engine/show_clock.h"
#include "engine/triggers.h"
#include "mixer/mixer_compose.h"
#include "mixer/mixer_state.h"
#include "mixer/mixer_vars.h"
#include "os/audio.h"
#include "platform/input_devices.h"
#include "platform/music.h"
#include "platform/sound_record.h"

namespace tv {

void engine_printscreen() {
    if (!PRINTSCREEN_REQUEST.load()) return;
    const InputEvent& in = INPUT_EVENT;
    if (!in.ctrl) {
        PRINTSCREEN_REQUEST = 0;
        SNAP_REQUEST = 1;
        if (GUI_SHOWN) GUI_SNAP_REQUEST = 1;
    } else if (in.lctrl && !SAVING_FRAMES) {
        SAVING_FRAMES = 1;
        PRINTSCREEN_REQUEST = 0;
        SAVED_FRAME_COUNT = 0;
    } else if (in.rctrl && !SAVING_FRAMES) {
        PRINTSCREEN_REQUEST = 0;
        clock_toggle_fixed_step();
    }
}

void engine_step() {
    if (MUSIC_KIND != MUSIC_NONE && MUSIC_KIND != MUSIC_FILE_STREAM) sound_module_position();
    clock_step_rate();
    midi_poll();
    input_joystick_poll();
    // The frame's count of posted work starts before anything of this frame posts: the time
    // triggers' events count in it as much as the due events' work.
    event_work_new_frame();
    event_post_mixer_changes();
    trigger_fire(TRIG_TIME, trigger_check);
    event_fire_due(SHOW_TIME_MS, event_filter, event_dispatch);
    FFT_FRAME_INDEX = fft_track_index(SHOW_TIME_MS);
    // The live spectrum of the recording over the first two track frames; without a recording the
    // request fails and changes nothing.
    if (AudioHandle rec = RECORD_CHANNEL.load()) audio_channel_get_fft1024(rec, FFT_FRAMES);
    mixer_compose(FRAME_DELTA_MS);
    engine_printscreen();
    keys_clear_frame();
    SNAP_REQUEST = 0;
    STATE_SNAP_REQUEST = 0;
}

void engine_exit() {
    engine_save_record();
    module_shutdown_all();
}

} // namespace tv
