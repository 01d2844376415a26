/*
 * Sets up and tears down what the clip player's rows have in common, and routes each host command
 * to the function that handles it. Init first releases everything, then reads the clip lists and
 * allocates the shared frame and the previews. Commands for a row act on the state passed in the
 * call and are skipped when there is none. Reset fills the template from which new rows are
 * copied.
 */
#include "modules/picture/aviplay/aviplay.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "modules/picture/aviplay/aviplay_parts.h"

namespace tv {

namespace aviplay {
FrameShare share;
uint32_t* preview[AVIPLAY_ROWS] = {};
uint8_t preview_made[AVIPLAY_ROWS] = {};
uint8_t button_lit[AVIPLAY_BUTTONS] = {};
} // namespace aviplay

using namespace aviplay;

namespace {

// The state template: reset fills it, the host copies it into a row at attach.
AviplayState TEMPLATE{};

void defaults(AviplayState* st) {
    std::memset(static_cast<void*>(st), 0, sizeof *st);
    // Zero is a valid clip, position and time, so "none" has to be -1 and is set after the memset.
    st->clip = -1;
    st->last_shown = -1;
    st->loop_start = st->loop_end = -1;
    st->speed_pending = -1;
    st->group_interval = 10000;
    st->crossfade = 1;
    st->switch_time = -1;
    st->fade_ms = 1000;
}

// Takes the lock because rows reach the buffer and its flags together; the -1 values match no clip
// or position.
void share_clear() {
    std::lock_guard<std::mutex> lock(share.lock);
    mem_release(&share.buffer);
    share.requested = share.ready = 0;
    share.clip = share.frame = share.ready_clip = share.ready_frame = -1;
}

void release() {
    aviplay_panel_release();
    aviplay_sound_free();
    aviplay_bank_clear();
    share_clear();
    for (uint32_t*& p : preview) mem_release(&p);
    std::memset(preview_made, 0, sizeof preview_made);
    aviplay_input_reset();
    avi_exit();
}

void init() {
    release(); // what an earlier initialisation left
    // Comes before the thumbnails, which may need to decode a clip's middle frame.
    avi_init();
    aviplay_read_lists();
    log("> aviplay < %d clips", static_cast<int>(bank.clip_count));
    if (GUI_SHOWN) aviplay_thumbnails();
    {
        std::lock_guard<std::mutex> lock(share.lock);
        // The size is multiplied in 64 bits and narrowed at the end, 4 bytes a pixel.
        mem_alloc(&share.buffer, static_cast<uint32_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4));
    }
    for (uint32_t*& p : preview) mem_alloc(&p, AVIPLAY_PREVIEW_W * AVIPLAY_PREVIEW_H * 4);
}

// After a channel copy the other row holds this row's reader and sound: this row opens the clip anew.
void reattach(AviplayState* st) {
    if (st->clip < 0 || st->clip >= bank.clip_count) return;
    ClipEntry* c = &bank.clips[st->clip];
    // The copied reader is wiped, not closed: it still belongs to the other row, and closing it
    // here would take the clip away from that row.
    std::memset(static_cast<void*>(&st->reader), 0, sizeof st->reader);
    // Number 0 gives up the claim to the sound, which the other row started.
    st->sound_owner = 0;
    st->frame = nullptr;
    if (!clip_open(c, &st->reader)) {
        st->clip = -1;
        return;
    }
    // Counted only after the clip has opened; on failure the row holds no clip and must not appear
    // among its users.
    std::atomic_ref<int32_t>(c->users).fetch_add(1);
}

} // namespace

void aviplay_dispatch(uint8_t command, ModuleCall* call) {
    auto* st = static_cast<AviplayState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET:
        defaults(&TEMPLATE);
        aviplay_sound_free();
        break;
    case MODCMD_TICK:
        if (st) aviplay_tick(st, call->layer, call->time_ms);
        break;
    case MODCMD_INPUT:
        if (st) aviplay_input(call, st);
        break;
    case MODCMD_RENDER:
        if (st) aviplay_render(call, st);
        break;
    case MODCMD_SAVE:
        if (st) aviplay_save(call, st);
        break;
    case MODCMD_PARSE:
        if (st) aviplay_parse(call, st);
        break;
    case MODCMD_DETACH:
        if (st) aviplay_release_clip(st, call->layer);
        break;
    case MODCMD_REATTACH:
        if (st) reattach(st);
        break;
    case MODCMD_RELEASE: release(); break;
    case MODCMD_BUILD_PANEL: aviplay_panel(call, &TEMPLATE); break;
    default: break;
    }
    // The row is shown alone while its clip asks for it.
    call->flag = st ? st->direct_stream : 0;
    // Set for every command, so the host learns the template and its size from whichever call it
    // makes.
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
