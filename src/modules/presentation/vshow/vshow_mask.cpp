/*
 * Draws a background through a soft, moving mask. Two plasma fields are built when the first show
 * takes them and freed when the last gives them back, under one lock and one holder count. For
 * each frame vshow_mask_draw turns the elapsed time into a window base, lets a window wander over
 * each field, adds the two field values per pixel and looks the sum up as an alpha level. A show
 * must hold the fields while it draws, since drawing reads them without the lock.
 */
#include "modules/presentation/vshow/vshow_mask.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "base/mem.h"
#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/picture_ops.h"

namespace tv {

uint8_t* PLASMA_A = nullptr;
uint8_t* PLASMA_B = nullptr;

namespace {

constexpr double TWO_PI = 6.283185306;
constexpr int32_t MAX_SIDE = 4096; // the widest frame the engine takes

constexpr double FIELD_A[8] = {1.5707964, 3.1415927, 0.7853982, 4.712389, 0.016, 0.01, 0.0013, 0.015};
constexpr double FIELD_B[8] = {2.0943952, 3.7233691, 0.91060656, 1.7511772, 0.0133, 0.0111, 0.00023, 0.01005};

// Guards the holder count together with building and freeing the fields.
std::mutex PLASMA_LOCK;
int32_t PLASMA_HOLDERS = 0;

// A field position of a window that may reach past the field (frames wider or taller than 1920): the
// field repeats mirrored, so the mask stays continuous.
int32_t field_index(int64_t i) {
    // One period is the field forwards, then backwards: 1919 and 1920 both give 1919, and -1 gives
    // 0.
    const int64_t period = 2 * PLASMA_SIDE;
    int64_t m = i % period;
    if (m < 0) m += period;
    return static_cast<int32_t>(m < PLASMA_SIDE ? m : period - 1 - m);
}

// The window start of a field for a frame side: centred in the field, swinging by half the spare room.
void window(int32_t side, int32_t* amplitude, int32_t* centre) {
    // For a side of 1080 the room is 420, the amplitude 210 and the centre 630, so the start
    // swings over 420..840 and the window's end reaches 1920 at most. A side of 1920 or more gives
    // 0 for both.
    const int32_t room = std::max(0, PLASMA_SIDE - side) / 2;
    *amplitude = room / 2;
    *centre = room + *amplitude;
}

int32_t swing(int32_t centre, int32_t amplitude, double s) {
    return util_float_to_int(centre + amplitude * s);
}

double phase(int32_t now, int32_t period) {
    return TWO_PI * (now % period) / period;
}

} // namespace

void vshow_plasma_fill(uint8_t* field, const double (&p)[8]) {
    static thread_local double column[PLASMA_SIDE];
    double a0 = p[0], a1 = p[1];
    for (int32_t x = 0; x < PLASMA_SIDE; ++x) {
        // The four sine terms add up to at most 64 either way, so with the offset of 64 a level
        // stays in 0..128.
        column[x] = 16 * std::sin(a0) + 16 * std::sin(a1);
        a0 += p[4];
        a1 += p[5];
    }
    double a3 = p[3], a2 = p[2];
    for (int32_t y = 0; y < PLASMA_SIDE; ++y) {
        const double row = 16 * std::sin(a3) + 16 * std::sin(a2);
        uint8_t* out = field + int64_t{y} * PLASMA_SIDE;
        for (int32_t x = 0; x < PLASMA_SIDE; ++x)
            out[x] = static_cast<uint8_t>(std::clamp(util_float_to_int(row + column[x] + 64), 0, 128));
        a3 += p[7];
        a2 += p[6];
    }
}

bool vshow_plasma_take() {
    std::lock_guard<std::mutex> lock(PLASMA_LOCK);
    if (PLASMA_HOLDERS > 0) {
        ++PLASMA_HOLDERS;
        return true;
    }
    constexpr uint32_t bytes = uint32_t{PLASMA_SIDE} * PLASMA_SIDE;
    mem_alloc(&PLASMA_A, bytes);
    mem_alloc(&PLASMA_B, bytes);
    // If one allocation fails the other is released too, and the count stays 0, so a later take
    // tries again.
    if (!PLASMA_A || !PLASMA_B) {
        mem_release(&PLASMA_A);
        mem_release(&PLASMA_B);
        return false;
    }
    vshow_plasma_fill(PLASMA_A, FIELD_A);
    vshow_plasma_fill(PLASMA_B, FIELD_B);
    PLASMA_HOLDERS = 1;
    return true;
}

void vshow_plasma_give() {
    std::lock_guard<std::mutex> lock(PLASMA_LOCK);
    if (PLASMA_HOLDERS == 0 || --PLASMA_HOLDERS > 0) return;
    mem_release(&PLASMA_A);
    mem_release(&PLASMA_B);
}

uint8_t vshow_mask_level(int32_t i) {
    if (i < 256 || i >= 1024) return 0;
    if (i < 512) return static_cast<uint8_t>(i - 256);
    if (i < 768) return 255;
    return static_cast<uint8_t>(255 - (i - 768));
}

// With a fade_in of 5000, e = 2500 gives 256. A fade_in of 0 skips the first division, and a
// fade_out of 0 jumps to the table's end, where the levels are 0.
int32_t vshow_mask_window(const ShowTiming& t, int32_t e) {
    int64_t f;
    if (e < t.fade_in)
        f = int64_t{e} * 512 / t.fade_in;
    else if (e <= int64_t{t.fade_in} + t.still)
        f = 512;
    else
        f = t.fade_out > 0 ? 512 + (int64_t{e} - t.fade_in - t.still) * 512 / t.fade_out : MASK_TABLE_SIZE;
    return static_cast<int32_t>(std::clamp<int64_t>(f, 0, MASK_TABLE_SIZE));
}

bool vshow_background_fits(const Picture* p) {
    return p && p->kind == PIC_32 && p->pixels && p->width == FRAME_WIDTH && p->height >= FRAME_HEIGHT;
}

void vshow_mask_draw(uint32_t* frame, Picture* background, const ShowTiming& t, int32_t e, int32_t now) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    gfx_clear(frame);
    if (!vshow_background_fits(background) || !PLASMA_A || !PLASMA_B || W > MAX_SIDE) return;
    // The table from the window base on: a pixel's level is level[A + B] with A + B in 0..256.
    const int32_t base = vshow_mask_window(t, e);
    // Two levels of 0..128 add up to 0..256, hence 257 entries. Base 0 and base 1024 make them all
    // 0, base 512 makes them all 255; in between, the plasma decides which pixels appear first.
    uint8_t level[257];
    for (int32_t v = 0; v <= 256; ++v) level[v] = vshow_mask_level(base + v);

    int32_t ax, cx, ay, cy;
    window(W, &ax, &cx);
    window(H, &ay, &cy);
    // The four periods differ, so the combined movement repeats after 60 seconds.
    const int32_t xa = swing(cx, ax, std::sin(phase(now, 4000))),
                  xb = swing(cx, ax, std::cos(phase(now, 2000)));
    const int32_t ya = swing(cy, ay, std::cos(phase(now, 3000))),
                  yb = swing(cy, ay, std::sin(phase(now, 5000)));
    // The column positions are the same for each row, so they are worked out once.
    uint16_t col_a[MAX_SIDE], col_b[MAX_SIDE];
    for (int32_t x = 0; x < W; ++x) {
        col_a[x] = static_cast<uint16_t>(field_index(int64_t{xa} + x));
        col_b[x] = static_cast<uint16_t>(field_index(int64_t{xb} + x));
    }
    uint32_t* px = background->pixels32();
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* ra = PLASMA_A + int64_t{field_index(int64_t{ya} + y)} * PLASMA_SIDE;
        const uint8_t* rb = PLASMA_B + int64_t{field_index(int64_t{yb} + y)} * PLASMA_SIDE;
        // Stepping by the frame's width is right because vshow_background_fits demands a picture
        // of just that width.
        uint32_t* row = px + int64_t{y} * W;
        for (int32_t x = 0; x < W; ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | uint32_t{level[ra[col_a[x]] + rb[col_b[x]]]} << 24;
    }
    gfx_blit_alpha(frame, 0, 0, W, H, background, 0, 0, 1, 0, 255);
}

} // namespace tv
