// Whole-frame packed pixel operations with exact per-byte results (SSE2 where it pays).
// Unless noted: in place on the first frame, all four bytes of a pixel alike, a count of -1 means the
// whole frame; "pairs" members step two pixels, so an odd count leaves the last pixel alone.
#pragma once

#include <cstdint>

namespace tv {

// d + floor((s - d) x level / 256), level 0..256; pairs.
void mmx_crossfade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count);
// As mmx_crossfade over the whole frame; the source skips skip_bytes after each row.
void mmx_crossfade_pitch(uint32_t* dst, const uint32_t* src, int32_t level, int32_t skip_bytes);
// Per-pixel level = level_table[mask byte]; whole frame, pairs.
void mmx_crossfade_mask(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint8_t* level_table);
// Per-pixel level from the ramp store's pair3 words of the slot at 6 x position + (b + g + r) of the
// source pixel; singles.
void mmx_crossfade_keyed(int32_t slot, uint32_t* dst, const uint32_t* src, int32_t position, int32_t count);
// Folding add fade (an overflow folds back downward); singles.
void mmx_add_fade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count);
// Difference fade (a negative result folds to -t - 1); whole frame, singles.
void mmx_dif_fade(uint32_t* dst, const uint32_t* src, int32_t level);
// Saturating add fade; pairs.
void mmx_addsat_fade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count);
// min(255, d + colour byte); pairs.
void mmx_add_const(uint32_t* dst, uint32_t colour, int32_t count);
// Whole frame, pairs.
void mmx_add(uint32_t* dst, const uint32_t* src);
void mmx_sub(uint32_t* dst, const uint32_t* src);
void mmx_multiply(uint32_t* dst, const uint32_t* src);
void mmx_tint(uint32_t* dst, uint32_t colour);
void mmx_multiply_fade(uint32_t* dst, const uint32_t* src, int32_t level);
void mmx_brighten(uint32_t* dst, int32_t level);
// 8-bit maps of the frame size: ((v x factor) mod 65536) >> 8.
void mmx_scale(uint8_t* dst, const uint8_t* src, int32_t factor);
// Y = ((28 b + 151 g) >> 8) + ((76 r) >> 8) into all four bytes.
void mmx_gray(uint32_t* dst);
void mmx_luma_map(uint8_t* dst, const uint32_t* src);
void mmx_saturation(uint32_t* dst, int32_t factor);
void mmx_threshold(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b);
void mmx_threshold_band(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b);
// dst pixel i = the pixel at byte offset offsets[i] from src (the table is trusted).
void mmx_remap(const uint32_t* src, uint32_t* dst, const int32_t* offsets);
void mmx_displace(uint32_t* dst, const uint32_t* src, const uint32_t* map, int32_t level);
// Rebuild the odd rows of an image held on the even rows (interpolate), or the even rows of one held on
// the odd rows (duplicate); src may equal dst.
void mmx_rows_interpolate(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height);
void mmx_rows_duplicate(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height);
void mmx_fill_ramp(uint32_t* dst, uint32_t colour, int32_t count, int32_t type);
void mmx_fill_rows(uint32_t* dst, const uint32_t* row, int32_t rows, int32_t type);

} // namespace tv
