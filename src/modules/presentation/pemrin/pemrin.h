// pemrin: 256 soft blue bubbles rising and swaying over black, or a credits picture at a chosen
// position and brightness. Each row has its own bubbles; the credits picture is shared and read only.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t PEMRIN_BUBBLES = 256;

struct PemrinBubble {
    float bx;       // rest column
    float by;       // row of the centre
    int32_t period; // sway period, 3000..3999 ms
    float speed;    // rise divisor, 7 or 8
    int32_t born;   // show time when seeded
    int32_t swing;  // sway amplitude, 16..31 pixels
};

struct PemrinState {
    PemrinBubble bubbles[PEMRIN_BUBBLES];
    int32_t type;  // 0 bubbles, 2 the credits picture, anything else draws nothing
    int32_t x, y;  // the credits picture's corner
    int32_t level; // its brightness (the low byte is used)
};

extern Picture PEMRIN_CREDITS; // "pemrin\credits.tga"

void pemrin_dispatch(uint8_t command, ModuleCall* call);
// Seeds a bubble anywhere in the frame from the calling thread's generator.
void pemrin_seed(PemrinBubble* b, int32_t now);

} // namespace tv
