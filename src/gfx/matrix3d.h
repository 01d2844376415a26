// 4 x 4 float matrices for the 3D engine, planes, and the affine inverse.
// Points are row vectors: (x, y, z, 1) x M; element (row r, column c) sits at index 4r + c,
// rows 0..2 carry rotation and scale, row 3 the translation.
#pragma once

#include <cstdint>

namespace tv {

// a x + b y + c z + d >= 0 on the inside.
struct Plane3D {
    float a, b, c, d;
};

void sys3d_mat_identity(float* m);
// out = b x a: transforming by out transforms by b first, then by a. out may be a or b.
void sys3d_mat_multiply(const float* a, const float* b, float* out);
// m = R x m: each new rotation acts before the transform already in m.
void sys3d_mat_rotate_x(float* m, float angle);
void sys3d_mat_rotate_y(float* m, float angle);
void sys3d_mat_rotate_z(float* m, float angle);
void sys3d_mat_translate(float* m, float x, float y, float z);
// m = S x m with S the identity whose element 15 is s.
void sys3d_mat_scale_w(float* m, float s);
// Inverse of an affine matrix into out; 0 on success. A singular matrix leaves out untouched,
// logs once and returns -1, so that the caller can skip what needed it for this frame.
int invert_matrix(const float* m, float* out);
// Maps a plane through a rigid transform (rotation and translation).
void sys3d_plane_transform(const Plane3D* plane, Plane3D* out, const float* m);

} // namespace tv
