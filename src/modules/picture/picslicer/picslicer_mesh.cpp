// The luminance mesh: corner and centre grids 10 pixels apart over the frame's top-left 640 x 480
// pixels, each point moved by the brightness of the pixel under it and joined to its neighbours by
// antialiased lines.
#include "base/startup_state.h"
#include "gfx/line2d.h"
#include "modules/picture/picslicer/picslicer.h"

namespace tv {

using namespace picslicer;

namespace {

// -19..19: the pixel's b + g + r scaled down; the sample is taken inside the frame.
int32_t brightness(const uint32_t* frame, int32_t x, int32_t y) {
    x = x < FRAME_WIDTH ? x : FRAME_WIDTH - 1;
    y = y < FRAME_HEIGHT ? y : FRAME_HEIGHT - 1;
    const uint32_t p = frame[int64_t{y} * FRAME_WIDTH + x];
    return static_cast<int32_t>(((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 20) - 19;
}

MeshPoint place(int32_t gx, int32_t gy, int32_t lx, int32_t ly, int32_t b) {
    return {static_cast<int32_t>(gx + int64_t{lx} * b / 256),
            static_cast<int32_t>(gy + int64_t{ly} * b / 256)};
}

} // namespace

void pfx_luma_grid_lines(uint32_t* frame, const PicslicerState* st, int32_t row) {
    if (!frame || row < 0 || row >= PICSLICER_ROWS) return;
    MeshPoint* a = corners[row];
    MeshPoint* c = centres[row];
    for (int32_t j = 0; j < MESH_CORNERS_Y; ++j)
        for (int32_t k = 0; k < MESH_CORNERS_X; ++k) {
            const int32_t b = brightness(frame, k * 10 < 639 ? k * 10 : 639, j * 10);
            a[j * MESH_CORNERS_X + k] =
                place(st->pos_x + 10 * k, st->pos_y + 10 * j, st->level_x, st->level_y, b);
        }
    for (int32_t j = 0; j < MESH_CENTRES_Y; ++j)
        for (int32_t k = 0; k < MESH_CENTRES_X; ++k) {
            const int32_t b = brightness(frame, 5 + 10 * k, 5 + 10 * j);
            c[j * MESH_CENTRES_X + k] =
                place(st->pos2_x + 10 * k, st->pos2_y + 10 * j, st->level2_x, st->level2_y, b);
        }
    const Rgb colour{st->col_r, st->col_g, st->col_b};
    const uint8_t alpha = static_cast<uint8_t>(st->overlay_alfa);
    auto line = [&](MeshPoint p, MeshPoint q) { gfx_line_aa(frame, p.x, p.y, q.x, q.y, &colour, alpha, 0); };
    for (int32_t l = 0; l < MESH_CENTRES_Y; ++l)
        for (int32_t m = 0; m + 1 < MESH_CENTRES_X; ++m) {
            const MeshPoint a0 = a[l * MESH_CORNERS_X + m + 1], a1 = a[(l + 1) * MESH_CORNERS_X + m + 1];
            const MeshPoint c0 = c[l * MESH_CENTRES_X + m], c1 = c[l * MESH_CENTRES_X + m + 1];
            line(a0, c0);
            line(c0, a1);
            line(a0, c1);
            line(c1, a1);
        }
}

} // namespace tv
