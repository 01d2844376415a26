/*
 * Loads the logo show's resources, advances its animation and hands each frame to morvax_render().
 * There is one STATE for the whole module, and each command returns its address. Initialisation
 * must come before rendering, as it loads the pictures and allocates the trail buffer. A reset
 * from another thread only raises a flag, which leaves STATE to the thread that ticks.
 */
#include "modules/presentation/morvax/morvax.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "base/frames.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "gfx/matrix3d.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"

namespace tv {

MorvaxData MORVAX{};

const char* const MORVAX_TEXT[] = {
    "_MORVAX    TARVELIN 0.77.0.0 beta",
    "_",
    "_realtime visuals for four channels",
    "_",
    "!code, pictures, models and music",
    "_made by the tarvelin crew",
    "_",
    "!built with",
    "_zlib, libjpeg, freetype, sdl2,",
    "_ffmpeg, fftw and rtmidi",
    "_",
    "!greetings",
    "_to everyone who plays visuals live",
    "_",
    nullptr,
};

namespace {

MorvaxState STATE{};
std::atomic<bool> RESET_ASKED{false};

void init() {
    // Frees an earlier load first, so initialising twice does not leak.
    morvax_release();
    file_load_picture(file_dat_name(FileOrigin{"morvax"}, "morvax\\txt3.tga"), &MORVAX.strip);
    sys3d_scene_load(file_dat_name(FileOrigin{"morvax"}, "morvax\\morvax.3d"), &MORVAX.scene);
    file_load_picture(file_dat_name(FileOrigin{"morvax"}, "morvax\\fontterminal12.tga"), &MORVAX.font);
    file_load_picture(file_dat_name(FileOrigin{"morvax"}, "morvax\\tarv_logo.tga"), &MORVAX.logo);
    mem_alloc(&MORVAX.trail, static_cast<uint32_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4));
}

void reset() {
    STATE = MorvaxState{};
    // The trail is null before initialisation and after a release, when a reset may still arrive.
    if (MORVAX.trail)
        std::memset(MORVAX.trail, 0, static_cast<size_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4));
    sys3d_mat_identity(STATE.camera);
    sys3d_mat_translate(STATE.camera, 0, 0, -200);
}

void tick(int32_t t) {
    // The exchange reads and clears the flag in one step, so several requests before a tick cause
    // one reset.
    if (RESET_ASKED.exchange(false)) reset();
    STATE.angle_z += static_cast<float>(t) * 0.005f;
    STATE.angle_x += static_cast<float>(t) * 0.0115f;
    STATE.wobble += static_cast<float>(t) * -0.0075f;
    STATE.pulse += static_cast<float>(t) * 0.0245436926015625f;
    // Advances once per call whatever t is, unlike the other values, which scale with it.
    STATE.beat = static_cast<uint8_t>((STATE.beat + 1) & 31);
    STATE.scroll_row = (STATE.scroll_row + t) % 128;
}

} // namespace

void morvax_release() {
    gfx_pic_free(&MORVAX.strip);
    gfx_pic_free(&MORVAX.font);
    gfx_pic_free(&MORVAX.logo);
    sys3d_scene_release(&MORVAX.scene);
    std::free(MORVAX.trail);
    // Clearing the pointer makes a second release harmless for the trail and lets reset() skip it.
    MORVAX.trail = nullptr;
}

void morvax_request_reset() {
    RESET_ASKED.store(true);
}

void morvax_dispatch(uint8_t command, ModuleCall* call) {
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_TICK: tick(call->time_ms); break;
    case MODCMD_RENDER:
        if (call->frame) morvax_render(&STATE, call->layer, call->frame);
        break;
    default: break;
    }
    call->state = &STATE;
    call->state_size = sizeof STATE;
}

} // namespace tv
