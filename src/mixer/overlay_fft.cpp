// The spectrum overlays: mirrored spectrum lines or rings, the values printed, and branching figures.
#include <cmath>

#include "base/fft_track.h"
#include "base/startup_state.h"
#include "gfx/bitmap_font.h"
#include "gfx/line2d.h"
#include "gfx/shapes.h"
#include "mixer/overlay_fx.h"

namespace tv {

namespace {
constexpr Rgb WHITE{255, 255, 255};

// Heights and coordinates derived by dividing by the level stay within this many pixels, so a level
// near 0 draws far outside the frame but never loops over unbounded lengths.
int32_t bounded(double v) {
    // In a 1280 x 720 frame the limit is 8000 pixels. The negated test below also catches NaN,
    // which fails every comparison, and the limits keep the casts inside the range of int32_t.
    const double limit = 4.0 * (FRAME_WIDTH + FRAME_HEIGHT);
    if (!(v > -limit)) return static_cast<int32_t>(-limit);
    if (v > limit) return static_cast<int32_t>(limit);
    return static_cast<int32_t>(v);
}

// Undoes the packing of the parameter readers: x sits in the low bits and y starts at bit 10, so x
// 100 and y 200 arrive as 100 + 204800 = 204900.
void position(int32_t param, int32_t* x, int32_t* y) {
    *x = param & FX_POS_MASK;
    *y = (param >> 10) & FX_POS_MASK;
}
} // namespace

void mixer_fx_spectrum(float (&values)[512]) {
    const float* first = sound_fft_frame();
    const int32_t frames = FFT_FRAME_COUNT > FFT_MIN_FRAMES ? FFT_FRAME_COUNT : FFT_MIN_FRAMES;
    // Counts the floats from the current frame to the end of the track. Near the end fewer than
    // 512 may remain, and the rest read as 0; an index past the end makes this zero or negative,
    // so nothing is read.
    const int64_t left = (int64_t{frames} - FFT_FRAME_INDEX) * FFT_BINS;
    for (int64_t i = 0; i < 512; ++i) values[i] = i < left ? first[i] : 0.0f;
}

void mixer_fx_fft_osci(uint32_t* frame, const uint32_t*, int32_t level, int32_t param) {
    if (level <= 0) return;
    int32_t cx = FRAME_WIDTH / 2, cy = FRAME_HEIGHT / 2;
    int32_t mode = FX_LINE_MODE;
    // A parameter of 0 means lines at the frame's centre. Any other value brings its own place and
    // mode bits, and with neither bit set nothing is drawn.
    if (param != 0) {
        position(param, &cx, &cy);
        mode = param & (FX_LINE_MODE | FX_RING_MODE);
    }
    float sp[512];
    mixer_fx_spectrum(sp);
    const int32_t v = level * 255 / 2047;
    // Heights grow as the level falls: a bin of 0.05 stands 50 pixels high at level 2047 and 100
    // at level 1023.
    auto height = [&](int i) { return bounded(sp[i] * 2047.0 * 1000.0 / level); };
    if (mode & FX_LINE_MODE)
        for (int32_t i = 0; i < 128; ++i) {
            const int32_t h = height(i);
            // Fades the lines outwards: at full level the alpha is 253 for i = 0, 125 for i = 64
            // and 0 for i = 127.
            const uint8_t alpha = static_cast<uint8_t>((v * 127 - v * i) >> 7);
            // Each bin is 4 pixels wide. The left half starts at cx - 1, so the two halves do not
            // share a column.
            const int32_t x = cx + 4 * i, m = cx - 4 * i - 1;
            gfx_line_aa(frame, x, cy, x, cy - h, &WHITE, alpha, 0);
            gfx_line_aa(frame, x, cy - h, x + 4, cy, &WHITE, alpha, 0);
            gfx_line_aa(frame, x, cy, x, cy + h, &WHITE, alpha, 0);
            gfx_line_aa(frame, x, cy + h, x + 4, cy, &WHITE, alpha, 0);
            gfx_line_aa(frame, m, cy, m, cy - h + 1, &WHITE, alpha, 0);
            gfx_line_aa(frame, m, cy - h + 1, m - 4, cy + 1, &WHITE, alpha, 0);
            gfx_line_aa(frame, m, cy, m, cy + h + 1, &WHITE, alpha, 0);
            gfx_line_aa(frame, m, cy + h + 1, m - 4, cy + 1, &WHITE, alpha, 0);
        }
    if (mode & FX_RING_MODE)
        for (int32_t i = 0; i < 512; ++i) {
            const int32_t h = height(i);
            if (h < 0) continue;
            // Small rings are faint: at v = 255 a radius of 100 gets alpha 99, and from radius 255
            // on it stays at 254.
            gfx_ring_alpha(frame, cx, cy, h, &WHITE, static_cast<uint8_t>(((h < 255 ? h : 255) * v) >> 8));
        }
}

void mixer_fx_fft_hex(uint32_t* frame, const uint32_t*, int32_t level, int32_t param) {
    int32_t x0 = 0, y0 = 0;
    if (param != 0) position(param, &x0, &y0);
    float sp[512];
    mixer_fx_spectrum(sp);
    // The level sets how many values are printed, 255 of them at level 1023. They run down columns
    // of 48, so value 50 stands in the second column, third row.
    const int32_t n = level * 512 / 2047;
    for (int32_t i = 0; i < n && i < 512; ++i)
        font_printf(frame, x0 + (i / 48) * 128, y0 + (i % 48) * 8, 1, "%.7f", static_cast<double>(sp[i]));
}

namespace {
// Takes the bins in pairs as points turned by the angle around (x, y), and joins them with 255
// lines. At three points it starts a smaller copy of itself, turned to alternating sides. Depth
// counts down to exactly 0, so it has to start at 0 or above, and the level must be positive
// because it is a divisor.
void lines_draw(uint32_t* frame, const float* sp, int32_t x, int32_t y, double angle, int32_t scale,
                int32_t level, int32_t depth) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    const uint8_t alpha = static_cast<uint8_t>(level * 255 / 2047);
    int32_t px = 0, py = 0, sign = 1;
    for (int32_t u = 0; u <= 510; u += 2) {
        const int32_t a = bounded(sp[u + 1] * scale * 2047.0 / level);
        const int32_t b = bounded(sp[u] * scale * 2047.0 / level);
        const int32_t nx = bounded(a * cs + x + sn * b), ny = bounded(y + cs * b - a * sn);
        if (u != 0) gfx_line_aa(frame, px, py, nx, ny, &WHITE, alpha, 1);
        px = nx;
        py = ny;
        if ((u == 128 || u == 256 || u == 384) && depth != 0) {
            lines_draw(frame, sp, px, py, (M_PI / 8 + angle) * sign, scale * 80 / 100, level, depth - 1);
            sign = -sign;
        }
    }
}
} // namespace

void mixer_fx_fft_lines_draw(uint32_t* frame, int32_t x, int32_t y, double angle, int32_t scale,
                             int32_t level, int32_t depth) {
    if (level <= 0) return;
    float sp[512];
    mixer_fx_spectrum(sp);
    lines_draw(frame, sp, x, y, angle, scale, level, depth);
}

void mixer_fx_fft_lines(uint32_t* frame, const uint32_t*, int32_t level, int32_t param) {
    if (level <= 0) return;
    int32_t x = 640, y = 360;
    if (param != 0) position(param, &x, &y);
    float sp[512];
    mixer_fx_spectrum(sp);
    // The spectrum is read once and shared by eight figures 45 degrees apart. Depth 2 makes 1 + 3
    // + 9 = 13 figures of each, at scales 40, 32 and 25.
    for (int k = 0; k < 8; ++k) lines_draw(frame, sp, x, y, k * M_PI / 4, 40, level, 2);
}

} // namespace tv
