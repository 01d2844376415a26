/*
 * Raises pixels by their brightness, writing from the channel frame into its scratch frame and
 * then exchanging the two. Each kernel builds a Heights table for its level and hands
 * through_scratch a body that does the drawing. The line kernels walk rows bottom-up and write
 * only what is still free, the wire kernels walk top-down and let later rows overwrite, and the
 * alpha kernel blends each bar over the earlier ones. The row order therefore decides what hides
 * what and can't be changed alone.
 */
#include "pfx_kernels/pfx_vertical3d.h"

#include <algorithm>
#include <cstring>

#include "gfx/blend.h"
#include "gfx/blend_forms.h"
#include "gfx/pixel_forms.h"
#include "pfx_kernels/pfx_pixels.h"
#include "pfx_kernels/pfx_vertical3d_forms.h"

namespace tv {

namespace {

constexpr int32_t LUMA_KEYS = 766; // blue + green + red: 0..765

// Bar heights, looked up by colour sum or by single byte. The sum is divided by 3 before scaling,
// so at level 128 a sum of 300 gives 128 x 100 / 255 = 50. No height exceeds the level, hence 255
// at most, which the alpha kernel's 257-entry step table relies on.
struct Heights {
    int32_t luma[LUMA_KEYS];
    int32_t byte[256];
    explicit Heights(int32_t level) {
        level = std::clamp(level, 1, 255);
        for (int32_t k = 0; k < LUMA_KEYS; ++k) luma[k] = level * (k / 3) / 255;
        for (int32_t v = 0; v < 256; ++v) byte[v] = level * v / 255;
    }
};

// Runs body(src, dst) with the channel frame and its scratch, then exchanges them; nothing without a
// scratch frame.
template <class Body> void through_scratch(FrameSlot* slot, int32_t channel, Body body) {
    // The scratch is passed on uncleared, so a body must either fill every pixel or clear it
    // first.
    FrameSlot* scratch = pfx_scratch_slot(channel);
    if (!scratch || !*slot) return;
    body(*slot, *scratch);
    pfx_exchange(slot, scratch);
}

void clear(uint32_t* frame) {
    std::memset(frame, 0, static_cast<size_t>(pfx_frame_pixels()) * 4);
}

} // namespace

void pfx_vertical3d_line_luma(FrameSlot* slot, int32_t channel, int32_t level) {
    const Heights heights(level);
    through_scratch(slot, channel, [&](const uint32_t* src, uint32_t* dst) {
        const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
        // The next row each column's bar fills, walking up from the bottom; rows go top-down in memory, so
        // the columns advance together one source row at a time.
        int32_t out[FRAME_WIDTH_MAX];
        std::fill_n(out, w, h - 1);
        for (int32_t i = h - 1; i >= 0; --i) {
            const uint32_t* row = src + int64_t{i} * w;
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t p = row[x];
                // Before row i, out[x] is at most i, and all rows below it are filled. If row 100
                // has height 50 it fills 100 to 50 and leaves out at 49; row 99 with height 20
                // stops at 79 and stays hidden. Row 0 always reaches the top, so no gap remains.
                const int32_t top = std::max(i - heights.luma[pfx_sum3(p)], 0);
                for (int32_t& r = out[x]; r >= top; --r) dst[int64_t{r} * w + x] = p;
            }
        }
    });
}

void pfx_vertical3d_line_rgb(FrameSlot* slot, int32_t channel, int32_t level) {
    const Heights heights(level);
    through_scratch(slot, channel, [&](const uint32_t* src, uint32_t* dst) {
        const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
        auto* bytes = reinterpret_cast<uint8_t*>(dst);
        // Each colour byte has its own next free row, so one output pixel can mix bytes from three
        // source rows.
        int32_t out[3][FRAME_WIDTH_MAX];
        for (auto& o : out) std::fill_n(o, w, h - 1);
        for (int32_t i = h - 1; i >= 0; --i) {
            const uint32_t* row = src + int64_t{i} * w;
            for (int32_t x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int32_t v = pfx_byte(row[x], c);
                    const int32_t top = std::max(i - heights.byte[v], 0);
                    for (int32_t& r = out[c][x]; r >= top; --r)
                        bytes[(int64_t{r} * w + x) * 4 + c] = static_cast<uint8_t>(v);
                }
        }
    });
}

void pfx_vertical3d_wire_luma(FrameSlot* slot, int32_t channel, int32_t level) {
    const Heights heights(level);
    through_scratch(slot, channel, [&](const uint32_t* src, uint32_t* dst) {
        const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
        clear(dst);
        for (int32_t y = 0; y < h; y += 4) {
            const uint32_t* row = src + int64_t{y} * w;
            for (int32_t x = 0; x < w; ++x) {
                // Row 100 with height 50 lands on row 49. Row 0 lands at -1 or higher up, so the
                // bounds test drops it.
                const int32_t r = y - 1 - heights.luma[pfx_sum3(row[x])];
                if (r >= 0 && r < h) dst[int64_t{r} * w + x] = row[x];
            }
        }
    });
}

void pfx_vertical3d_wire_rgb(FrameSlot* slot, int32_t channel, int32_t level) {
    const Heights heights(level);
    through_scratch(slot, channel, [&](const uint32_t* src, uint32_t* dst) {
        const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
        clear(dst);
        auto* bytes = reinterpret_cast<uint8_t*>(dst);
        for (int32_t y = 0; y < h; y += 4) {
            const uint32_t* row = src + int64_t{y} * w;
            for (int32_t x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int32_t v = pfx_byte(row[x], c);
                    const int32_t r = y - 1 - heights.byte[v];
                    // Only byte c is replaced; the other colours keep what an upper row or the
                    // clearing left there.
                    if (r >= 0 && r < h) bytes[(int64_t{r} * w + x) * 4 + c] = static_cast<uint8_t>(v);
                }
        }
    });
}

void pfx_vertical3d_alfa_luma(FrameSlot* slot, int32_t channel, int32_t level) {
    if (!ColtabTable) return;
    const Heights heights(level);
    through_scratch(slot, channel, [&](const uint32_t* src, uint32_t* dst) {
        const int32_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
        const uint8_t* t = ColtabTable;
        clear(dst);
        // Bar lengths and blend steps of one source row, and the longest bar.
        int32_t length[FRAME_WIDTH_MAX], step[FRAME_WIDTH_MAX];
        if (pixel_form() == FORM_AVX2 && gfx_coltab_is_standard(t)) {
            // Lengths run from 1 to 256, so a small table replaces a division per pixel.
            int32_t step_of[257];
            for (int32_t l = 1; l <= 256; ++l) step_of[l] = 127 / l;
            for (int32_t i = 0; i < h; ++i) {
                const uint32_t* row = src + int64_t{h - 1 - i} * w;
                for (int32_t x = 0; x < w; ++x) {
                    length[x] = heights.luma[pfx_sum3(row[x])] + 1;
                    step[x] = step_of[length[x]];
                }
                pfx_vertical3d_alfa_bars_avx2(row, dst, w, i, length, step);
            }
            // Leaves only the body; through_scratch still exchanges the frames.
            return;
        }
        // Rows go in rising i because row i must be laid down before the bars of later rows, which
        // reach up across it, are blended over it.
        for (int32_t i = 0; i < h; ++i) {
            const uint32_t* row = src + int64_t{h - 1 - i} * w;
            int32_t longest = 0;
            for (int32_t x = 0; x < w; ++x) {
                length[x] = heights.luma[pfx_sum3(row[x])] + 1;
                // Rounded down so that k x step never passes 127, the highest weight: length 10
                // gives step 12 and a last m of 120. Lengths above 127 give step 0, which keeps
                // the pixel's full weight along the bar.
                step[x] = 127 / length[x];
                longest = std::max(longest, length[x]);
            }
            // The k-th row of each bar (k = 0 at row i) up to row i - l, inside the frame: row by row, so
            // that each pass runs along one row of the scratch; a column sees the same order of blends.
            for (int32_t k = 0; k <= longest && i - k >= 0; ++k) {
                uint32_t* out = dst + int64_t{i - k} * w;
                for (int32_t x = 0; x < w; ++x) {
                    if (k > length[x]) continue;
                    const uint32_t p = row[x], q = out[x];
                    const int32_t m = k * step[x], a = (127 - m) << 8, b = m << 8;
                    uint32_t v = 0;
                    // The table is indexed by weight x 256 + byte. The cast keeps each sum inside
                    // its own byte, so it can't carry into the next colour.
                    for (int c = 0; c < 3; ++c)
                        v |= uint32_t(uint8_t(t[a + pfx_byte(p, c)] + t[b + pfx_byte(q, c)])) << (8 * c);
                    out[x] = v;
                }
            }
        }
    });
}

} // namespace tv
