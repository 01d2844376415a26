/*
 * Holds two tables of callbacks through which the mixer calls out, both filled from the start with
 * defaults, so the calls work before others are installed; mixer_hooks_clear brings the defaults
 * back.
 */
#include "mixer/mixer_hooks.h"

namespace tv {

namespace {
void no_tick(int32_t, int32_t) {}
int32_t no_exclusive_row() {
    return -1;
}
void no_render(int32_t, FrameSlot*, uint8_t) {}
void no_master_pfx(FrameSlot*) {}
void no_keys_route() {}
void no_logo_restart() {}
void split_none(void (*part)(int32_t, int32_t, void*), void* context) {
    // Unlike the empty defaults this one must call the part, once and before returning, or the
    // work handed to it would be lost.
    part(0, 1, context);
}
void no_logo_frame(int32_t) {}

constexpr MixerHooks NO_HOOKS = {no_tick,       no_exclusive_row, no_render,  no_master_pfx,
                                 no_keys_route, no_logo_restart,  split_none, no_logo_frame};
} // namespace

MixerHooks MIXER_HOOKS = NO_HOOKS;

namespace {
void no_copy_settings(int32_t, int32_t) {}
void no_panel_refresh() {}
constexpr MixerPfxHooks NO_PFX_HOOKS = {no_copy_settings, no_panel_refresh};
} // namespace

MixerPfxHooks MIXER_PFX_HOOKS = NO_PFX_HOOKS;

void mixer_hooks_clear() {
    MIXER_HOOKS = NO_HOOKS;
    MIXER_PFX_HOOKS = NO_PFX_HOOKS;
}

void mixer_pfx_copy_settings(int32_t from, int32_t to) {
    MIXER_PFX_HOOKS.copy_settings(from, to);
}

void mixer_pfx_panel_refresh() {
    MIXER_PFX_HOOKS.panel_refresh();
}

} // namespace tv
