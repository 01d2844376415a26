/*
 * Keeps the last 17 output pictures in a ring and rebuilds the current one from them, with a byte
 * map choosing the source picture of each pixel. mixer_stage_tdistort is the per-frame entry: it
 * hands OUTPUT_FRAME to mixer_tdistort_push, which stores the picture, lets mixer_tdistort_apply
 * rewrite it in place and then advances TDISTORT_INDEX. The store has to come before the rewrite,
 * so that the ring holds undistorted pictures and the effect does not feed on its own result.
 */
#include "mixer/mixer_tdistort.h"

#include <cstring>

#include "base/frames.h"
#include "base/generator.h"
#include "gfx/packed_ops.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_kernels.h"
#include "mixer/mixer_state.h"
#include "mixer/trans_pixels.h"

namespace tv {

int32_t TDISTORT_STARTED = 0;
int32_t TDISTORT_INDEX = 0;
int32_t TDISTORT_LAST_AMOUNT = -1;
int32_t TDISTORT_LAST_MAP = -1;

namespace {
uint32_t* ring_frame(int32_t slot) {
    return TDISTORT_RING + static_cast<int64_t>(slot) * trans_frame_pixels();
}

// One ring picture: the frame without its spare row.
size_t picture_bytes() {
    return static_cast<size_t>(trans_frame_pixels() * 4);
}

// Builds the map for this frame; false when there is nothing to build it from.
bool build_map(int32_t amount) {
    if (MIXER.time_distort_type == 3) {
        uint8_t* luma = reinterpret_cast<uint8_t*>(CHANNEL_SCRATCH[0]);
        mmx_luma_map(luma, ring_frame(TDISTORT_INDEX));
        mixer_tdistort_map(static_cast<uint8_t>(amount), luma);
        // TDISTORT_MAP now holds a map made from this picture alone, so both cache keys are
        // dropped and a switch back to a map row rebuilds it.
        TDISTORT_LAST_AMOUNT = TDISTORT_LAST_MAP = -1;
        return true;
    }
    if (amount == TDISTORT_LAST_AMOUNT && MIXER.time_distort_map == TDISTORT_LAST_MAP) return true;
    const Picture* map = fader_map_at(MIXER.time_distort_map);
    if (!map || !map->pixels) return false;
    mixer_tdistort_map(static_cast<uint8_t>(amount), map->pixels);
    TDISTORT_LAST_AMOUNT = amount;
    TDISTORT_LAST_MAP = MIXER.time_distort_map;
    return true;
}
} // namespace

void mixer_tdistort_map(uint8_t amount, const uint8_t* source) {
    mixer_kernels().tdistort_map(TDISTORT_MAP, source, amount, trans_frame_pixels());
}

void mixer_tdistort_apply(int32_t amount, uint32_t* frame) {
    if (!build_map(amount)) return;
    // picture[k] is ring frame (TDISTORT_INDEX + 16 - k) mod 17: its offset in the ring
    int32_t slots[TDISTORT_RING_FRAMES];
    // With TDISTORT_INDEX at 5, k = 0 gives slot 4 (the previous picture), k = 15 slot 6 (the
    // oldest) and k = 16 slot 5 (the current one).
    for (int32_t k = 0; k < TDISTORT_RING_FRAMES; ++k)
        slots[k] =
            static_cast<int32_t>(((TDISTORT_INDEX + 16 - k) % TDISTORT_RING_FRAMES) * trans_frame_pixels());
    mixer_kernels().tdistort(frame, TDISTORT_RING, slots, TDISTORT_MAP, trans_frame_pixels(),
                             MIXER.time_distort_type == 2);
}

void mixer_tdistort_push(uint32_t* frame, int32_t* started) {
    // The whole 0..255 range of the variable; only the generator's sum is kept to 0..127.
    int32_t amount = MIXER.time_distort;
    if (MIXER.time_distort_gen) amount = util_clamp_offset(amount, &MIXER.gen, 0, 127);
    if (*started == 0) {
        // The stage clears the flag while the effect is off, so switching it on again fills every
        // slot with the present picture and no stale one shows through.
        for (int32_t k = 0; k < TDISTORT_RING_FRAMES; ++k) std::memcpy(ring_frame(k), frame, picture_bytes());
        *started = 1;
    }
    std::memcpy(ring_frame(TDISTORT_INDEX), frame, picture_bytes());
    if (amount != 0) mixer_tdistort_apply(amount, frame);
    TDISTORT_INDEX = (TDISTORT_INDEX + 1) % TDISTORT_RING_FRAMES;
}

void mixer_stage_tdistort() {
    if (MIXER.time_distort_type == 0) {
        TDISTORT_STARTED = 0;
        return;
    }
    mixer_tdistort_push(OUTPUT_FRAME, &TDISTORT_STARTED);
}

} // namespace tv
