// The mixer's own pixel kernels in each form (see gfx/pixel_forms.h): the colour stage's mappings and
// the map transition's choice of pixels, over counts of pixels. Only declarations here: the AVX2
// form is compiled on its own with the wider instruction set.
#pragma once

#include <cstdint>

namespace tv {

struct MixerKernels {
    // out = out's fourth byte | the tables' blue, green and red of in; tables[c][v] is the byte of
    // table c for v, already moved to the channel's place (c = 0 blue, 1 green, 2 red).
    void (*colour_map)(uint32_t* out, const uint32_t* in, const uint32_t (*tables)[256], int64_t n);
    // The identity tables: out's fourth byte with in's blue, green and red.
    void (*colour_keep)(uint32_t* out, const uint32_t* in, int64_t n);
    // out = grey[blue + green + red of in] (a pixel with the fourth byte 0).
    void (*colour_grey)(uint32_t* out, const uint32_t* in, const uint32_t* grey, int64_t n);
    // a = b where mask[map] is not 0 (mask words are 0 or all ones).
    void (*select)(uint32_t* a, const uint32_t* b, const uint8_t* map, const int32_t* mask, int64_t n);
    // a = b where blue + green + red of b is above the limit (below it, when below is set).
    void (*luma_cut)(uint32_t* a, const uint32_t* b, int32_t limit, bool below, int64_t n);
    // The time distortion: pixel i from the ring pictures k = map >> 4 and k + 1, whose offsets in the
    // ring are slots[k] (17 of them): picture k's pixel (stepped), or the crossfade of the two at
    // 16 x (map & 15).
    void (*tdistort)(uint32_t* frame, const uint32_t* ring, const int32_t* slots, const uint8_t* map,
                     int64_t n, bool stepped);
    // The time distortion's map at an amount 0..255: map = min(255, (source x 2 x amount) >> 8).
    void (*tdistort_map)(uint8_t* map, const uint8_t* source, int32_t amount, int64_t n);
};

extern const MixerKernels MIXER_KERNELS_SCALAR;
extern const MixerKernels MIXER_KERNELS_SSE2;
extern const MixerKernels MIXER_KERNELS_AVX2;

// The kernels of the form in use.
const MixerKernels& mixer_kernels();

} // namespace tv
