// The globe's ring lines: antialiased lines at an opacity, with their first point, drawn by the
// antialiased line's form in use (gfx/line_forms.h).
#pragma once

#include <cstdint>

namespace tv {

struct EarthPoint {
    int32_t x, y;
};

// One ring of n points: each point joined to the one before it, the last to the first, and when a
// previous ring is given, every odd point to the same point of that ring; line j in the colour
// colours[j] (0x00RRGGBB), all at the opacity alpha.
void earth_draw_ring(uint32_t* frame, const EarthPoint* ring, const EarthPoint* before,
                     const uint32_t* colours, int32_t n, uint8_t alpha);

} // namespace tv
