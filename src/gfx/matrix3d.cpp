/*
 * Builds and combines 4 x 4 matrices for row vectors and carries planes through them. The rotate,
 * translate and scale helpers change a few elements of an identity and multiply it in front of the
 * caller's matrix, so the last call made acts first on a point. The product is formed in a local
 * array, which lets them pass m as both input and output.
 */
#include "gfx/matrix3d.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "base/log.h"

namespace tv {

namespace {
// Set by the first singular matrix and never cleared; the atomic exchange lets one caller through
// to log.
std::atomic<bool> SINGULAR_LOGGED{false};

// The indices place cos, sin, -sin and cos in an identity. Row 3 of m comes out unchanged, so
// turning keeps the translation already there.
void rotate_by(float* m, int i_c0, int i_s, int i_ms, int i_c1, float angle) {
    float r[16];
    sys3d_mat_identity(r);
    float c = std::cos(angle), s = std::sin(angle);
    r[i_c0] = c;
    r[i_s] = s;
    r[i_ms] = -s;
    r[i_c1] = c;
    sys3d_mat_multiply(m, r, m);
}
} // namespace

void sys3d_mat_identity(float* m) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void sys3d_mat_multiply(const float* a, const float* b, float* out) {
    float t[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += b[4 * i + k] * a[4 * k + j];
            t[4 * i + j] = sum;
        }
    std::memcpy(out, t, sizeof t);
}

void sys3d_mat_rotate_x(float* m, float angle) {
    rotate_by(m, 5, 6, 9, 10, angle);
}
// About Y the sine sits at element 8 and its negation at element 2.
void sys3d_mat_rotate_y(float* m, float angle) {
    rotate_by(m, 0, 8, 2, 10, angle);
}
void sys3d_mat_rotate_z(float* m, float angle) {
    rotate_by(m, 0, 1, 4, 5, angle);
}

// The offset passes through m's rotation and scale: where m scales by 2, translating by x = 3
// shifts points by 6.
void sys3d_mat_translate(float* m, float x, float y, float z) {
    float t[16];
    sys3d_mat_identity(t);
    t[12] = x;
    t[13] = y;
    t[14] = z;
    sys3d_mat_multiply(m, t, m);
}

void sys3d_mat_scale_w(float* m, float s) {
    float t[16];
    sys3d_mat_identity(t);
    t[15] = s;
    sys3d_mat_multiply(m, t, m);
}

// Reads only the first three columns and takes the fourth as 0, 0, 0, 1. A uniform scale of 2 with
// x translation 6 has det 8 and inverts to scale 0.5 and translation -3.
int invert_matrix(const float* m, float* out) {
    float r[16];
    r[0] = m[5] * m[10] - m[6] * m[9];
    r[1] = m[2] * m[9] - m[1] * m[10];
    r[2] = m[1] * m[6] - m[2] * m[5];
    r[4] = m[6] * m[8] - m[4] * m[10];
    r[5] = m[0] * m[10] - m[2] * m[8];
    r[6] = m[2] * m[4] - m[0] * m[6];
    r[8] = m[4] * m[9] - m[5] * m[8];
    r[9] = m[1] * m[8] - m[0] * m[9];
    r[10] = m[0] * m[5] - m[1] * m[4];
    float det = m[0] * r[0] + m[4] * r[1] + m[8] * r[2];
    float inv = 1.0f / det;
    // The second test also catches a determinant so small that its reciprocal overflows.
    if (det == 0.0f || !std::isfinite(inv)) {
        if (!SINGULAR_LOGGED.exchange(true)) log("invert_matrix: det = 0 !");
        return -1;
    }
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) r[i] *= inv;
    r[12] = -(m[12] * r[0] + m[13] * r[4] + m[14] * r[8]);
    r[13] = -(m[12] * r[1] + m[13] * r[5] + m[14] * r[9]);
    r[14] = -(m[12] * r[2] + m[13] * r[6] + m[14] * r[10]);
    r[3] = r[7] = r[11] = 0.0f;
    r[15] = 1.0f;
    std::memcpy(out, r, sizeof r);
    return 0;
}

void sys3d_plane_transform(const Plane3D* plane, Plane3D* out, const float* m) {
    float a = plane->a, b = plane->b, c = plane->c, d = plane->d;
    float na = a * m[0] + b * m[4] + c * m[8];
    float nb = a * m[1] + b * m[5] + c * m[9];
    float nc = a * m[2] + b * m[6] + c * m[10];
    // A point on the plane, moved by m as a point.
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    // With d = 0 the origin lies on the plane and serves as the point. For x - 5 >= 0 the point is
    // x = 5; a shift by 3 takes it to 8, so the new d is -8.
    bool has_point = true;
    if (d != 0.0f) {
        if (a != 0.0f)
            px = -d / a;
        else if (b != 0.0f)
            py = -d / b;
        else if (c != 0.0f)
            pz = -d / c;
        else
            has_point = false;
    }
    float qx = 0.0f, qy = 0.0f, qz = 0.0f;
    if (has_point) {
        qx = px * m[0] + py * m[4] + pz * m[8] + m[12];
        qy = px * m[1] + py * m[5] + pz * m[9] + m[13];
        qz = px * m[2] + py * m[6] + pz * m[10] + m[14];
    }
    out->a = na;
    out->b = nb;
    out->c = nc;
    out->d = -(qx * na + qy * nb + qz * nc);
}

} // namespace tv
