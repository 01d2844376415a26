// The cloud's motion, the projection of its words and the render.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "base/frames.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blit.h"
#include "gfx/line2d.h"
#include "gfx/picture_ops.h"
#include "gfx/scale.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/poemviz/poemviz.h"

namespace tv {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr Rgb WHITE{255, 255, 255};

// One work picture per row: rows draw at once.
Picture WORK[CHANNEL_COUNT];

// sin(2 pi (t mod p) / p), with a period of at least 1.
double swing(int32_t t, int32_t period) {
    return pic_wave(t, pic_at_least_1(period));
}

// Adds three parts in radians: the spin, which makes one turn every spin milliseconds, the
// constant in 1/1024 turns and the swing in 1/1024 radians. A constant of 256 gives a quarter turn
// and an amp of 1024 swings one radian either way. A spin of 0 is tested first because it is also
// the divisor.
float angle(int32_t t, int32_t constant, int32_t period, int32_t amp, int32_t spin) {
    const double turn = spin != 0 ? (t % spin) * TWO_PI / spin : 0.0;
    return static_cast<float>(turn + (TWO_PI * constant + amp * swing(t, period)) / 1024);
}

} // namespace

bool poemviz_work_alloc() {
    bool ok = true;
    // The allocation stands left of && so that it still runs for the remaining rows after one has
    // failed. The size must match work_w and work_h in poemviz_render, which limit the scaled
    // words.
    for (Picture& w : WORK) ok = gfx_pic_alloc8(&w, 2 * FRAME_WIDTH, FRAME_HEIGHT / 2) && ok;
    return ok;
}

void poemviz_work_free() {
    for (Picture& w : WORK) gfx_pic_free(&w);
}

// Stores the frame's values in st, where poemviz_place reads them, so it has to run before any
// word is placed.
void poemviz_motion(PoemvizState* st, int32_t t) {
    st->angle1 = angle(t, st->a1_const, st->a1_period, st->a1_amp, st->a1_spin);
    st->angle2 = angle(t, st->a2_const, st->a2_period, st->a2_amp, st->a2_spin);
    st->angle3 = angle(t, st->a3_const, st->a3_period, st->a3_amp, st->a3_spin);
    st->cam_x = static_cast<float>(st->x_base * 0.1 + st->x_amp * swing(t, st->x_period));
    st->cam_y = static_cast<float>(st->y_base * 0.1 + st->y_amp * swing(t, st->y_period));
    st->cam_z = static_cast<float>(st->z_base * 0.1 + st->z_amp * swing(t, st->z_period));
    // A zoom_amp of 2048 swings the zoom by 1 either way. A period of 0 leaves the base alone.
    st->zoom = static_cast<float>(
        st->zoom_base + (st->zoom_period != 0 ? st->zoom_amp * swing(t, st->zoom_period) / 2048 : 0.0));
}

// The cloud's y arrives as w and its z as v. The point is turned by angle2 in the u-v plane, then
// by angle1 against w, then by angle3 in the screen plane; changing this order changes the
// picture. With all angles 0 the result is simply tx = u, ty = w, tz = v, before the offsets.
PoemPlace poemviz_place(const PoemvizState* st, float u, float w, float v) {
    const double sa = std::sin(st->angle1), ca = std::cos(st->angle1);
    const double sb = std::sin(st->angle2), cb = std::cos(st->angle2);
    const double sc = std::sin(st->angle3), cc = std::cos(st->angle3);
    const double x = sb * u + cb * v;
    double tz = ca * x - sa * w;
    const double z = cb * u - sb * v;
    const double x2 = w * ca + sa * x;
    double tx = cc * z + sc * x2;
    double ty = cc * x2 - sc * z;
    tx += st->cam_x;
    ty += st->cam_y;
    tz -= st->cam_z;
    PoemPlace p{static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tz), 0, 0};
    // Dividing by the depth makes far words gather at the centre. With tz 512, tx 256 and zoom 256
    // the word lands 256 pixels right of it. The result means nothing for tz at or below 0, so the
    // caller must test tz before using sx and sy.
    p.sx = util_float_to_int(FRAME_WIDTH / 2 + 2.0000005 / p.tz * p.tx * st->zoom);
    p.sy = util_float_to_int(FRAME_HEIGHT / 2 - 2.0000005 / p.tz * p.ty * st->zoom);
    return p;
}

void poemviz_render(uint32_t* frame, int32_t row, PoemvizState* st) {
    // Clearing comes before the tests, so a hidden row or an entry outside the list gives an empty
    // frame and not the previous picture.
    gfx_clear(frame);
    if (!st->shown || st->entry < 0 || st->entry >= POEM_COUNT) return;
    Picture& work = WORK[row < CHANNEL_COUNT ? row : 0];
    if (!work.pixels) return;
    poemviz_motion(st, SHOW_TIME_MS.load(std::memory_order_relaxed));
    const int32_t work_w = 2 * FRAME_WIDTH, work_h = FRAME_HEIGHT / 2;
    // The range divides the brightness below, so it is kept at 1 or more even when the far depth
    // does not exceed the near one.
    const int32_t range = pic_at_least_1(st->far_depth - st->near_depth);
    bool chained = false;
    int32_t last_x = 0, last_y = 0;
    const PoemEntry& poem = POEMS[st->entry];
    for (int32_t i = 0; i < poem.word_count; ++i) {
        const PoemWord& word = poem.words[i];
        const PoemPlace p = poemviz_place(st, word.x, word.y, word.z);
        // Words at or behind the eye are never drawn, whatever the near depth.
        if (!(p.tz > 0) || p.tz <= st->near_depth || p.tz >= st->far_depth) {
            // A word outside the depth range breaks the chain, so no line is drawn across the gap
            // to the next visible word.
            chained = false;
            continue;
        }
        const Picture& pic = word.picture;
        if (chained)
            gfx_line_aa(frame, last_x, last_y, p.sx + pic.width / 2, p.sy + pic.height / 2, &WHITE, 128, 0);
        chained = true;
        last_x = p.sx;
        last_y = p.sy;
        // This test comes after the line and the chain update, so a word without a picture, or a
        // level of 0, still leaves the lines in place.
        if (!pic.pixels || st->level == 0) continue;
        const int32_t d = util_float_to_int(p.tz - st->near_depth);
        // With scale 128 a word at the near depth is drawn at three times its size and one halfway
        // through the range at twice. The lower bound of 1 keeps words from shrinking below their
        // rendered size: scale 32 would give 0.75 at the near depth and is raised to 1.
        const double factor = std::max(1.0, (3 - util_div0(d, range / 2)) * st->scale / 128.0);
        // Width and height are limited separately to the work picture, so a very large word loses
        // its proportions but never exceeds the buffer.
        const int32_t w = std::min(util_float_to_int(pic.width * factor), work_w);
        const int32_t h = std::min(util_float_to_int(pic.height * factor), work_h);
        if (w <= 0 || h <= 0) continue;
        gfx_scale_box2_gray8(work.pixels, w, h, pic.pixels, pic.width, pic.height, pic.width);
        work.width = w;
        work.height = h;
        // Brightness falls in a straight line with depth. For range 1000, d 500 and a state level
        // of 255 it is 255 - 127 = 128.
        const int32_t level = (255 - d * 255 / range) * st->level / 255;
        gfx_blit_add_gray8(frame, p.sx, p.sy, -1, -1, &work, 0, 0, level);
    }
}

} // namespace tv
