/*
 * Works out how many pixels, bytes or rows an operation covers, then hands the loop to one of
 * three tables of function pointers. Each operation has one helper that takes the table as f, and
 * two public entries that call it: one with the table selected by pixel_form(), one fixed to
 * PACKED_SCALAR. As both go through the same helper, rounding, ramp setup and argument checks are
 * the same for either, and only the inner loop differs. The sole state held here is the constant
 * list of tables.
 */
#include "gfx/packed_ops.h"

#include "base/startup_state.h"
#include "base/work_share.h"
#include "gfx/packed_forms.h"
#include "gfx/packed_scalar.h"
#include "gfx/pixel_forms.h"

namespace tv {

// The form is looked up again on each call, so an entry follows whatever pixel_form() returns at
// that moment. The result refers to a constant table that callers neither own nor free.
const PackedForms& packed_forms() {
    // Indexed by the value of pixel_form(), so the order here must match the numbering of the
    // forms; a new form needs its table at its own number. The index is not range checked.
    static const PackedForms* const FORMS[FORM_COUNT] = {&PACKED_SCALAR, &PACKED_SSE2, &PACKED_AVX2};
    return *FORMS[pixel_form()];
}

namespace {
// Rounds down to an even count by clearing the lowest bit: 7 gives 6, 1 gives 0. The odd last
// pixel is then left as it was.
int64_t pairs(int64_t n) {
    return n & ~int64_t{1};
}
int64_t frame_pairs() {
    return pairs(pk_frame_pixels());
}
// Each byte moves from dst toward src by level / 256, rounded down: 100 toward 200 at level 64
// gives 125. Level 0 changes nothing and 256 copies the source.
void crossfade_with(const PackedForms& f, uint32_t* dst, const uint32_t* src, int32_t level, int32_t count) {
    f.crossfade(dst, src, level, pairs(pk_count(count)));
}

// The two images advance differently: dst rows are packed at FRAME_WIDTH pixels, while source rows
// lie pitch bytes apart. The pitch is in bytes, hence the detour through uint8_t before first *
// pitch is added. Each block writes only its own dst rows.
void crossfade_pitch_with(const PackedForms& f, uint32_t* dst, const uint32_t* src, int32_t level,
                          int32_t skip_bytes) {
    // Shared by rows with threads that wait (the row of y starts y source pitches in).
    const int64_t width = FRAME_WIDTH, pitch = width * 4 + skip_bytes;
    work_share(FRAME_HEIGHT, 1, [&](int64_t first, int64_t rows) {
        f.crossfade_pitch(
            dst + first * width,
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src) + first * pitch), level,
            skip_bytes, FRAME_WIDTH, static_cast<int32_t>(rows));
    });
}

// The mask holds one byte a pixel, so it must cover as many bytes as the frame has pixels; each
// byte is turned into a level through level_table.
void crossfade_mask_with(const PackedForms& f, uint32_t* dst, const uint32_t* src, const uint8_t* mask,
                         const uint8_t* level_table) {
    f.crossfade_mask(dst, src, mask, level_table, frame_pairs());
}

// The ramp address is resolved once for the whole run. A form indexes it with blue + green + red
// of the source pixel, 0..765, so that many words past the address must be readable. The count is
// not rounded to pairs.
void crossfade_keyed_with(const PackedForms& f, int32_t slot, uint32_t* dst, const uint32_t* src,
                          int32_t position, int32_t count) {
    f.crossfade_keyed(pk_keyed_ramp(slot, position), dst, src, pk_count(count));
}

// The count stays unrounded, so an odd last pixel is faded too. A byte sum above 255 folds back
// instead of clamping: 300 becomes 511 - 300 = 211.
void add_fade_with(const PackedForms& f, uint32_t* dst, const uint32_t* src, int32_t level, int32_t count) {
    f.add_fade(dst, src, level, pk_count(count));
}

// Covers the whole frame, an odd last pixel included. Negative differences fold to -t - 1: at
// level 127, 50 against 80 gives -30, stored as 29.
void dif_fade_with(const PackedForms& f, uint32_t* dst, const uint32_t* src, int32_t level) {
    f.dif_fade(dst, src, level, pk_frame_pixels());
}

void addsat_fade_with(const PackedForms& f, uint32_t* dst, const uint32_t* src, int32_t level,
                      int32_t count) {
    f.addsat_fade(dst, src, level, pairs(pk_count(count)));
}

void add_const_with(const PackedForms& f, uint32_t* dst, uint32_t colour, int32_t count) {
    f.add_const(dst, colour, pairs(pk_count(count)));
}

void add_with(const PackedForms& f, uint32_t* dst, const uint32_t* src) {
    f.add(dst, src, frame_pairs());
}

void sub_with(const PackedForms& f, uint32_t* dst, const uint32_t* src) {
    f.sub(dst, src, frame_pairs());
}

// The product is shifted down by 8, not divided by 255, so 255 x 255 gives 254 and even a white
// source darkens slightly.
void multiply_with(const PackedForms& f, uint32_t* dst, const uint32_t* src) {
    f.multiply(dst, src, frame_pairs());
}

// All four bytes are multiplied, so a colour whose top byte is 0 also clears the top byte of each
// pixel.
void tint_with(const PackedForms& f, uint32_t* dst, uint32_t colour) {
    f.tint(dst, colour, frame_pairs());
}

// The product is the midpoint of the fade: level 64 is halfway from dst to the product, 128 is the
// product itself, 192 is halfway from the product to src.
void multiply_fade_with(const PackedForms& f, uint32_t* dst, const uint32_t* src, int32_t level) {
    f.multiply_fade(dst, src, level, frame_pairs());
}

// Fades each byte toward its complement 255 - v. Level 256 inverts the image, and level 128 turns
// every byte into 127, whatever it was.
void brighten_with(const PackedForms& f, uint32_t* dst, int32_t level) {
    f.brighten(dst, level, frame_pairs());
}

// Counts bytes of an 8-bit map, one a pixel, rounded down to a multiple of 8; up to seven bytes at
// the end stay unwritten. Factor 128 halves a value, 256 keeps it.
void scale_with(const PackedForms& f, uint8_t* dst, const uint8_t* src, int32_t factor) {
    f.scale(dst, src, factor, pk_frame_pixels() & ~int64_t{7});
}

// The top byte receives the gray value as well, so what it held before is lost.
void gray_with(const PackedForms& f, uint32_t* dst) {
    f.gray(dst, frame_pairs());
}

void luma_map_with(const PackedForms& f, uint8_t* dst, const uint32_t* src) {
    f.luma_map(dst, src, pk_frame_pixels() & ~int64_t{7});
}

// Each byte's distance from the pixel's luma is scaled by factor / 64: 64 keeps the colour, 0
// gives gray, and with luma 100 a byte of 120 becomes 140 at factor 128.
void saturation_with(const PackedForms& f, uint32_t* dst, int32_t factor) {
    f.saturation(dst, factor, frame_pairs());
}

// The level is first turned into a limit on blue + green + red. A pixel whose sum exceeds the
// limit becomes colour_b, otherwise colour_a.
void threshold_with(const PackedForms& f, uint32_t* dst, int32_t level, uint32_t colour_a,
                    uint32_t colour_b) {
    f.threshold(dst, pk_threshold_limit(level), colour_a, colour_b, frame_pairs());
}

// Unlike threshold_with, each byte is judged alone and the level goes through unconverted. At
// level 100 a byte above 155 takes the matching byte of colour_b, others that of colour_a.
void threshold_band_with(const PackedForms& f, uint32_t* dst, int32_t level, uint32_t colour_a,
                         uint32_t colour_b) {
    f.threshold_band(dst, level, colour_a, colour_b, frame_pairs());
}

// Only dst and offsets move with first; src stays at its start because the offsets count from
// there in every run. Keep dst apart from src, or one run could read pixels another has already
// replaced.
void remap_with(const PackedForms& f, const uint32_t* src, uint32_t* dst, const int32_t* offsets) {
    // Each output pixel reads its own offset: shared by runs of pixels with threads that wait.
    work_share(pk_frame_pixels(), 64,
               [&](int64_t first, int64_t count) { f.remap(src, dst + first, offsets + first, count); });
}

// The map's bytes push the read position right and down, clamped to the last column and row. At
// level 256, low bytes 100 and 28 give 128 x 256 >> 9 = 64 pixels to the right.
void displace_with(const PackedForms& f, uint32_t* dst, const uint32_t* src, const uint32_t* map,
                   int32_t level) {
    f.displace(dst, src, map, level, FRAME_WIDTH, FRAME_HEIGHT);
}

// Keeps the even rows. With height 8, rows 0, 2, 4 and 6 are copied, 1, 3 and 5 are blended from
// their neighbours, and row 7 is not written. Below height 4 nothing is written.
void rows_interpolate_with(const PackedForms& f, const uint32_t* src, uint32_t* dst, int32_t width,
                           int32_t height) {
    f.rows_rebuild(src, dst, width, height, 0);
}

// Differs from rows_interpolate_with only in keeping the odd rows: with height 8, rows 1, 3, 5 and
// 7 are copied, 2, 4 and 6 blended, and row 0 is not written.
void rows_duplicate_with(const PackedForms& f, const uint32_t* src, uint32_t* dst, int32_t width,
                         int32_t height) {
    f.rows_rebuild(src, dst, width, height, 1);
}

void fill_ramp_with(const PackedForms& f, uint32_t* dst, uint32_t colour, int32_t count, int32_t type) {
    int64_t n = pk_count(count);
    // Rejected input leaves dst untouched, and the step below is worked out only for a positive n.
    if (n <= 0 || type < 0 || type > 2) return;
    // The start of -1 selects a plain copy of the colour. A ramp weight cannot stand in for it: at
    // the top weight 65280 the factor is 255, and a byte of 200 comes out as 199.
    if (type == 0)
        f.fill_ramp(dst, colour, n, -1, 0);
    else
        f.fill_ramp(dst, colour, n, pk_ramp_start(type), pk_ramp_step(type, n));
}

// Every output row is scaled from the same input row, not from the one above, so rounding does not
// build up. If row lies inside dst, later rows read its already scaled pixels.
void fill_rows_with(const PackedForms& f, uint32_t* dst, const uint32_t* row, int32_t rows, int32_t type) {
    if (rows <= 0 || type < 0 || type > 2) return;
    for (int32_t r = 0; r < rows; ++r)
        f.scale_row(dst + int64_t{r} * FRAME_WIDTH, row, FRAME_WIDTH,
                    type == 0 ? -1 : pk_ramp_start(type) + r * pk_ramp_step(type, rows));
}
} // namespace

void mmx_crossfade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count) {
    crossfade_with(packed_forms(), dst, src, level, count);
}

// Uses the scalar table whatever pixel_form() returns, yet skips the same odd last pixel as
// mmx_crossfade, so the two outputs can be compared over the whole buffer.
void mmx_ref_crossfade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count) {
    crossfade_with(PACKED_SCALAR, dst, src, level, count);
}

void mmx_crossfade_pitch(uint32_t* dst, const uint32_t* src, int32_t level, int32_t skip_bytes) {
    crossfade_pitch_with(packed_forms(), dst, src, level, skip_bytes);
}

void mmx_ref_crossfade_pitch(uint32_t* dst, const uint32_t* src, int32_t level, int32_t skip_bytes) {
    crossfade_pitch_with(PACKED_SCALAR, dst, src, level, skip_bytes);
}

void mmx_crossfade_mask(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint8_t* level_table) {
    crossfade_mask_with(packed_forms(), dst, src, mask, level_table);
}

void mmx_ref_crossfade_mask(uint32_t* dst, const uint32_t* src, const uint8_t* mask,
                            const uint8_t* level_table) {
    crossfade_mask_with(PACKED_SCALAR, dst, src, mask, level_table);
}

void mmx_crossfade_keyed(int32_t slot, uint32_t* dst, const uint32_t* src, int32_t position, int32_t count) {
    crossfade_keyed_with(packed_forms(), slot, dst, src, position, count);
}

void mmx_ref_crossfade_keyed(int32_t slot, uint32_t* dst, const uint32_t* src, int32_t position,
                             int32_t count) {
    crossfade_keyed_with(PACKED_SCALAR, slot, dst, src, position, count);
}

void mmx_add_fade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count) {
    add_fade_with(packed_forms(), dst, src, level, count);
}

void mmx_ref_add_fade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count) {
    add_fade_with(PACKED_SCALAR, dst, src, level, count);
}

void mmx_dif_fade(uint32_t* dst, const uint32_t* src, int32_t level) {
    dif_fade_with(packed_forms(), dst, src, level);
}

void mmx_ref_dif_fade(uint32_t* dst, const uint32_t* src, int32_t level) {
    dif_fade_with(PACKED_SCALAR, dst, src, level);
}

void mmx_addsat_fade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count) {
    addsat_fade_with(packed_forms(), dst, src, level, count);
}

void mmx_ref_addsat_fade(uint32_t* dst, const uint32_t* src, int32_t level, int32_t count) {
    addsat_fade_with(PACKED_SCALAR, dst, src, level, count);
}

void mmx_add_const(uint32_t* dst, uint32_t colour, int32_t count) {
    add_const_with(packed_forms(), dst, colour, count);
}

void mmx_ref_add_const(uint32_t* dst, uint32_t colour, int32_t count) {
    add_const_with(PACKED_SCALAR, dst, colour, count);
}

void mmx_add(uint32_t* dst, const uint32_t* src) {
    add_with(packed_forms(), dst, src);
}

void mmx_ref_add(uint32_t* dst, const uint32_t* src) {
    add_with(PACKED_SCALAR, dst, src);
}

void mmx_sub(uint32_t* dst, const uint32_t* src) {
    sub_with(packed_forms(), dst, src);
}

void mmx_ref_sub(uint32_t* dst, const uint32_t* src) {
    sub_with(PACKED_SCALAR, dst, src);
}

void mmx_multiply(uint32_t* dst, const uint32_t* src) {
    multiply_with(packed_forms(), dst, src);
}

void mmx_ref_multiply(uint32_t* dst, const uint32_t* src) {
    multiply_with(PACKED_SCALAR, dst, src);
}

void mmx_tint(uint32_t* dst, uint32_t colour) {
    tint_with(packed_forms(), dst, colour);
}

void mmx_ref_tint(uint32_t* dst, uint32_t colour) {
    tint_with(PACKED_SCALAR, dst, colour);
}

void mmx_multiply_fade(uint32_t* dst, const uint32_t* src, int32_t level) {
    multiply_fade_with(packed_forms(), dst, src, level);
}

void mmx_ref_multiply_fade(uint32_t* dst, const uint32_t* src, int32_t level) {
    multiply_fade_with(PACKED_SCALAR, dst, src, level);
}

void mmx_brighten(uint32_t* dst, int32_t level) {
    brighten_with(packed_forms(), dst, level);
}

void mmx_ref_brighten(uint32_t* dst, int32_t level) {
    brighten_with(PACKED_SCALAR, dst, level);
}

void mmx_scale(uint8_t* dst, const uint8_t* src, int32_t factor) {
    scale_with(packed_forms(), dst, src, factor);
}

void mmx_ref_scale(uint8_t* dst, const uint8_t* src, int32_t factor) {
    scale_with(PACKED_SCALAR, dst, src, factor);
}

void mmx_gray(uint32_t* dst) {
    gray_with(packed_forms(), dst);
}

void mmx_ref_gray(uint32_t* dst) {
    gray_with(PACKED_SCALAR, dst);
}

void mmx_luma_map(uint8_t* dst, const uint32_t* src) {
    luma_map_with(packed_forms(), dst, src);
}

void mmx_ref_luma_map(uint8_t* dst, const uint32_t* src) {
    luma_map_with(PACKED_SCALAR, dst, src);
}

void mmx_saturation(uint32_t* dst, int32_t factor) {
    saturation_with(packed_forms(), dst, factor);
}

void mmx_ref_saturation(uint32_t* dst, int32_t factor) {
    saturation_with(PACKED_SCALAR, dst, factor);
}

void mmx_threshold(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b) {
    threshold_with(packed_forms(), dst, level, colour_a, colour_b);
}

void mmx_ref_threshold(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b) {
    threshold_with(PACKED_SCALAR, dst, level, colour_a, colour_b);
}

void mmx_threshold_band(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b) {
    threshold_band_with(packed_forms(), dst, level, colour_a, colour_b);
}

void mmx_ref_threshold_band(uint32_t* dst, int32_t level, uint32_t colour_a, uint32_t colour_b) {
    threshold_band_with(PACKED_SCALAR, dst, level, colour_a, colour_b);
}

void mmx_remap(const uint32_t* src, uint32_t* dst, const int32_t* offsets) {
    remap_with(packed_forms(), src, dst, offsets);
}

// Still split through work_share like mmx_remap; only the loop inside each run is the scalar one.
void mmx_ref_remap(const uint32_t* src, uint32_t* dst, const int32_t* offsets) {
    remap_with(PACKED_SCALAR, src, dst, offsets);
}

void mmx_displace(uint32_t* dst, const uint32_t* src, const uint32_t* map, int32_t level) {
    displace_with(packed_forms(), dst, src, map, level);
}

void mmx_ref_displace(uint32_t* dst, const uint32_t* src, const uint32_t* map, int32_t level) {
    displace_with(PACKED_SCALAR, dst, src, map, level);
}

void mmx_rows_interpolate(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height) {
    rows_interpolate_with(packed_forms(), src, dst, width, height);
}

void mmx_ref_rows_interpolate(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height) {
    rows_interpolate_with(PACKED_SCALAR, src, dst, width, height);
}

void mmx_rows_duplicate(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height) {
    rows_duplicate_with(packed_forms(), src, dst, width, height);
}

void mmx_ref_rows_duplicate(const uint32_t* src, uint32_t* dst, int32_t width, int32_t height) {
    rows_duplicate_with(PACKED_SCALAR, src, dst, width, height);
}

void mmx_fill_ramp(uint32_t* dst, uint32_t colour, int32_t count, int32_t type) {
    fill_ramp_with(packed_forms(), dst, colour, count, type);
}

void mmx_ref_fill_ramp(uint32_t* dst, uint32_t colour, int32_t count, int32_t type) {
    fill_ramp_with(PACKED_SCALAR, dst, colour, count, type);
}

// The rows are written FRAME_WIDTH pixels apart, so dst needs room for rows x FRAME_WIDTH pixels;
// rows is not checked against the frame height.
void mmx_fill_rows(uint32_t* dst, const uint32_t* row, int32_t rows, int32_t type) {
    fill_rows_with(packed_forms(), dst, row, rows, type);
}

void mmx_ref_fill_rows(uint32_t* dst, const uint32_t* row, int32_t rows, int32_t type) {
    fill_rows_with(PACKED_SCALAR, dst, row, rows, type);
}

} // namespace tv
