/*
 * Brings the engine up in a fixed order and takes it down again. engine_init reads the settings,
 * runs the start stages with a loading step after each, then loads the output shader and sets the
 * input record to its starting state. When a loading step reports a stop, it returns false at once
 * and leaves what has been started in place; the engine thread then calls engine_release, which is
 * also the last part of a normal shutdown.
 */
#include "engine/engine_init.h"

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/fft_track.h"
#include "base/files.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/mixer_flags.h"
#include "base/snap_requests.h"
#include "base/startup_state.h"
#include "control/event.h"
#include "control/midi_mapper.h"
#include "control/script_defines.h"
#include "engine/engine_hooks.h"
#include "engine/live_screen_hooks.h"
#include "engine/mixer_keys.h"
#include "engine/module_host.h"
#include "engine/replay.h"
#include "gfx/gfx_init.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/pipeline3d.h"
#include "gfx/registry.h"
#include "gfx/row_table.h"
#include "gfx/text_ttf.h"
#include "gui/panel.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_output.h"
#include "mixer/mixer_state.h"
#include "modules/presentation/morvax/morvax.h"
#include "os/time.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"
#include "platform/music.h"
#include "posteffects/pfx_dispatch.h"

namespace tv {

// Sleeps first and reads the flags afterwards, so a stop asked for during the sleep is seen in the
// same step.
bool engine_loading_step() {
    os_sleep_ms(1);
    return !LOADING_ABORTED.load() && QUIT_STATE.load() != 2;
}

namespace {

void load_output_shader() {
    if (!config_has("output_shader")) return;
    // The tests run left to right, so the picture's fields are looked at only after a load that
    // returned 0. The picture must be 32-bit and exactly the size of the frame; it is not scaled
    // to fit.
    if (file_load_picture(file_dat_name(FileOrigin{"output_shader"}, config_text("output_shader")),
                          &OUTPUT_SHADER) != 0 ||
        OUTPUT_SHADER.kind != PIC_32 || OUTPUT_SHADER.width != FRAME_WIDTH ||
        OUTPUT_SHADER.height != FRAME_HEIGHT) {
        log("! output_shader in wrong format, needed in render resolution!");
        gfx_pic_free(&OUTPUT_SHADER);
    }
}

// The input record cleared, with the pointer of the current input and of all seven views at the
// frame's centre, and the key and panel flags beside it cleared: the mixer keys' state, the GUI's
// keys-taken flag and its snapshot flashes.
void input_record_start() {
    INPUT_EVENT = InputEvent{};
    // Whole-number halves: a 1280x720 frame puts the pointer at 640, 360.
    int32_t x = FRAME_WIDTH / 2, y = FRAME_HEIGHT / 2;
    ENGINE_POINTER = InputPointer{};
    ENGINE_POINTER.x = x;
    ENGINE_POINTER.y = y;
    INPUT_SETS = InputSets{};
    for (int i = 0; i < INPUT_CONTEXT_SETS; ++i) {
        INPUT_SETS.x[i] = x;
        INPUT_SETS.y[i] = y;
    }
    mixer_keys_clear();
    GUI_KEYS_TAKEN = 0;
    GUI_SNAP_REQUEST = 0;
    GUI_STATE_SNAP_REQUEST = 0;
}

} // namespace

// Also runs after a load that stopped early, even before engine_init was reached, so each release
// called here has to cope with a part that was never started.
void engine_release() {
    live_screen_engine_release();
    module_host_reset();
    morvax_release();
    pfx_release();
    picreg_clear();
    sys3d_release();
    gfx_free_row_table();
    gfx_pic_free(&OUTPUT_SHADER);
    mixer_release();
    fader_release();
    text_release();
    gfx_release();
    fft_track_free();
    event_list_clear();
    script_defines_clear();
    engine_free_frames();
    channel_held_free();
}

bool engine_init() {
    engine_hooks_install();
    engine_settings_clear();
    // Drops a picture left from an earlier start, since load_output_shader returns without
    // touching it when the setting is absent.
    gfx_pic_free(&OUTPUT_SHADER);
    engine_init_replay();
    log("> engine < init %dx%d", FRAME_WIDTH, FRAME_HEIGHT);
    engine_settings_displays();
    engine_settings_output();
    engine_settings_timing();
    // The stages run in array order. mixer_init and mixer_reset share one stage, so loading cannot
    // stop between them.
    void (*const stages[])() = {gfx_init,
                                text_init,
                                fader_init,
                                [] {
                                    mixer_init();
                                    mixer_reset();
                                },
                                [] {},
                                midi_mapper_init};
    for (auto stage : stages) {
        stage();
        if (!engine_loading_step()) return false;
    }
    // Comes after the stages, so the graphics library is up before the picture is loaded, and an
    // aborted start does not load it.
    load_output_shader();
    engine_settings_shift();
    input_record_start();
    MIXER_LAYOUT = 0;
    sound_tracker_reset();
    MUSIC_KIND = MUSIC_NONE;
    engine_settings_options();
    // One more step, so an abort during the work after the stages still makes the start fail.
    return engine_loading_step();
}

} // namespace tv
