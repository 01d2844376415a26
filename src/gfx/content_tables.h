// Generators of the library's data files, for the default show's content tool.
#pragma once

#include <cstdint>

namespace tv {

// The 65,536 bytes of the blend table file: T[r][v] = min(255, v x r / 127).
void gfx_make_coltab(uint8_t* out);
// The 32 dot colours (0x00RRGGBB) for the first row of the dot-colour picture.
void gfx_make_dot_colours(uint32_t* out);

} // namespace tv
