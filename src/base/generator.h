// Generators: small modulation sources that turn about a centre with random jitter.
#pragma once

#include <cstdint>

namespace tv {

struct Generator {
    int32_t on;     // the owner's switch; the step ignores it
    int32_t jitter; // range of the random jitter, 0 for none
    int32_t radius; // radius of the rotation, 0 for none
    int32_t speed;
    int32_t interval; // with a positive value the generator moves once every interval x scale ms
    float angle;      // radians, 0 to 2 pi
    int32_t elapsed;  // ms collected towards the next move
    int32_t out_y;    // sine component: the output levels use
    int32_t out_x;    // cosine component
    int32_t centre;   // added to both outputs when not 0
};
static_assert(sizeof(Generator) == 40);

void gen_clear(Generator* g);
void gen_step(Generator* g, int32_t time_ms, int32_t scale);
// value + out_y, kept within lo..hi.
int32_t util_clamp_offset(int32_t value, const Generator* g, int32_t lo, int32_t hi);

} // namespace tv
