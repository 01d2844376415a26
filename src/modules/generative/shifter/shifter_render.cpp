// The pictures and the twirl map, the tick, and a shifter frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/frames.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "mixer/mixer_state.h"
#include "modules/generative/shifter/shifter.h"
#include "pfx_kernels/pfx_scroll_wrap.h"

namespace tv {

Picture SHIFTER_TWIRL_X{}, SHIFTER_TWIRL_Y{}, SHIFTER_SHIFT{};
int32_t* SHIFTER_TWIRL_MAP = nullptr;

namespace {

int64_t TWIRL_MAP_PIXELS = 0; // the frame size the map was built for

int64_t frame_pixels() {
    // One factor is widened first so that the product is computed in 64 bits.
    return int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
}

// Byte i of an 8-bit picture, addressed with the frame's row pitch; 0 past its pixels or for a picture
// that is missing or not 8-bit.
int32_t picture_byte(const Picture& pic, int64_t i) {
    if (pic.kind != PIC_8 || !pic.pixels || i < 0 || i >= int64_t{pic.width} * pic.height) return 0;
    return pic.pixels[i];
}

// v brought into 0 .. n - 1 by whole turns of n.
float wrap_into(float v, float n) {
    // The test is written as a negation so that NaN, which fails every comparison, enters the
    // branch too. With n at 639, -3 becomes 636, while 639 itself passes unchanged.
    if (!(v >= 0.0f && v <= n)) {
        v = std::fmod(v, n);
        if (v < 0.0f) v += n;
        if (!(v >= 0.0f && v <= n)) v = 0.0f; // NaN or infinity
    }
    return v;
}

int32_t wrap_int(int32_t v, int32_t n) {
    const int32_t m = util_mod0(v, n);
    // A negative remainder is lifted by n, so a scroll to the left becomes the equal scroll to the
    // right: -5 in a width of 640 gives 635.
    return m < 0 ? m + n : m;
}

bool fader1_closed() {
    return FADER_POS[0] == 0;
}

void fade(uint32_t* frame, int32_t row) {
    // A table row is 256 bytes, one output for each input byte. All three colour bytes go through
    // the same row, and the top byte of the pixel is kept.
    const uint8_t* t = ColtabTable + (row << 8);
    const int64_t n = frame_pixels();
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t p = frame[i];
        frame[i] = (p & 0xFF000000u) | uint32_t{t[(p >> 16) & 0xFF]} << 16 |
                   uint32_t{t[(p >> 8) & 0xFF]} << 8 | t[p & 0xFF];
    }
}

void swap_in(FrameSlot* slot, FrameSlot* spare) {
    // Only the frame pointers change places; no pixels are copied. A pointer read from the slot
    // before the swap then points at the spare, so each step has to read the slot again.
    std::swap(*slot, *spare);
}

} // namespace

void shifter_init() {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    file_load_picture(file_dat_name(FileOrigin{"shifter"}, "shifter\\twirl_x.tga"), &SHIFTER_TWIRL_X);
    file_load_picture(file_dat_name(FileOrigin{"shifter"}, "shifter\\twirl_y.tga"), &SHIFTER_TWIRL_Y);
    // A repeated initialisation replaces the map, so the old one is freed first.
    std::free(SHIFTER_TWIRL_MAP);
    SHIFTER_TWIRL_MAP = nullptr;
    mem_alloc(&SHIFTER_TWIRL_MAP, static_cast<uint32_t>(frame_pixels() * 4));
    // A size of 0 marks a failed allocation, and the renderer then leaves the twirl out.
    TWIRL_MAP_PIXELS = SHIFTER_TWIRL_MAP ? frame_pixels() : 0;
    if (SHIFTER_TWIRL_MAP)
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const int64_t i = int64_t{y} * W + x;
                // The top three bits of a byte give 0 to 7, so the source column lies 4 to the
                // left up to 3 to the right: a byte of 200 gives 6, hence x + 2. The clamps keep
                // each stored index inside the frame, so the renderer can use it unchecked.
                const int32_t sx = std::clamp(x + (picture_byte(SHIFTER_TWIRL_X, i) >> 5) - 4, 0, W - 1);
                const int32_t sy = std::clamp(y + (picture_byte(SHIFTER_TWIRL_Y, i) >> 5), 0, H - 1);
                SHIFTER_TWIRL_MAP[i] = sx + W * sy;
            }
    file_load_picture(file_dat_name(FileOrigin{"shifter"}, "shifter\\shift.tga"), &SHIFTER_SHIFT);
}

void shifter_release() {
    gfx_pic_free(&SHIFTER_TWIRL_X);
    gfx_pic_free(&SHIFTER_TWIRL_Y);
    gfx_pic_free(&SHIFTER_SHIFT);
    std::free(SHIFTER_TWIRL_MAP);
    SHIFTER_TWIRL_MAP = nullptr;
    TWIRL_MAP_PIXELS = 0;
    shifter_drag_release();
}

// Mode 0 moves on each tick, while mode 1 moves once for a pulse and then clears it. The position
// may leave the frame here; the next render wraps it.
void shifter_tick(ShifterState* st) {
    if (st->mode == 0) {
        st->pos_x += st->step_x;
        st->pos_y += st->step_y;
    } else if (st->mode == 1) {
        st->pos_x += static_cast<float>(st->pulse_x) * st->step_x;
        st->pos_y += static_cast<float>(st->pulse_y) * st->step_y;
        st->pulse_x = st->pulse_y = 0;
    }
}

void shifter_fire(uint32_t* frame) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    // A pixel reads only rows below its own, which a pass from top to bottom has not yet changed,
    // so no second buffer is needed. The last three rows and the outer columns lack the neighbours
    // and stay as they are.
    for (int32_t y = 0; y <= H - 4; ++y) {
        uint32_t* row = frame + int64_t{y} * W;
        const uint32_t *b1 = row + W, *b2 = row + 2 * W, *b3 = row + 3 * W;
        for (int32_t x = 1; x <= W - 2; ++x) {
            // Each byte is quartered before the sum, and the mask removes bits shifted in from the
            // next byte. Four times at most 63 is 252, so no byte carries into its neighbour; four
            // bytes of 255 give 252, which makes the fire darken as it rises.
            const uint32_t sum = ((b1[x] >> 2) & 0x3F3F3F) + ((b2[x - 1] >> 2) & 0x3F3F3F) +
                                 ((b2[x + 1] >> 2) & 0x3F3F3F) + ((b3[x] >> 2) & 0x3F3F3F);
            row[x] = (row[x] & 0xFF000000u) | sum;
        }
    }
}

// The order is clear, fade, scroll, twirl, shift, fire, each step working on the result of the one
// before. The moving steps write the spare frame and swap it in, and are left out when there is no
// spare. The result stays in the slot as the input of the next frame.
void shifter_render(FrameSlot* slot, int32_t row, ShifterState* st) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    FrameSlot* spare = &CHANNEL_SCRATCH[row];
    const int64_t n = frame_pixels();

    if (st->clear_once || (st->clear_count != 0 && st->clear_left == 0)) {
        gfx_clear(*slot);
        st->clear_once = 0;
        if (st->clear_count != 0) st->clear_left = st->clear_count;
    }
    const int32_t fade_row = std::clamp(st->fade_speed + st->fade_satur, 0, COLTAB_ROWS - 1);
    const bool pulse = st->pulse_x != 0 || st->pulse_y != 0;
    // A sum of 127 means no fade. Hold suspends it while the first fader is closed, and mode 1
    // fades only while a pulse is pending.
    if (st->fade_speed + st->fade_satur != 127 && !(st->hold && fader1_closed()) &&
        (st->mode == 0 || (st->mode == 1 && pulse)) && ColtabTable)
        fade(*slot, fade_row);

    st->pos_x = wrap_into(st->pos_x, static_cast<float>(W - 1));
    st->pos_y = wrap_into(st->pos_y, static_cast<float>(H - 1));
    const int32_t damp = 64 - st->pad_damp;
    // With pad_x at 32 and pad_damp at 32 the offset is 32 * 32 / 64 = 16 pixels. The sum can
    // leave the frame again, hence the second wrap.
    const int32_t dx = wrap_int(util_float_to_int(st->pos_x + static_cast<float>(st->pad_x * damp / 64)), W);
    const int32_t dy = wrap_int(util_float_to_int(st->pos_y - static_cast<float>(st->pad_y * damp / 64)), H);
    if ((dx != 0 || dy != 0) && *spare) {
        pfx_scroll_wrap(*spare, *slot, dx, dy);
        swap_in(slot, spare);
    }
    // The clear above reloads a count of 0, so this never goes below 0. With a count of 3 just set
    // by key, three frames pass, the fourth clears, and from then on every third one does.
    if (st->clear_count != 0) st->clear_left = static_cast<uint8_t>(st->clear_left - 1);

    // The map holds indices for the frame size at initialisation; at another size they could point
    // outside the frame, so the sizes must match.
    if (st->twirl && !(st->twirl_hold && fader1_closed()) && SHIFTER_TWIRL_MAP && TWIRL_MAP_PIXELS == n &&
        *spare) {
        const uint32_t* f = *slot;
        uint32_t* s = *spare;
        for (int64_t i = 0; i < n; ++i) s[i] = f[SHIFTER_TWIRL_MAP[i]];
        swap_in(slot, spare);
    }
    if (st->shift && *spare) {
        // The offsets reach back along the frame in memory order, never before its first pixel.
        const uint32_t* f = *slot;
        uint32_t* s = *spare;
        // Pixel 1000 with an offset byte of 40 takes pixel 960, and pixel 10 takes pixel 0. A
        // missing picture gives offset 0, a plain copy.
        for (int64_t i = 0; i < n; ++i) s[i] = f[std::max<int64_t>(0, i - picture_byte(SHIFTER_SHIFT, i))];
        swap_in(slot, spare);
    }
    if (st->fire) shifter_fire(*slot);
}

} // namespace tv
