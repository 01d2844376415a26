// One colour byte of a frame row moved sideways: the kernel the logo show's row displacement runs
// once for each colour byte of a row.
#pragma once

#include <cstdint>

namespace tv {

// Byte k of the destination row (one byte every 4, FRAME_WIDTH of them) takes source byte k + n for a
// shift left by n, or byte k - (W - n) for a shift right by W - n; n is first brought into 0..W - 1,
// and a value below half the width moves the row left, any other right. Vacated bytes become 0.
void pfx_row_channel_shift(const uint8_t* src, uint8_t* dst, int32_t n);

} // namespace tv
