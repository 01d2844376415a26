/*
 * Checks the 4 x 4 matrix and plane routines against results worked out by hand and against their
 * own algebra. A matrix is 16 floats used with row vectors, so the translation sits in elements 12
 * to 14. transform_point applies a matrix without calling the code under test. The translate,
 * rotate and scale calls edit a matrix in place, so their order is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/random.h"
#include "gfx/matrix3d.h"

namespace tv {
namespace {

void transform_point(const float* m, float x, float y, float z, float* out) {
    out[0] = x * m[0] + y * m[4] + z * m[8] + m[12];
    out[1] = x * m[1] + y * m[5] + z * m[9] + m[13];
    out[2] = x * m[2] + y * m[6] + z * m[10] + m[14];
}

void expect_matrix_near(const float* a, const float* b, float tolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

TEST(Matrix3d, MultiplyOrderAndIdentity) {
    float a[16], b[16], id[16], out[16];
    sys3d_mat_identity(id);
    // Small whole numbers keep each product and sum exact in float, so the comparisons can use
    // tolerance 0. The first element of b x a is -2 x 1 + 0 x 5 + 2 x 9 - 1 x 13 = 3.
    for (int i = 0; i < 16; ++i) a[i] = float(i + 1), b[i] = float((i * 7) % 5 - 2);
    sys3d_mat_multiply(a, id, out);
    expect_matrix_near(out, a, 0);
    sys3d_mat_multiply(id, a, out);
    expect_matrix_near(out, a, 0);
    // out = b x a, written over a.
    float expected[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            expected[4 * i + j] = 0;
            for (int k = 0; k < 4; ++k) expected[4 * i + j] += b[4 * i + k] * a[4 * k + j];
        }
    sys3d_mat_multiply(a, b, a);
    expect_matrix_near(a, expected, 0);
}

TEST(Matrix3d, NewRotationActsFirst) {
    float m[16], p[3];
    sys3d_mat_identity(m);
    sys3d_mat_translate(m, 0, 0, 10);
    sys3d_mat_rotate_y(m, float(M_PI / 2));
    // The turn takes (1, 0, 0) to (0, 0, -1), and the earlier translation then moves it to z = 9.
    // The opposite order would give (10, 0, -1).
    transform_point(m, 1, 0, 0, p);
    EXPECT_NEAR(p[0], 0, 1e-6);
    EXPECT_NEAR(p[1], 0, 1e-6);
    EXPECT_NEAR(p[2], 9, 1e-6);
}

TEST(Matrix3d, RotationElements) {
    struct Case {
        void (*rotate)(float*, float);
        // Flat element indices: c0 and c1 hold the cosines, s the sine and ms the negated sine.
        // The placing of the last two fixes the direction of the turn.
        int c0, s, ms, c1;
    };
    const Case cases[] = {{sys3d_mat_rotate_x, 5, 6, 9, 10},
                          {sys3d_mat_rotate_y, 0, 8, 2, 10},
                          {sys3d_mat_rotate_z, 0, 1, 4, 5}};
    for (const Case& c : cases) {
        float m[16];
        sys3d_mat_identity(m);
        c.rotate(m, 0.5f);
        EXPECT_FLOAT_EQ(m[c.c0], std::cos(0.5f));
        EXPECT_FLOAT_EQ(m[c.c1], std::cos(0.5f));
        EXPECT_FLOAT_EQ(m[c.s], std::sin(0.5f));
        EXPECT_FLOAT_EQ(m[c.ms], -std::sin(0.5f));
    }
    float m[16];
    sys3d_mat_identity(m);
    sys3d_mat_scale_w(m, 3);
    EXPECT_EQ(m[15], 3);
}

TEST(Matrix3d, InverseOfTranslationAndRigidTransforms) {
    float m[16], inv[16], expected[16];
    sys3d_mat_identity(m);
    sys3d_mat_translate(m, 1, 2, 3);
    ASSERT_EQ(invert_matrix(m, inv), 0);
    sys3d_mat_identity(expected);
    sys3d_mat_translate(expected, -1, -2, -3);
    expect_matrix_near(inv, expected, 0);

    rand_seed(3);
    float id[16], prod[16];
    sys3d_mat_identity(id);
    for (int n = 0; n < 20; ++n) {
        sys3d_mat_identity(m);
        sys3d_mat_translate(m, rand_next() % 200 - 100.0f, rand_next() % 200 - 100.0f,
                            rand_next() % 200 - 100.0f);
        sys3d_mat_rotate_x(m, rand_next() / 5000.0f);
        sys3d_mat_rotate_y(m, rand_next() / 5000.0f);
        sys3d_mat_rotate_z(m, rand_next() / 5000.0f);
        ASSERT_EQ(invert_matrix(m, inv), 0);
        sys3d_mat_multiply(m, inv, prod);
        // The tolerance leaves room for float rounding, which grows with the size of the offsets.
        expect_matrix_near(prod, id, 1e-4f);
    }
}

TEST(Matrix3d, SingularInverseIsRefusedNotFatal) {
    float m[16], out[16];
    sys3d_mat_identity(m);
    m[0] = 0; // a zero scale on x
    // The 7s show that a refused inversion leaves its output untouched.
    for (float& f : out) f = 7;
    EXPECT_EQ(invert_matrix(m, out), -1);
    EXPECT_EQ(invert_matrix(m, out), -1);
    for (float f : out) EXPECT_EQ(f, 7);
}

TEST(Matrix3d, PlaneTransformFollowsTheTransform) {
    // The plane z >= 5 moved by +10 along z becomes z >= 15.
    float m[16];
    sys3d_mat_identity(m);
    sys3d_mat_translate(m, 0, 0, 10);
    // A plane holds the points with ax + by + cz + d >= 0. Moving by +10 along z subtracts 10c
    // from d, so -5 becomes -15 and the x plane stays. A plane with no normal comes out all zero,
    // even from d = 4.
    const Plane3D cases[] = {{0, 0, 1, -5}, {0, 0, 0, 4}, {1, 0, 0, 0}};
    const Plane3D expected[] = {{0, 0, 1, -15}, {0, 0, 0, 0}, {1, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        Plane3D out;
        sys3d_plane_transform(&cases[i], &out, m);
        EXPECT_FLOAT_EQ(out.a, expected[i].a);
        EXPECT_FLOAT_EQ(out.b, expected[i].b);
        EXPECT_FLOAT_EQ(out.c, expected[i].c);
        EXPECT_FLOAT_EQ(out.d, expected[i].d) << i;
    }
    // A quarter turn about y turns x >= 2 into z <= -2, the plane -z - 2 >= 0.
    sys3d_mat_identity(m);
    sys3d_mat_rotate_y(m, float(M_PI / 2));
    Plane3D in{1, 0, 0, -2}, out;
    sys3d_plane_transform(&in, &out, m);
    EXPECT_NEAR(out.a, 0, 1e-6);
    EXPECT_NEAR(out.c, -1, 1e-6);
    EXPECT_NEAR(out.d, -2, 1e-6);
}

} // namespace
} // namespace tv
