#include "modules/picture/slider/slider.h"

#include <atomic>

#include "base/log.h"
#include "modules/picture/slider/slider_parts.h"

namespace tv {

using namespace slider;

namespace {

SliderState TEMPLATE{};

void defaults(SliderState* st) {
    *st = SliderState{};
    st->bank = -1;
    st->current_index = st->next_index = -1;
}

// Row 1 takes row 0's random order.
void swap_rows() {
    for (int32_t i = 0; i < picture_count; ++i) pictures[i].order[1] = pictures[i].order[0];
}

std::atomic<bool> PANEL_TOLD{false};

} // namespace

void slider_dispatch(uint8_t command, ModuleCall* call) {
    auto* st = static_cast<SliderState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: slider_read_banks(); break;
    case MODCMD_RESET: defaults(&TEMPLATE); break;
    case MODCMD_TICK:
        if (st) slider_tick(call, st);
        break;
    case MODCMD_INPUT:
        if (st) slider_input(call, st);
        break;
    case MODCMD_RENDER:
        if (st) slider_render(call, st);
        break;
    case MODCMD_SAVE:
        if (st) slider_save(call, st);
        break;
    case MODCMD_PARSE:
        if (st) slider_parse(call, st);
        break;
    case MODCMD_DETACH:
        if (st) slider_drop_pictures(st);
        break;
    case MODCMD_REATTACH:
        // The row's state was copied onto another row, which now owns these pixels: this row loads
        // its pictures again.
        if (st) {
            st->current = st->next = Picture{};
            st->current_index = st->next_index = -1;
        }
        break;
    case MODCMD_RELEASE: slider_free_banks(); break;
    case MODCMD_SWAP_AB: swap_rows(); break;
    case MODCMD_BUILD_PANEL:
        if (!PANEL_TOLD.exchange(true)) log("> slider < the panel is not built yet");
        break;
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
