/*
 * Routes the engine's module commands to the posteffects and holds their initialisation, reset,
 * release and tick. The tick, input and command lines change settings that renders read without a
 * lock, so a shared count of running chains checks that they come between render phases. A reset
 * fills the working copy PFX_EDIT and not the channel's settings record; a caller that wants the
 * defaults there copies them itself, as combo_load_all does.
 */
#include "posteffects/pfx_dispatch.h"

#include <atomic>
#include <cassert>
#include <chrono>
#include <thread>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/log.h"
#include "base/startup_state.h"
#include "gfx/scale.h"
#include "posteffects/pfx_autochange.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_chain.h"
#include "posteffects/pfx_combos.h"
#include "posteffects/pfx_effects.h"
#include "posteffects/pfx_fonts.h"
#include "posteffects/pfx_fx_geometry.h"
#include "posteffects/pfx_fx_vectorize.h"
#include "posteffects/pfx_input.h"
#include "posteffects/pfx_maps.h"
#include "posteffects/pfx_morph.h"
#include "posteffects/pfx_notices.h"
#include "posteffects/pfx_offset_maps.h"
#include "posteffects/pfx_parse.h"
#include "posteffects/pfx_serialize.h"
#include "posteffects/pfx_settings.h"

namespace tv {

namespace {

constexpr int32_t TRIANGULATION_POINTS = 1000;

// Chains rendering now. The settings carry no lock: the frame loop runs the tick, the input and the
// command lines only between render phases, and this checks it.
std::atomic<int32_t> RENDERS_RUNNING{0};
std::atomic<bool> OVERLAP_TOLD{false};

// Reports an overlap but does not wait for the renders to finish. The exchange lets a single
// thread log the warning, once per run; with assertions enabled the program then stops.
void check_between_renders(const char* what) {
    if (RENDERS_RUNNING.load() == 0) return;
    if (!OVERLAP_TOLD.exchange(true))
        log("WARNING (posteffects) >> %s while a channel's chain renders", what);
    assert(!"posteffect settings changed while a chain renders");
}

// Lets the loader splash and the main thread's pump run between loading stages.
void yield() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A count rather than a flag, because the chains of several channels may run at the same time.
void render(ModuleCall* call) {
    RENDERS_RUNNING.fetch_add(1);
    pfx_render(call);
    RENDERS_RUNNING.fetch_sub(1);
}

} // namespace

void pfx_init() {
    // Lets the initialisation run again: the stages below replace frame pointers without freeing
    // them. It also switches PFX_GENS_ALL off, so the configuration must be read after it.
    pfx_release();
    pfx_alloc_channel_frames();
    pfx_fill_grey3();
    pfx_alloc_lens_twirl_maps();
    yield();
    // Every channel starts with the same two maps: built once, copied to the others.
    pfx_build_twirl_map(0, PFX_LENS_SIDE, PFX_LENS_SIDE, 0.5f);
    pfx_build_lens_map(0, PFX_LENS_SIDE, PFX_LENS_SIDE, 0.25f);
    pfx_copy_lens_twirl_maps(0);
    yield();
    PFX_FONT_COUNT = 0;
    pfx_load_fonts();
    pfx_fill_row_offset();
    pfx_load_emboss_light();
    yield();
    pfx_alloc_emboss_tables();
    pfx_build_absdiff_table();
    pfx_alloc_buffers();
    yield();
    pfx_build_block_tables();
    // The far corner is the last pixel, not the size: a 640 x 480 frame passes 639 and 479.
    pfx_tri_init(TRIANGULATION_POINTS, 0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1);
    gfx_build_bilinear(BILINEAR_WEIGHTS2);
    yield();
    PFX_OFFSET_COUNT = 0;
    pfx_alloc_offset_maps();
    pfx_load_offset_maps();
    for (PfxRuntime& r : PFX_RUNTIME) pfx_runtime_defaults(&r);
    // Combos loaded before this point are lost, so combo_load_all has to come after the
    // initialisation.
    combo_clear_all();
    yield();
    if (config_has("posteffects_gens_all")) PFX_GENS_ALL = 1;
}

void pfx_reset(int32_t channel) {
    pfx_settings_defaults(&PFX_EDIT);
    if (GUI_SHOWN) {
        pfx_layout_pipeline();
        PFX_PANEL_REFRESH = 1;
    }
    PFX_PIPELINE_CHANGED = 1;
    // A channel number outside the range still resets the working copy above, but touches no
    // channel's state.
    if (channel < 0 || channel >= PFX_CHANNELS) return;
    pfx_runtime_defaults(&PFX_RUNTIME[channel]);
    pfx_clear_channel_buffers(channel);
}

void pfx_release() {
    pfx_tri_release();
    combo_clear_all();
    pfx_release_buffers();
    pfx_notices_clear();
    // The generator switch the initialisation set from the configuration goes with it.
    PFX_GENS_ALL = 0;
}

void pfx_release_buffers() {
    pfx_free_channel_buffers();
    pfx_free_maps();
    pfx_free_fonts();
    pfx_free_offset_maps();
}

void pfx_tick(ModuleCall* call) {
    auto* s = static_cast<PfxSettings*>(call->layer_state);
    if (!s) return;
    const int32_t channel = call->layer;
    // A channel number past the last one has no runtime record; it skips the morph and the
    // autochange but still scrolls and steps its generators.
    const PfxRuntime* runtime = channel < PFX_CHANNELS ? &PFX_RUNTIME[channel] : nullptr;
    if (runtime && runtime->morph_running) {
        // A true result ends the tick before the generators step; on false they step as usual.
        if (pfx_morph_tick(call)) return;
    } else {
        // The scroll and the autochange wait while a morph runs.
        pfx_shift_scroll(s, call->time_ms);
        if (runtime && runtime->autochange) pfx_autochange_tick(call);
    }
    for (Generator& g : s->gen) gen_step(&g, call->time_ms, 1);
}

void pfx_dispatch(uint8_t command, ModuleCall* call) {
    switch (command) {
    case PFXCMD_INIT: pfx_init(); break;
    case PFXCMD_RESET: pfx_reset(call->layer); break;
    case PFXCMD_TICK:
        check_between_renders("a tick");
        pfx_tick(call);
        break;
    case PFXCMD_INPUT:
        check_between_renders("an input");
        pfx_input(call);
        break;
    case PFXCMD_RENDER: render(call); break;
    case PFXCMD_SAVE: pfx_serialize(call); break;
    case PFXCMD_PARSE:
        check_between_renders("a command line");
        pfx_parse(call);
        break;
    case PFXCMD_RELEASE: pfx_release(); break;
    case PFXCMD_SWAP01: pfx_swap_channels01(); break;
    default: break;
    }
    // Answered after every command, even one that did nothing. The caller gets the address of the
    // working copy itself, so its content changes with the next reset.
    call->state = &PFX_EDIT;
    call->state_size = static_cast<int32_t>(sizeof PFX_EDIT);
    call->pfx_status = PFX_EDIT.screenshot_present;
}

} // namespace tv
