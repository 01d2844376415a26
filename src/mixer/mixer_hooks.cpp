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

constexpr MixerHooks NO_HOOKS = {no_tick,       no_exclusive_row, no_render,
                                 no_master_pfx, no_keys_route,    no_logo_restart};
} // namespace

MixerHooks MIXER_HOOKS = NO_HOOKS;

void mixer_hooks_clear() {
    MIXER_HOOKS = NO_HOOKS;
}

} // namespace tv
