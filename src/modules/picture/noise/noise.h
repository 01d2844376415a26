// noise: a flickering grain. A texture picture streams through the frame at high speed, read as one
// run of pixels with the frame's pitch, and is blended through the blend table over the previous
// output kept in the row's spare frame. Each picture keeps its own scroll speed, row skip and blend
// rows; the picture is chosen by key, at random or from an eight-entry sequence recorded by digits.
// The pictures come from noise\list.txt and are published in the picture registry.
#pragma once

#include <cstdint>
#include <vector>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t NOISE_MAX_PICTURES = 256;

struct NoiseAttr {
    double pos;        // scroll position in pixels of the texture stream
    int32_t add;       // speed factor
    int32_t addw;      // second speed factor
    int32_t hadd;      // extra stream pixels skipped after each frame row
    uint8_t hadd_rand; // draw the skip at random each frame
    uint8_t blur;      // blend-table row
    uint8_t blur_rand; // draw the blend rows at random each frame
    uint8_t blur_type; // 0 crossfade, 1 both terms at the same row
};

struct NoiseState {
    int32_t pic; // current picture (its low byte is used)
    uint8_t pic_rand;
    uint8_t pic_seq;
    uint8_t seq[8]; // picture indexes of the sequence
    uint8_t seq_pos;
    NoiseAttr attrs[NOISE_MAX_PICTURES];
};

// The module-wide list: the module's own pictures, then those collected from the other modules.
extern std::vector<Picture*> NOISE_PICTURES;

void noise_dispatch(uint8_t command, ModuleCall* call);

// One frame of grain into a spare frame of width x height pixels: the picture (at least width pixels
// wide, at least 9 rows) is read as one stream with a pitch of width pixels, starting 4 rows and pos
// pixels in, skipping `skip` pixels after each row and starting again 4 rows in when it passes
// width x (rows - 8) pixels; each colour byte becomes T[d][source] + T[e][spare].
void noise_stream(uint32_t* spare, int32_t width, int32_t height, const Picture* picture, double pos,
                  int32_t skip, int32_t d, int32_t e, const uint8_t* table);

void noise_render(ModuleCall* call, NoiseState* st);
void noise_input(ModuleCall* call, NoiseState* st);

} // namespace tv
