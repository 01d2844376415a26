#include "mixer/mixer_tdistort.h"

#include <cstring>

#include "base/frames.h"
#include "gfx/packed_ops.h"
#include "mixer/fader_block.h"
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

// p + floor((q - p) x level / 256) in each of the four bytes.
uint32_t fade_pixel(uint32_t p, uint32_t q, int32_t level) {
    uint32_t out = 0;
    for (int c = 0; c < 32; c += 8) {
        const int32_t a = (p >> c) & 255, b = (q >> c) & 255;
        out |= uint32_t((a + (((b - a) * level) >> 8)) & 255) << c;
    }
    return out;
}

// Builds the map for this frame; false when there is nothing to build it from.
bool build_map(int32_t amount) {
    if (MIXER.time_distort_type == 3) {
        uint8_t* luma = reinterpret_cast<uint8_t*>(CHANNEL_SCRATCH[0]);
        mmx_luma_map(luma, ring_frame(TDISTORT_INDEX));
        mixer_tdistort_map(static_cast<uint8_t>(amount), luma);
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
    mmx_scale(TDISTORT_MAP, source, 2 * amount);
}

void mixer_tdistort_apply(int32_t amount, uint32_t* frame) {
    if (!build_map(amount)) return;
    const uint32_t* picture[TDISTORT_RING_FRAMES];
    for (int32_t k = 0; k < TDISTORT_RING_FRAMES; ++k)
        picture[k] = ring_frame((TDISTORT_INDEX + 16 - k) % TDISTORT_RING_FRAMES);
    const int64_t n = trans_frame_pixels();
    const bool stepped = MIXER.time_distort_type == 2;
    for (int64_t i = 0; i < n; ++i) {
        const uint8_t m = TDISTORT_MAP[i];
        const int32_t k = m >> 4, w = m & 15;
        frame[i] = stepped ? picture[k][i] : fade_pixel(picture[k][i], picture[k + 1][i], 16 * w);
    }
}

void mixer_tdistort_push(uint32_t* frame, int32_t* started) {
    int32_t amount = MIXER.time_distort;
    if (MIXER.time_distort_gen) amount += MIXER.gen.out_y;
    amount = amount < 0 ? 0 : amount > 127 ? 127 : amount;
    if (*started == 0) {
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
