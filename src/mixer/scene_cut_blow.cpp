// The "blow" cut: the old picture breaks into 2400 textured triangles of a 41 x 31 grid that fly
// apart and spin over the live output.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/scene3d.h"
#include "gfx/tri_textured.h"
#include "mixer/scene_cut.h"
#include "mixer/trans_pixels.h"

namespace tv {

namespace {
// Grid points number one more than cells each way: 30 x 40 cells with two triangles each make the
// 2400.
constexpr int MESH_ROWS = 31, MESH_COLS = 41;
constexpr int CELL_ROWS = MESH_ROWS - 1, CELL_COLS = MESH_COLS - 1;
constexpr int TRIANGLES = 2 * CELL_ROWS * CELL_COLS;
constexpr int BLOW_TEXTURE_SLOT = TEXTURE_SLOTS - 1;

struct Motion {
    float vx, vy; // pixels per ms
    float cx, cy; // centre
    float spin;   // radians per ms
};

Vertex3D MESH[MESH_ROWS][MESH_COLS];
// Pointers into MESH, so neighbouring triangles share their corner points.
const Vertex3D* CORNERS[TRIANGLES][3];
Motion MOTIONS[TRIANGLES];
// The mesh is built once and kept; each cut draws new motions for it.
bool MESH_BUILT = false;

void mesh_build() {
    for (int r = 0; r < MESH_ROWS; ++r)
        for (int c = 0; c < MESH_COLS; ++c) {
            Vertex3D& v = MESH[r][c];
            v = Vertex3D{};
            // A point that would fall on the frame's far edge is pulled back one pixel to stay
            // inside: in a frame 1280 wide, column 40 lands on 1279.
            v.sx = 32 * c == FRAME_WIDTH ? FRAME_WIDTH - 1 : 32 * c;
            v.sy = 24 * r == FRAME_HEIGHT ? FRAME_HEIGHT - 1 : 24 * r;
            // Texture coordinates run from 0 to about 1 across the grid: 40 * 0.025 is 1.
            v.u = c * 0.025f;
            v.v = r * 0.0333333f;
            v.kind = 1;
            v.tz = 10.0f;
        }
    int t = 0;
    for (int r = 0; r < CELL_ROWS; ++r)
        for (int c = 0; c < CELL_COLS; ++c) {
            // a and b are the upper corners of the cell, d and e the lower ones; the two triangles
            // meet along the diagonal from b to d.
            const Vertex3D *a = &MESH[r][c], *b = &MESH[r][c + 1], *d = &MESH[r + 1][c],
                           *e = &MESH[r + 1][c + 1];
            CORNERS[t][0] = a;
            CORNERS[t][1] = b;
            CORNERS[t][2] = d;
            // The centre is the middle of the cell and not of the triangle, so both halves turn
            // about the same point.
            MOTIONS[t].cx = static_cast<float>((a->sx + b->sx) / 2);
            MOTIONS[t].cy = static_cast<float>((a->sy + d->sy) / 2);
            ++t;
            CORNERS[t][0] = b;
            CORNERS[t][1] = d;
            CORNERS[t][2] = e;
            MOTIONS[t].cx = static_cast<float>((d->sx + e->sx) / 2);
            MOTIONS[t].cy = static_cast<float>((d->sy + b->sy) / 2);
            ++t;
        }
    MESH_BUILT = true;
}

float speed() {
    // Gives 0.25 to about 0.75 pixels per ms, so no triangle stands still; a second draw picks the
    // sign.
    const float s = static_cast<float>(rand_next() & 127) * 0.00390625f + 0.25f;
    return rand_next() & 1 ? s : -s;
}

// Far-flown corners stay within a range the rasteriser's integers hold.
int32_t bounded(double v) {
    // The clamp has to come before the cast, since converting a double outside the integer's range
    // is undefined.
    return static_cast<int32_t>(std::clamp(v, -1e6, 1e6));
}
} // namespace

void mixer_cut_blow_start(uint32_t*) {
    if (!MESH_BUILT) mesh_build();
    for (Motion& m : MOTIONS) {
        m.vx = speed();
        m.vy = speed();
        // The draw gives -64..63, divided by 1024: at most 0.0625 radians per ms either way.
        m.spin = static_cast<float>((rand_next() & 127) - 64) * 0.0009765625f;
    }
}

void mixer_cut_blow(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture, int32_t elapsed,
                    int32_t, int32_t) {
    // The live picture goes in first, so it shows wherever the triangles have moved apart.
    std::memcpy(work, new_picture, static_cast<size_t>(trans_frame_pixels() * 4));
    if (!MESH_BUILT) mesh_build();
    Picture texture{};
    texture.kind = PIC_32;
    texture.width = FRAME_WIDTH;
    texture.height = FRAME_HEIGHT;
    texture.pixels = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(old_picture));
    // Positions come straight from the elapsed time and not from the frame before, so dropped
    // frames do not change the path, and time 0 gives the unbroken grid.
    const double t = elapsed;
    for (int i = 0; i < TRIANGLES; ++i) {
        const Motion& m = MOTIONS[i];
        const double a = m.spin * t, cs = std::cos(a), sn = std::sin(a);
        Vertex3D moved[3];
        for (int k = 0; k < 3; ++k) {
            // The corner is copied so that the shared mesh keeps its rest position.
            moved[k] = *CORNERS[i][k];
            const double dx = moved[k].sx - m.cx, dy = moved[k].sy - m.cy;
            // The corner turns about the centre, and the centre moves in a straight line: at 0.5
            // pixels per ms it is 50 pixels away after 100 ms.
            moved[k].sx = bounded(m.cx + m.vx * t + dx * cs + dy * sn);
            moved[k].sy = bounded(m.cy + m.vy * t + dy * cs - dx * sn);
        }
        Face3D face{};
        face.p0 = &moved[0];
        face.p1 = &moved[1];
        face.p2 = &moved[2];
        face.texture = &texture;
        gfx_tri_textured(work, BLOW_TEXTURE_SLOT, &face);
    }
}

} // namespace tv
