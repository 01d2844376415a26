/*
 * Reads the palette's first entry afresh on each call, limiting every channel to 0..255 so that
 * narrowing cannot wrap it.
 */
#include "modules/picture/pic_panel.h"

#include <algorithm>

#include "modules/generative/colors/colors.h"

namespace tv {

void pic_panel_palette_colour(uint8_t* red, uint8_t* green, uint8_t* blue) {
    const PaletteEntry& c = TOOL_PALETTE[0];
    *red = static_cast<uint8_t>(std::clamp(c.red, 0, 255));
    *green = static_cast<uint8_t>(std::clamp(c.green, 0, 255));
    *blue = static_cast<uint8_t>(std::clamp(c.blue, 0, 255));
}

} // namespace tv
