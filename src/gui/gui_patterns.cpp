// The pattern bank: 16 tiles of 16 x 16 pixels side by side; pixel value 0 is transparent, and
// pattern 0 is empty. Hatchings in greys, and for the setup pages' frames (11 to 15) stripes in the
// pages' colours.
#include "gfx/picture_ops.h"
#include "gui/gui_draw.h"

namespace tv {

Picture GUI_PATTERNS{};

namespace {

// Whether pixel (x, y) of the 16 x 16 tile is inked in pattern p.
bool inked(int32_t p, int32_t x, int32_t y) {
    switch (p) {
    case 1: return ((x + y) & 1) == 0;                                   // fine checker
    case 2: return (((x >> 1) + (y >> 1)) & 1) == 0;                     // coarse checker
    case 3: return ((x + y) & 3) < 2;                                    // rising stripes
    case 4: return ((x - y) & 3) < 2;                                    // falling stripes
    case 5: return (y & 1) == 0;                                         // rows
    case 6: return (x & 1) == 0;                                         // columns
    case 7: return (x & 3) == 0 || (y & 3) == 0;                         // grid
    case 8: return (x & 3) == 1 && (y & 3) == 1;                         // dots
    case 9: return ((x + y) & 7) < 2;                                    // thin rising stripes
    case 10: return (y & 3) == 3 || ((x + ((y >> 2) & 1) * 4) & 7) == 0; // bricks
    default: return p >= 11 && p <= 15 && ((x + y) & 7) < 4;             // wide stripes
    }
}

constexpr uint32_t INK[GUI_PATTERN_COUNT] = {0,        0x505050, 0x404040, 0x606060, 0x606060, 0x383838,
                                             0x383838, 0x484848, 0x707070, 0x203060, 0x503020, 0xFFA000,
                                             0x40C0FF, 0x60E060, 0xE040E0, 0xE03030};

} // namespace

void gui_patterns_build() {
    uint8_t* px = gfx_pic_alloc(&GUI_PATTERNS, 16 * GUI_PATTERN_COUNT, 16);
    if (!px) return;
    uint32_t* bank = GUI_PATTERNS.pixels32();
    for (int32_t p = 0; p < GUI_PATTERN_COUNT; ++p)
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                bank[y * 16 * GUI_PATTERN_COUNT + p * 16 + x] = inked(p, x, y) ? INK[p] : 0;
}

} // namespace tv
