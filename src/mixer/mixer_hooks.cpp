#include "mixer/mixer_hooks.h"

#include "mixer/mixer_placeholders.h"

namespace tv {

namespace {
void no_tick(int32_t, int32_t) {}
int32_t no_exclusive_row() {
    return -1;
}
void no_render(int32_t, FrameSlot*, uint8_t) {}
void no_master_pfx(FrameSlot*) {}
void no_logo_restart() {}
void split_none(void (*part)(int32_t, int32_t, void*), void* context) {
    part(0, 1, context);
}

constexpr MixerHooks NO_HOOKS = {no_tick,    no_exclusive_row, no_render, no_master_pfx,
                                 keys_route, no_logo_restart,  split_none};
} // namespace

MixerHooks MIXER_HOOKS = NO_HOOKS;

void mixer_hooks_clear() {
    MIXER_HOOKS = NO_HOOKS;
}

} // namespace tv
