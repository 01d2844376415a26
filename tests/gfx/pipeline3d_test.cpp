/*
 * Drives the 3D pipeline from an encoded mesh to the faces handed to a draw callback. The fixture
 * loads a mesh into its scene, and run() then culls, transforms, projects and draws in that order,
 * since each stage uses marks or coordinates left by the one before. record_face collects the
 * drawn faces by value. Other tests call single stages, the triangle clipper or the face latch
 * directly. Frame size and draw callbacks are global, so SetUp and run() set what they need.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "base/startup_state.h"
#include "gfx/pipeline3d.h"
#include "gfx/pipeline3d_clip.h"
#include "gfx/scene3d_writer.h"

namespace tv {
namespace {

struct Recorded {
    int32_t slot;
    float depth;
    Vertex3D v[3];
};

// The face refers to its vertices by pointer, so they are copied here to outlast the draw call.
// user is the vector that run() passes to sys3d_object_draw.
void record_face(void* user, int32_t slot, Face3D* face) {
    static_cast<std::vector<Recorded>*>(user)->push_back(
        {slot, face->depth, {*face->p0, *face->p1, *face->p2}});
}

class Pipeline3d : public ::testing::Test {
  protected:
    Scene3D scene{};
    float identity[16];
    void SetUp() override {
        FRAME_WIDTH = 160;
        FRAME_HEIGHT = 120;
        sys3d_mat_identity(identity);
    }
    void TearDown() override { sys3d_scene_release(&scene); }
    // Goes through the encoder and parser so that the object is built as from a scene file. The
    // returned pointer belongs to scene and is valid until that is released or replaced. EXPECT is
    // used because ASSERT cannot appear in a function that returns a value.
    Object3D* load(const Mesh3D& mesh) {
        std::vector<uint8_t> bytes = sys3d_scene_encode({mesh});
        EXPECT_EQ(sys3d_scene_parse(bytes.data(), bytes.size(), "mesh", &scene), 0);
        return &scene.objects[0];
    }
    // Cull, transform, project and draw with slot 0 and identity object and camera.
    std::vector<Recorded> run(Object3D* o, int32_t mode = 0, int32_t fraction = 0, int32_t slot = 0) {
        std::vector<Recorded> got;
        sys3d_set_draw_callback(slot, record_face);
        sys3d_object_cull(slot, o, identity);
        sys3d_object_transform(o, identity);
        sys3d_object_project(o);
        sys3d_object_draw(&got, slot, o, mode, fraction);
        return got;
    }
};

Mesh3D points(std::initializer_list<MeshVertex> vs) {
    Mesh3D m;
    m.vertices = vs;
    return m;
}

TEST_F(Pipeline3d, NearAndFarPlanesOfTheDefaultSlot) {
    Object3D* o =
        load(points({{0, 0, 499, 0, 0}, {0, 0, 500, 0, 0}, {0, 0, 2000, 0, 0}, {0, 0, 2001, 0, 0}}));
    sys3d_object_cull(0, o, identity);
    // Near 500 and far 2000 are inclusive: 499 and 2001 are clipped, the limits themselves are
    // kept.
    EXPECT_EQ(o->vertices[0].clipped, 1);
    EXPECT_EQ(o->vertices[1].clipped, 0);
    EXPECT_EQ(o->vertices[2].clipped, 0);
    EXPECT_EQ(o->vertices[3].clipped, 1);
    EXPECT_EQ(o->visible_vertex_count, 2);
    // A slot whose near and far were never set keeps only z = 0.
    Scene3D keep = scene;
    // A second load needs an empty scene. keep holds the first one, which is released at the end
    // of the test, while TearDown releases the second.
    scene = {};
    Object3D* p = load(points({{0, 0, 0, 0, 0}, {0, 0, 5, 0, 0}, {0, 0, -5, 0, 0}}));
    sys3d_object_cull(7, p, identity);
    EXPECT_EQ(p->vertices[0].clipped, 0);
    EXPECT_EQ(p->vertices[1].clipped, 1);
    EXPECT_EQ(p->vertices[2].clipped, 1);
    sys3d_scene_release(&keep);
}

TEST_F(Pipeline3d, SidePlanesMatchTheProjection) {
    // Points just inside and just outside each screen edge at depth 1000.
    const float z = 1000, ex = 80 * z / 256, ey = 60 * z / 256;
    Object3D* o = load(points({{-0.98f * ex, 0, z, 0, 0},
                               {-1.02f * ex, 0, z, 0, 0},
                               {0.98f * ex, 0, z, 0, 0},
                               {1.02f * ex, 0, z, 0, 0},
                               {0, -0.98f * ey, z, 0, 0},
                               {0, -1.02f * ey, z, 0, 0},
                               {0, 0.98f * ey, z, 0, 0},
                               {0, 1.02f * ey, z, 0, 0}}));
    sys3d_object_cull(0, o, identity);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(o->vertices[i].clipped, i % 2) << i;
    // The planes are rebuilt in model space: moving the object by +600 in z puts z = 1000 beyond far.
    sys3d_mat_translate(o->matrix, 0, 0, 1001);
    sys3d_object_cull(0, o, identity);
    EXPECT_EQ(o->visible_vertex_count, 0);
}

TEST_F(Pipeline3d, ProjectionValues) {
    Object3D* o = load(points({{0, 0, 500, 0, 0}, {100, 50, 500, 0, 0}}));
    run(o);
    EXPECT_EQ(o->vertices[0].sx, 80);
    EXPECT_EQ(o->vertices[0].sy, 60);
    // 100 x 256 / 500 = 51.2, so sx is 131. Screen y runs downwards: 60 - 25.6 = 34.4 ends as 34.
    EXPECT_EQ(o->vertices[1].sx, 80 + 51);
    EXPECT_EQ(o->vertices[1].sy, 60 - 26);
    // At or behind the eye a vertex goes to the centre instead of dividing by zero.
    Vertex3D v{};
    v.tx = 10;
    v.tz = 0;
    sys3d_project_vertex(&v);
    EXPECT_EQ(v.sx, 80);
    v.tz = -3;
    sys3d_project_vertex(&v);
    EXPECT_EQ(v.sy, 60);
}

TEST_F(Pipeline3d, ClipOneInsideKeepsTheFirstVertex) {
    // p0 inside the left plane (x >= 0), p1 and p2 outside.
    ClipFace3D tri{};
    tri.vertices[0].tx = 4, tri.vertices[0].tz = 1, tri.vertices[0].u = 1;
    tri.vertices[1].tx = -4, tri.vertices[1].ty = 4, tri.vertices[1].tz = 1;
    tri.vertices[2].tx = -2, tri.vertices[2].ty = -6, tri.vertices[2].tz = 1, tri.vertices[2].shade = 200;
    tri.vertices[0].shade = 100;
    // The clipper replaces the contents of the list it is given.
    ClipList3D list = {tri};
    Plane3D left{1, 0, 0, 0};
    sys3d_clip_triangle(&list, &left);
    ASSERT_EQ(list.size(), 1u);
    const Vertex3D* v = list[0].vertices;
    EXPECT_EQ(v[0].tx, 4);
    // I1 on p0-p1 (half way), I2 on p2-p0 (a third of the way from p2).
    EXPECT_FLOAT_EQ(v[1].tx, 0);
    EXPECT_FLOAT_EQ(v[1].ty, 2);
    EXPECT_FLOAT_EQ(v[1].u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].tx, 0);
    EXPECT_FLOAT_EQ(v[2].ty, -4);
    EXPECT_EQ(v[2].shade, 166); // 200 + (1/3)(100 - 200), truncated
    EXPECT_EQ(v[2].index, 0);
}

TEST_F(Pipeline3d, ClipTwoInsideMakesTwoTriangles) {
    // The outside corner is replaced by a cut point at x = 0 in its own position, and the other
    // two keep theirs. With p1 outside, (2, -4, 5) gives a first triangle of (2, 0, 5).
    const struct {
        int out;
        float expected_first[3]; // tx of the first triangle's vertices
    } cases[] = {{0, {0, 3, 5}}, {1, {2, 0, 5}}, {2, {2, 3, 0}}};
    for (const auto& c : cases) {
        ClipFace3D tri{};
        float xs[3] = {2, 3, 5};
        for (int k = 0; k < 3; ++k) tri.vertices[k].tx = xs[k], tri.vertices[k].ty = float(k);
        tri.vertices[c.out].tx = -4;
        tri.face.index = 9;
        // Two triangles go in. One splits in two and the other disappears, so the list again holds
        // two, both from the first.
        ClipList3D list = {tri, tri};
        list[1].vertices[0].tx = list[1].vertices[1].tx = list[1].vertices[2].tx = -1; // all out: removed
        Plane3D left{1, 0, 0, 0};
        sys3d_clip_triangle(&list, &left);
        ASSERT_EQ(list.size(), 2u) << c.out;
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(list[0].vertices[k].tx, c.expected_first[k]) << c.out;
        for (const ClipFace3D& t : list) {
            EXPECT_EQ(t.face.index, 9);
            for (const Vertex3D& v : t.vertices) EXPECT_GE(v.tx, -1e-6f);
        }
    }
}

TEST_F(Pipeline3d, FaceThroughTheNearPlaneIsDrawnAsTwoTriangles) {
    Mesh3D m = points({{-50, -50, 400, 0, 0}, {50, -50, 800, 1, 0}, {0, 50, 800, 0, 1}});
    m.faces = {{0, 1, 2}};
    Object3D* o = load(m);
    std::vector<Recorded> got = run(o);
    // State 2 marks a face that crosses a plane, 1 a face wholly inside and 0 a dropped one.
    EXPECT_EQ(o->faces[0].state, 2);
    EXPECT_EQ(o->partial_face_count, 1);
    ASSERT_EQ(got.size(), 2u);
    for (const Recorded& r : got)
        for (const Vertex3D& v : r.v) {
            EXPECT_GE(v.tz, 499.99f);
            EXPECT_GE(v.sx, 0);
            EXPECT_LT(v.sx, 160);
        }
    // Behind the camera altogether: dropped.
    for (int i = 0; i < 3; ++i) o->vertices[i].z = -100;
    EXPECT_TRUE(run(o).empty());
    EXPECT_EQ(o->faces[0].state, 0);
}

TEST_F(Pipeline3d, SortFarToNearAndDrawModes) {
    Mesh3D m;
    for (int i = 0; i < 10; ++i) {
        // 3 and 10 share no factor, so the depths 600 to 1500 each occur once. The three vertices
        // of a face have equal z, which makes its depth exact.
        float z = 600 + 100 * float((i * 3) % 10); // depths in a shuffled order
        uint16_t b = uint16_t(m.vertices.size());
        m.vertices.push_back({-10, -10, z, 0, 0});
        m.vertices.push_back({10, -10, z, 0, 0});
        m.vertices.push_back({0, 10, z, 0, 0});
        m.faces.push_back({b, uint16_t(b + 1), uint16_t(b + 2)});
    }
    Object3D* o = load(m);
    std::vector<Recorded> all = run(o, 0);
    ASSERT_EQ(all.size(), 10u);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].depth, 1500 - 100 * float(i));
    // The fraction counts in ten-thousandths: 5000 draws 5 of the 10 faces, starting from the
    // farthest, so the last is at 1100. Larger values than 10000 draw all of them and negative
    // ones none.
    std::vector<Recorded> half = run(o, 1, 5000);
    ASSERT_EQ(half.size(), 5u);
    EXPECT_EQ(half[4].depth, 1100);
    EXPECT_EQ(run(o, 1, 20000).size(), 10u);
    EXPECT_EQ(run(o, 1, -5).size(), 0u);
    EXPECT_EQ(run(o, 2).size(), 0u);
    // Callbacks only for the draw slots 0..3.
    sys3d_set_draw_callback(4, record_face);
    // Slot 4 is refused rather than moved to the last valid slot.
    EXPECT_EQ(FACE_CALLBACKS[3], nullptr);
    sys3d_set_draw_callback(0, nullptr);
    std::vector<Recorded> none;
    sys3d_object_draw(&none, 0, o, 0, 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(Pipeline3d, SingularObjectMatrixListsNothing) {
    Mesh3D m = points({{-50, -50, 400, 0, 0}, {50, -50, 800, 1, 0}, {0, 50, 800, 0, 1}});
    m.faces = {{0, 1, 2}};
    Object3D* o = load(m);
    // A run that draws something comes first, so the empty result below proves that old list
    // entries do not survive.
    ASSERT_EQ(run(o).size(), 2u);
    sys3d_mat_scale_w(o->matrix, 1);
    // Clears the three diagonal elements 0, 5 and 10, which leaves the matrix without an inverse.
    for (int i = 0; i < 3; ++i) o->matrix[5 * i] = 0;
    EXPECT_TRUE(run(o).empty());
    EXPECT_EQ(o->visible_vertex_count, 0);
    EXPECT_EQ(o->faces[0].state, 0);
    // A singular camera likewise.
    sys3d_mat_identity(o->matrix);
    float flat[16];
    sys3d_mat_identity(flat);
    flat[10] = 0;
    sys3d_object_cull(0, o, identity);
    // The cull with a good camera fills the lists again; the transform with the flat camera must
    // empty them.
    sys3d_object_transform(o, flat);
    EXPECT_EQ(o->visible_face_count + o->partial_face_count, 0);
}

TEST_F(Pipeline3d, FreedListsListNothing) {
    Mesh3D m = points({{-10, -10, 600, 0, 0}, {10, -10, 600, 1, 0}, {0, 10, 600, 0, 1}});
    m.faces = {{0, 1, 2}};
    Object3D* o = load(m);
    sys3d_object_free_lists(o);
    EXPECT_TRUE(run(o).empty());
    // Culling still marks the face as visible, but without lists there is nowhere to enter it, so
    // nothing is drawn.
    EXPECT_EQ(o->faces[0].state, 1);
}

TEST_F(Pipeline3d, FaceLatchScalesAboutTheCentroidPerThread) {
    Vertex3D v[3] = {};
    v[0].sx = 0, v[0].sy = 0, v[1].sx = 30, v[1].sy = 0, v[2].sx = 0, v[2].sy = 30;
    Face3D f{&v[0], &v[1], &v[2], nullptr, 0, nullptr, 1, 4};
    Face3D* l = sys3d_face_latch(&f, 1.0f);
    EXPECT_EQ(l, &LATCHED_FACE);
    EXPECT_EQ(l->p1->sx, 30);
    EXPECT_EQ(l->index, 4);
    // The latch has its own copies of the vertices, so scaling does not move the caller's.
    EXPECT_NE(l->p0, &v[0]);
    l = sys3d_face_latch(&f, 0.5f);
    // The centroid x is (0 + 30 + 0) / 3 = 10. At scale 0.5 the corner at 30 moves to 10 + 0.5 x
    // 20 = 20.
    EXPECT_DOUBLE_EQ(LATCHED_CX, double(30 * 0.33333334f));
    EXPECT_EQ(l->p0->sx, 5); // 10 + 0.5 (0 - 10)
    EXPECT_EQ(l->p1->sx, 20);
    EXPECT_EQ(l->p2->sy, 20);
    // The other thread latches a different face into its own LATCHED_FACE. After the join this
    // thread must still see 20.
    std::thread other([&] {
        v[1].sx = 300;
        sys3d_face_latch(&f, 1.0f);
        EXPECT_EQ(LATCHED_FACE.p1->sx, 300);
    });
    other.join();
    EXPECT_EQ(LATCHED_FACE.p1->sx, 20);
}

} // namespace
} // namespace tv
