/*
 * Blends a row's shown frame with its scratch frame by a numbered kernel, leaving the result in
 * the caller's slot.
 */
#include "modules/picture/pic_blend.h"

#include "base/mem.h"
#include "gfx/packed_ops.h"
#include "mixer/fader_block.h"
#include "mixer/trans_key.h"

namespace tv {

void pic_blend_select(int32_t blend, int32_t row, FrameSlot* slot, int32_t level) {
    if (row < 0 || row >= CHANNEL_COUNT || !slot || !*slot || !CHANNEL_SCRATCH[row]) return;
    uint32_t* f = *slot;
    uint32_t* s = CHANNEL_SCRATCH[row];
    switch (blend) {
    case 0: mmx_crossfade(f, s, level, -1); break;
    case 1:
        // The keyed crossfade is given the row, whose ramp has to be built first.
        fader_build_ramp(row, 0);
        mmx_crossfade_keyed(row, f, s, level, -1);
        break;
    case 2: trans_ramp_blend(row, f, s, level); break;
    case 3: mmx_multiply_fade(f, s, level); break;
    case 4: mmx_add_fade(f, s, level, -1); break;
    case 5: mmx_addsat_fade(f, s, level, -1); break;
    case 6: mmx_dif_fade(f, s, level); break;
    case 7:
        // The scratch frame is its own displacement map; the result, built there, becomes the
        // shown frame.
        if (level <= 126) {
            mmx_displace(s, f, s, level);
        } else {
            // Past the middle the displacement falls while the fade rises: level 200 gives 55 and
            // 144.
            mmx_displace(s, f, s, 255 - level);
            mmx_crossfade(s, f, 2 * level - 256, -1);
        }
        // Exchanges the pointers, so the old frame becomes the row's scratch frame.
        mem_swap(slot, &CHANNEL_SCRATCH[row]);
        break;
    case 8: trans_lumakey_copy(f, s, level); break;
    case 9: trans_lumacut_copy(f, s, 255 - level); break;
    default: break;
    }
}

} // namespace tv
