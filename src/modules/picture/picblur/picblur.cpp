/*
 * Turns the host's module commands into work on the picture bank and on one row's state, and holds
 * the state template that gives new rows their defaults. picblur_dispatch is the way in:
 * initialisation rebuilds the bank and the per-row frames, reset refills the template, and the
 * other commands go on to their own functions. Initialisation has to precede a reset, since the
 * defaults read entry 0 and the reset clears a work frame. A selection runs through picblur_select
 * into picblur_show, which marks it pending; further ones are refused until that mark is cleared.
 */
#include "modules/picture/picblur/picblur.h"

#include <atomic>
#include <cstring>
#include <utility>

#include "base/config.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "modules/picture/picblur/picblur_parts.h"

namespace tv {

using namespace picblur;

namespace {

// The state template: reset fills it, the host copies it into a row at attach.
PicblurState TEMPLATE{};

// The defaults, entry 0 shown and waiting for its first render.
void defaults(PicblurState* st, int32_t row) {
    *st = PicblurState{};
    st->gif_mode = entry_count > 0 ? entries[0].gif : 0;
    st->group = entry_count > 0 ? entries[0].group : 0;
    st->pending = 1;
    st->pos_x = st->pos_y = 0.5f;
    st->blur = 64;
    st->color_cut = 7;
    st->red = st->green = st->blue = 1;
    st->scale = 255;
    st->cached_scale = 255;
    st->cached_pic = -1;
    st->cached_row = static_cast<uint8_t>(row);
    st->scale_anim_time = 1000;
    st->gif_speed = 128;
}

void init() {
    picblur_bank_free(); // what an earlier initialisation left
    // A missing key still reads the list; only the reserved word turns the bank off.
    if (!config_has("picblur_dir") || std::strcmp(config_text("picblur_dir"), "<none>") != 0)
        picblur_read_list("", 0, 0, 0);
    // The fitted copies are sized from the largest entry, so the list has to be read first.
    picblur_fitted_alloc();
    const uint32_t bytes = static_cast<uint32_t>(int64_t{FRAME_WIDTH} * 4 * FRAME_HEIGHT);
    for (uint32_t*& w : work) mem_alloc(&w, bytes);
}

void attach(int32_t row) {
    defaults(&TEMPLATE, row);
    if (row < PICBLUR_ROWS && work[row])
        std::memset(work[row], 0, static_cast<size_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4));
}

void tick(PicblurState* st, int32_t n) {
    for (int32_t i = 0; i < n; ++i) st->rot_pos += 0.0005f;
    const bool shown = st->pic >= 0 && st->pic < entry_count;
    if (shown && entries[st->pic].gif) {
        const PicblurEntry& e = entries[st->pic];
        // At the default speed 128 a frame lasts 64 ms: 128 * 64 / 8192 = 1. The fraction stays in
        // gif_pos, so short ticks add up.
        st->gif_pos += static_cast<float>(st->gif_speed * n) / 8192.0f;
        st->gif_frame =
            e.gif_frame_count > 0 ? util_mod0(util_float_to_int(st->gif_pos), e.gif_frame_count) : 0;
    } else if (st->scale_anim) {
        // A triangle wave between scale and scale_anim_min + 1, one period every scale_anim_time ms.
        if (!st->anim_running) {
            st->anim_running = 1;
            st->anim_start = SHOW_TIME_MS;
        }
        const int32_t t = SHOW_TIME_MS - st->anim_start;
        const int32_t f = st->scale_anim_time, half = f / 2;
        // With f = 1000 and t = 1750, g is 750 and folds to 249; scale 255 and scale_anim_min 0
        // then give 255 - 249 * 254 / 500 = 129.
        int32_t g = util_mod0(t, f);
        if (g > half) g = f - g - 1;
        st->anim_scale = st->scale - util_div0(g * (st->scale - st->scale_anim_min - 1), half);
    } else {
        st->anim_running = 0;
    }
}

// Rows 0 and 1 exchanged their channels: their per-row pictures and sizes go with them.
void swap_rows() {
    // A fitted picture, its capacity and its key describe one buffer and must move together,
    // because picblur_fitted_ensure decides by the capacity whether to reallocate.
    std::swap(fitted[0], fitted[1]);
    std::swap(fitted_capacity[0], fitted_capacity[1]);
    std::swap(fitted_key[0], fitted_key[1]);
    std::swap(kept_width[0], kept_width[1]);
    std::swap(kept_height[0], kept_height[1]);
}

} // namespace

// The index is not checked here, so it must name an existing entry. The release comes first
// because it finds the entry to give back through the old st->pic.
void picblur_show(PicblurState* st, int32_t index) {
    picblur_release(st);
    st->pic = index;
    st->gif_mode = entries[index].gif;
    if (st->gif_mode) {
        st->gif_pos = 0;
        st->gif_frame = 0;
    }
    st->pending = 1;
    st->holds_use = 0;
    // A new selection may try loading again, even of the entry that failed.
    st->load_failed = 0;
}

bool picblur_select(PicblurState* st, int32_t index) {
    if (st->pending || index < 0 || index >= entry_count) return false;
    picblur_show(st, index);
    return true;
}

void picblur_dispatch(uint8_t command, ModuleCall* call) {
    auto* row_state = static_cast<PicblurState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: attach(call->layer); break;
    case MODCMD_TICK:
        if (row_state) tick(row_state, call->time_ms);
        break;
    case MODCMD_INPUT:
        if (row_state) picblur_input(call, row_state);
        break;
    case MODCMD_RENDER:
        if (row_state) picblur_render(call, row_state);
        break;
    case MODCMD_SAVE:
        if (row_state) picblur_save(call, row_state);
        break;
    case MODCMD_PARSE:
        if (row_state) picblur_parse(call, row_state);
        break;
    case MODCMD_DETACH:
        if (row_state) picblur_release(row_state);
        break;
    case MODCMD_SWAP_AB: swap_rows(); break;
    case MODCMD_BUILD_PANEL: picblur_panel(&TEMPLATE, call); break;
    case MODCMD_RELEASE: picblur_panel_release(); break;
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
