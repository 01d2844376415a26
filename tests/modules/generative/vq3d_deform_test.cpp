// The mesh deformers, the dot styles and the sprite list, the flat shading and the face effects'
// guards, on small meshes parsed by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "base/fft_track.h"
#include "vq3d_fixture.h"

namespace tv::test {
namespace {

constexpr double PI = 3.141592653589793;

// A scene parsed from a mesh; released at the end.
struct TestScene {
    Scene3D scene{};
    explicit TestScene(const Mesh3D& mesh) {
        const std::vector<uint8_t> bytes = sys3d_scene_encode({mesh});
        EXPECT_EQ(sys3d_scene_parse(bytes.data(), bytes.size(), "test", &scene), 0);
    }
    ~TestScene() { sys3d_scene_release(&scene); }
    Object3D* object() { return &scene.objects[0]; }
};

// Four vertices on a vertical line (x 10, z 5) at y 0, 10, 20, 40, in two faces.
Mesh3D column_mesh() {
    Mesh3D m;
    m.vertices = {{10, 0, 5, 0, 0}, {10, 10, 5, 0, 0}, {10, 20, 5, 0, 0}, {10, 40, 5, 0, 0}};
    m.faces = {{0, 1, 2}, {1, 2, 3}};
    return m;
}

TEST(Vq3dDeform, PulseGrowsToHalfAgainThenShrinksTowardHalf) {
    TestScene src(column_mesh()), dst(column_mesh());
    const struct {
        int32_t period, now;
        double factor;
    } cases[] = {
        {2000, 0, 1.0},       {2000, 999, 1.4995}, {2000, 1000, 1.5}, {2000, 1001, 0.9995},
        {2000, 1999, 0.5005}, {2000, 2000, 1.0},   {1, 12345, 1.0}, // a half period of 0 leaves the size
    };
    for (const auto& c : cases) {
        vq3d_pulse(src.object(), dst.object(), c.period, 0, c.now);
        for (int k = 0; k < 4; ++k) {
            const Vertex3D &s = src.object()->vertices[k], &d = dst.object()->vertices[k];
            EXPECT_NEAR(d.x, s.x * c.factor, 1e-3) << c.now;
            EXPECT_NEAR(d.y, s.y * c.factor, 1e-3) << c.now;
            EXPECT_NEAR(d.z, s.z * c.factor, 1e-3) << c.now;
        }
    }
    // The face normal records stay as loaded.
    EXPECT_FLOAT_EQ(dst.object()->vertices[4].x, src.object()->vertices[4].x);
}

TEST(Vq3dDeform, TwistTurnsEachVertexByItsHeight) {
    TestScene src(column_mesh()), dst(column_mesh());
    // Level 1000 (a whole turn), period 2000, 250 ms in: angle = -pi + (y / 40) x pi / 2.
    vq3d_twist(src.object(), dst.object(), 1000, 2000, 0, 250);
    for (int k = 0; k < 4; ++k) {
        const Vertex3D& s = src.object()->vertices[k];
        const double a = -PI + s.y / 40.0 * PI / 2;
        EXPECT_NEAR(dst.object()->vertices[k].x, s.x * std::cos(a) + s.z * std::sin(a), 1e-3) << k;
        EXPECT_NEAR(dst.object()->vertices[k].z, s.z * std::cos(a) - s.x * std::sin(a), 1e-3) << k;
    }
    // Level 0 leaves x and z; y is never written.
    dst.object()->vertices[2].y = -7;
    vq3d_twist(src.object(), dst.object(), 0, 2000, 0, 600);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(dst.object()->vertices[k].x, 10);
        EXPECT_FLOAT_EQ(dst.object()->vertices[k].z, 5);
    }
    EXPECT_FLOAT_EQ(dst.object()->vertices[2].y, -7);
}

class Vq3dSpectrum : public ::testing::Test {
  protected:
    std::vector<float> track = std::vector<float>(4 * 256);
    void SetUp() override {
        std::iota(track.begin(), track.end(), 0.0f); // value i at index i: fmin 0, range 1023
        FFT_FRAMES = track.data();
        FFT_FRAME_COUNT = 4;
        FFT_FRAME_INDEX = 0;
    }
    void TearDown() override {
        if (FFT_FRAMES == track.data()) FFT_FRAMES = nullptr;
        fft_track_free(); // also what an absent track made
    }
    static Vq3dDeform deform(int32_t type, int32_t style, uint8_t component, uint8_t dir, int32_t level) {
        Vq3dDeform d{};
        d.fft_distort = 1;
        d.distort_type = type;
        d.distort_style = style;
        d.distort_component = component;
        d.distort_dir = dir;
        d.distort_level = level;
        return d;
    }
};

// Vertex y 0, 10, 20, 40 of a 40-high column: bins 23, 273, 523, 1023 (style 0), mirrored above 512
// (style 1), shifted by (T / 2) mod 4000 (style 2): with the ramp spectrum a = bin / 1023.
TEST_F(Vq3dSpectrum, TypesStylesAxesAndSigns) {
    TestScene src(column_mesh()), dst(column_mesh());
    const double bins[4][4] = {
        {23, 273, 523, 1023},
        {23, 273, 501, 1},
        {(23 + 1000) % 1024, (273 + 1000) % 1024, (523 + 1000) % 1024, (1023 + 1000) % 1024},
        {(23 + 1000) % 1024, (273 + 1000) % 1024, (501 + 1000) % 1024, (1 + 1000) % 1024}};
    for (int style = 0; style < 4; ++style)
        for (int type = 0; type < 4; ++type) {
            vq3d_spectrum(src.object(), dst.object(), deform(type, style, 4 | 1, 4, 2), 2000);
            for (int k = 0; k < 4; ++k) {
                const Vertex3D &s = src.object()->vertices[k], &d = dst.object()->vertices[k];
                const double a = bins[style][k] / 1023, v = 2;
                auto moved = [&](double c, double g) {
                    switch (type) {
                    case 0: return c + g * c * v * a;
                    case 1: return c + g * v * v * a;
                    case 2: return g * c * v * a;
                    default: return g * v * v * a;
                    }
                };
                SCOPED_TRACE(testing::Message() << "style " << style << " type " << type << " vertex " << k);
                EXPECT_NEAR(d.x, moved(s.x, +1), 1e-3); // x selected, sign bit set
                EXPECT_FLOAT_EQ(d.y, s.y);              // y not selected
                EXPECT_NEAR(d.z, moved(s.z, -1), 1e-3); // z selected, sign bit clear
            }
        }
}

// A silent (flat) spectrum moves nothing; a flat mesh takes bin 23; the values past the track's end
// read as zeros: every result is a number.
TEST_F(Vq3dSpectrum, SilenceFlatMeshesAndTheTracksEndGiveFiniteVertices) {
    Mesh3D flat = column_mesh();
    for (MeshVertex& v : flat.vertices) v.y = 3;
    TestScene col(column_mesh()), level(flat), dst(column_mesh());
    std::fill(track.begin(), track.end(), 0.5f);
    vq3d_spectrum(col.object(), dst.object(), deform(0, 0, 7, 7, 100), 0);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(dst.object()->vertices[k].x, 10);
    std::iota(track.begin(), track.end(), 0.0f);
    vq3d_spectrum(level.object(), dst.object(), deform(3, 0, 4, 4, 2), 0);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(dst.object()->vertices[k].x, 4 * 23.0 / 1023, 1e-4);
    FFT_FRAME_INDEX = 3; // one frame of 256 values left: the other 768 are zeros
    vq3d_spectrum(col.object(), dst.object(), deform(0, 0, 7, 7, 2), 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(std::isfinite(dst.object()->vertices[k].x));
        EXPECT_TRUE(std::isfinite(dst.object()->vertices[k].y));
    }
    FFT_FRAMES = nullptr; // no track at all
    vq3d_spectrum(col.object(), dst.object(), deform(1, 3, 7, 7, 2), 0);
    EXPECT_FLOAT_EQ(dst.object()->vertices[3].y, 40);
}

TEST(Vq3dDots, ColourAndSizeWrapOrClamp) {
    const struct {
        Vq3dDotStyle d;
        int32_t n, now;
        float tz;
        int32_t colour, size;
    } cases[] = {
        {{0, 8, 0, 5000, 0, 0, 0, 5000, 0, 0}, 0, 0, 0, 0, 8},            // the defaults
        {{33, -5, 0, 5000, 0, 0, 0, 5000, 0, 0}, 0, 0, 0, 1, 0},          // colour wraps, size clamps at 0
        {{-1, 45, 1, 5000, 0, 0, 0, 5000, 0, 0}, 0, 0, 0, 31, 5},         // size 45 with wrap: 5
        {{0, 45, 0, 5000, 0, 0, 0, 5000, 0, 0}, 0, 0, 0, 0, 39},          // without: 39
        {{0, 10, 0, 4000, 8, 0, 4, 4000, 6, 0}, 0, 1000, 512, 8, 14},     // waves at their peak, depth 512
        {{0, 10, 0, 4000, 8, 1000, 0, 4000, 6, 1000}, 1, 1000, 0, 4, 13}, // phase n = 1: back to the middle
        {{5, 10, 0, 0, 8, 0, 0, 0, 6, 0}, 0, 1000, 0, 9, 13},             // periods of 0: no wave
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vq3d_dot_colour(c.d, c.n, c.now), c.colour) << c.d.colour << " " << c.d.size;
        EXPECT_EQ(vq3d_dot_size(c.d, c.n, c.tz, c.now), c.size) << c.d.colour << " " << c.d.size;
    }
}

// The dots callback lists each (place, colour, size) once and stops at 16384 sprites.
TEST_F(Vq3dTest, DotSpritesAreListedOnceUpToTheCap) {
    ASSERT_TRUE(open(""));
    Vq3dDrawContext& ctx = VQ3D_DRAW_CONTEXT[1];
    ctx.dot = Vq3dDotStyle{3, 8, 0, 5000, 0, 0, 0, 5000, 0, 0};
    ctx.alpha = 40;
    ctx.time = 0;
    Vertex3D v[3] = {};
    Face3D face{&v[0], &v[1], &v[2], nullptr, 0, nullptr, 0, 7};
    vq3d_sprites_clear(1);
    vq3d_face_dots(nullptr, 1, &face); // three at (0, 0): one sprite
    EXPECT_EQ(VQ3D_SPRITE_LIST[1].count, 1);
    for (int32_t i = 0; i < 7000; ++i) {
        for (int k = 0; k < 3; ++k) v[k] = Vertex3D{}, v[k].sx = i, v[k].sy = k;
        vq3d_face_dots(nullptr, 1, &face);
        vq3d_face_dots(nullptr, 1, &face); // the same again: nothing new
    }
    EXPECT_EQ(VQ3D_SPRITE_LIST[1].count, VQ3D_SPRITES_MAX);
    const Vq3dSprite& s = VQ3D_SPRITE_LIST[1].sprites[1];
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.colour, 3);
    EXPECT_EQ(s.size, 8);
    EXPECT_EQ(s.level, 40);
    EXPECT_EQ(VQ3D_SPRITE_LIST[0].count, 0);
    // Drawing empties the list; a cleared list takes the same sprites again.
    vq3d_sprites_draw(harness_frame(&h, 1), 1);
    EXPECT_EQ(VQ3D_SPRITE_LIST[1].count, 0);
    vq3d_face_dots(nullptr, 1, &face);
    EXPECT_EQ(VQ3D_SPRITE_LIST[1].count, 3);
}

TEST(Vq3dFaces, ShadingByTheNormalAndTheFlatLevel) {
    Vertex3D normal{};
    Face3D face{};
    face.normal = &normal;
    const uint8_t white[3] = {255, 255, 255}, colour[3] = {200, 100, 0};
    const struct {
        float nx;
        int32_t level;
        const uint8_t* c;
        Rgb expected;
    } cases[] = {
        {1.0f, 255, white, {0, 0, 0}},       // along the X axis at full strength: black
        {-1.0f, 255, white, {0, 0, 0}},      // either way along it
        {0.0f, 255, white, {253, 253, 253}}, // F = 254
        {1.0f, 0, white, {254, 254, 254}},   // level 0: F = 255
        {0.0f, 128, colour, {198, 99, 0}},   // F = 254
        {1.0f, 128, colour, {99, 49, 0}},    // F = 127
        {0.5f, 255, white, {125, 125, 125}}, // s = 128 (127.5 rounded), F = 126
        {2.0f, 255, white, {0, 0, 0}},       // a normal longer than 1: as along the axis
    };
    for (const auto& c : cases) {
        normal.tx = c.nx;
        const Rgb got = vq3d_shade(&face, c.c, c.level);
        EXPECT_EQ(got.r, c.expected.r) << c.nx << " " << c.level;
        EXPECT_EQ(got.g, c.expected.g) << c.nx << " " << c.level;
        EXPECT_EQ(got.b, c.expected.b) << c.nx << " " << c.level;
    }
}

TEST(Vq3dFaces, FoldAndShearAtLevelZeroLeaveTheFace) {
    Vertex3D v[3] = {};
    const int32_t xy[3][2] = {{1200, 700}, {990, 480}, {1100, 520}};
    for (int k = 0; k < 3; ++k) v[k].sx = xy[k][0], v[k].sy = xy[k][1];
    Face3D face{&v[0], &v[1], &v[2], nullptr, 0, nullptr, 0, 3};
    vq3d_fold(&face, 0);
    vq3d_shear(&face, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(v[k].sx, xy[k][0]);
        EXPECT_EQ(v[k].sy, xy[k][1]);
    }
    // Level 2: vertex 0 lies right of 1000 + x / 50 and below 500 + y / 100; vertex 1 within 50 of
    // (1000, 500); vertex 2 right of 936 and below 436.
    vq3d_fold(&face, 2);
    EXPECT_EQ(v[0].sx, 1000 - 200 / 2);
    EXPECT_EQ(v[0].sy, 500 - 200 / 2);
    EXPECT_EQ(v[1].sx, 2000 - 990 - 480 / 2);
    EXPECT_EQ(v[1].sy, 1000 - 480 - 770 / 2);
    EXPECT_EQ(v[2].sx, 1000 - 100 / 2);
    EXPECT_EQ(v[2].sy, 500 - 20 / 2);
    vq3d_shear(&face, 4);
    EXPECT_EQ(v[0].sx, 900 + 400 / 4);
    EXPECT_EQ(v[1].sy, 135 + (770 / 4) / 4);
    EXPECT_EQ(v[2].sx, 950 - (490 / 4) / 2);
}

} // namespace
} // namespace tv::test
