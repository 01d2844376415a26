/*
 * Draws one ring as antialiased lines through the line form in use, looked up once for the whole
 * ring.
 */
#include "modules/generative/earth/earth_lines.h"

#include "gfx/line_forms.h"

namespace tv {

void earth_draw_ring(uint32_t* frame, const EarthPoint* ring, const EarthPoint* before,
                     const uint32_t* colours, int32_t n, uint8_t alpha) {
    const LineForms& lines = line_forms();
    const auto line = [&](EarthPoint a, EarthPoint b, uint32_t colour) {
        lines.aa(frame, a.x, a.y, b.x, b.y, colour, alpha, 0);
    };
    for (int32_t j = 1; j < n; ++j) {
        line(ring[j - 1], ring[j], colours[j]);
        if (before && (j & 1)) line(before[j], ring[j], colours[j]);
    }
    // A lone point draws nothing; the closing line shares the colour of the segment before it.
    if (n > 1) line(ring[n - 1], ring[0], colours[n - 1]);
}

} // namespace tv
