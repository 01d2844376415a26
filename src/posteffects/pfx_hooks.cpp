/*
 * Gives the mixer its two entry points into the effect settings, as function pointers stored in
 * MIXER_PFX_HOOKS.
 */
#include "posteffects/pfx_hooks.h"

#include <cstring>

#include "mixer/mixer_hooks.h"
#include "posteffects/pfx_settings.h"

namespace tv {

void pfx_copy_channel(int32_t from, int32_t to) {
    // Equal channels are refused because memcpy may not work on overlapping memory.
    if (from < 0 || from >= PFX_CHANNELS || to < 0 || to >= PFX_CHANNELS || from == to) return;
    PfxSettings* dst = PFX_CHANNEL[to];
    const PfxSettings* src = PFX_CHANNEL[from];
    if (!dst || !src) return;
    std::memcpy(dst, src, sizeof *dst);
    // Has to follow the memcpy, which would bring the source's cache state back.
    pfx_settings_clear_caches(dst);
    PFX_PIPELINE_CHANGED = 1;
}

void pfx_panel_refresh() {
    PFX_PANEL_REFRESH = 1;
}

void pfx_hooks_install() {
    MIXER_PFX_HOOKS = MixerPfxHooks{pfx_copy_channel, pfx_panel_refresh};
}

} // namespace tv
