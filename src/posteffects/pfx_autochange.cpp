/*
 * Steps an effect channel through its marked combos as time passes. Each tick advances the
 * channel's clock and derives a step number; when that changes, the mode maps it to a marked
 * combo, which is selected.
 */
#include "posteffects/pfx_autochange.h"

#include <algorithm>

#include "base/random.h"
#include "posteffects/pfx_morph.h"
#include "posteffects/pfx_settings.h"

namespace tv {

namespace {

constexpr int32_t TICKS_PER_SECOND = 50;

// The slot of the k-th marked combo (from 0), or -1.
int32_t marked_slot(const PfxRuntime& r, int32_t k) {
    // k counts down on marked slots only: marks 0, 1, 0, 1 with k = 1 give slot 3.
    for (int32_t i = 0; i < PFX_COMBO_SLOTS; ++i)
        if (r.combo_marks[i] && k-- == 0) return i;
    return -1;
}

} // namespace

void pfx_autochange_tick(ModuleCall* call) {
    const int32_t channel = call->layer;
    if (channel < 0 || channel >= PFX_CHANNELS) return;
    PfxRuntime& r = PFX_RUNTIME[channel];
    r.autochange_clock += call->time_ms;
    const int32_t m = static_cast<int32_t>(std::count_if(r.combo_marks, r.combo_marks + PFX_COMBO_SLOTS,
                                                         [](uint8_t mark) { return mark != 0; }));
    if (m == 0) return;
    // At least 1, so the division below never has a zero period.
    const int32_t period = std::max(r.autochange_time, 1) * TICKS_PER_SECOND;
    const bool pingpong = r.autochange_mode == 2;
    const int32_t cycle = period * (pingpong ? 2 * m - 1 : m);
    if (r.autochange_clock >= cycle) r.autochange_clock = 0;
    const int32_t i = r.autochange_clock / period;
    if (i == r.autochange_index) return;
    r.autochange_index = i;
    int32_t k = i;
    switch (r.autochange_mode) {
    case 1: k = m - 1 - i; break;
    // With m = 3 the five steps give k = 0, 1, 2, 2, 1.
    case 2: k = i < m ? i : 2 * m - 1 - i; break;
    case 3: k = rand_next() % m; break;
    default: break;
    }
    combo_select(channel, marked_slot(r, k));
}

} // namespace tv
