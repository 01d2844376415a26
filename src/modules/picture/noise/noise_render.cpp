// The grain's stream kernel and the render that picks its picture, row skip and blend rows.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/frames.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/picture_ops.h"
#include "modules/module_picture_lists.h"
#include "modules/picture/noise/noise.h"
#include "modules/picture/pic_lines.h"

namespace tv {

namespace {

// Mixes one source pixel s into the spare pixel o through two 256-byte table rows. Masking keeps
// each sum inside its own channel, and the top byte stays that of o.
inline uint32_t blend_bytes(const uint8_t* dt, const uint8_t* et, uint32_t s, uint32_t o) {
    const uint32_t b = (dt[s & 0xFF] + et[o & 0xFF]) & 0xFF;
    const uint32_t g = (dt[(s >> 8) & 0xFF] + et[(o >> 8) & 0xFF]) & 0xFF;
    const uint32_t r = (dt[(s >> 16) & 0xFF] + et[(o >> 16) & 0xFF]) & 0xFF;
    return (o & 0xFF000000u) | r << 16 | g << 8 | b;
}

} // namespace

void noise_stream(uint32_t* spare, int32_t width, int32_t height, const Picture* picture, double pos,
                  int32_t skip, int32_t d, int32_t e, const uint8_t* table) {
    // Returns with the spare frame untouched; the width and row checks keep the restart point
    // inside the picture.
    if (!spare || !picture || !picture->pixels || !table || width <= 0 || picture->width < width ||
        picture->height < 9)
        return;
    const int64_t restart = int64_t{4} * width;
    // For 640 x 480 the stream restarts at 2560 and ends at 302080, out of 307200 pixels.
    const int64_t limit = int64_t{width} * (picture->height - 8);
    const int64_t size = int64_t{picture->width} * picture->height;
    const uint8_t* dt = table + (d << 8);
    const uint8_t* et = table + (e << 8);
    const bool wide = picture->kind == PIC_32;
    const uint32_t* src32 = picture->pixels32();
    const uint8_t* src8 = picture->pixels;
    int64_t p = restart + static_cast<int64_t>(std::trunc(pos));
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* out = spare + static_cast<size_t>(y) * width;
        int32_t x = 0;
        while (x < width) {
            // The stream starts again 4 rows in when it passes the span (or was skipped before it).
            if (p >= limit || p < 0 || p >= size) p = restart;
            // Pixels up to the end of the span without a further test.
            const int64_t run = std::min<int64_t>(width - x, std::max<int64_t>(1, limit - p));
            const int64_t end = std::min<int64_t>(p + run, size);
            if (wide) {
                for (; p < end; ++p, ++x) out[x] = blend_bytes(dt, et, src32[p], out[x]);
            } else {
                // Copies the 8-bit value into all three channels: 0x80 becomes 0x808080.
                for (; p < end; ++p, ++x) out[x] = blend_bytes(dt, et, src8[p] * 0x010101u, out[x]);
            }
        }
        // The skip may be negative, making rows overlap; a position below 0 is caught by the test
        // at the next row.
        p += skip;
    }
}

void noise_render(ModuleCall* call, NoiseState* st) {
    if (!call->frame || !*call->frame) return;
    uint32_t* frame = *call->frame;
    const int32_t count = static_cast<int32_t>(NOISE_PICTURES.size());
    const int32_t row = call->layer < CHANNEL_COUNT ? call->layer : 0;
    uint32_t* spare = CHANNEL_SCRATCH[row];
    if (count == 0 || !spare || !ColtabTable) {
        gfx_clear(frame);
        return;
    }
    int32_t a = st->pic & 0xFF;
    // The sequence takes precedence over random choice, which keeps the current picture about one
    // frame in four. The choice is not stored in the state.
    if (st->pic_seq)
        a = st->seq[rand_next() % 8];
    else if (st->pic_rand && rand_next() % 4 != 3)
        a = rand_next() % count;
    // Sequence entries may lie past the end of the list, so they are wrapped too.
    a = pic_wrap(a, count);
    const NoiseAttr& at = st->attrs[a];
    // The random skip runs from -4 to 5.
    const int32_t skip = at.hadd_rand ? rand_next() % 10 - 4 : at.hadd;
    int32_t d = at.blur, e;
    if (!at.blur_rand) {
        // Past 127 the crossfade's second row would lie before the table: it reads row 0.
        e = at.blur_type == 0 ? std::max(0, 127 - d) : d;
    } else if (at.blur_type == 1) {
        e = d = (rand_next() & 127) + 32;
    } else {
        // Row d lies in 32..95, and e mirrors it over the same range.
        d = (rand_next() & 63) + 32;
        e = 127 - d;
    }
    noise_stream(spare, FRAME_WIDTH, FRAME_HEIGHT, NOISE_PICTURES[static_cast<size_t>(a)], at.pos, skip, d, e,
                 ColtabTable);
    // Copied rather than exchanged, because the spare frame must keep this result for the next
    // frame to blend over.
    std::memcpy(frame, spare, static_cast<size_t>(FRAME_WIDTH) * FRAME_HEIGHT * 4);
}

} // namespace tv
