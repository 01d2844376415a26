/*
 * Feeds scene bytes, hand-made or from the mesh writer, to the .3d parser and checks the objects
 * it builds, the memory it takes and its refusal of damaged input. A file is an object count, then
 * for each object its vertex and face counts, its 20-byte vertices and its 8-byte faces. The
 * parser links faces to vertices by pointer and adds one normal per face behind the file's
 * vertices. A scene that parsed holds allocated memory until sys3d_scene_release; a refused one is
 * left empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/file_fixture.h"
#include "base/log.h"
#include "base/mem.h"
#include "gfx/scene3d.h"
#include "gfx/scene3d_writer.h"

namespace tv {
namespace {

// Little-endian writer for hand-made .3d bytes.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    Bytes& u16(uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
        return *this;
    }
    Bytes& f32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    // Arguments stand in file order, with z before y, so a swapped pair here changes the shape
    // without any error.
    Bytes& vertex(float x, float z, float y, float u, float v) { return f32(x).f32(z).f32(y).f32(u).f32(v); }
    // The fourth number is far above any vertex index used here, so a parser that took it for an
    // index would refuse the file.
    Bytes& face(uint16_t a, uint16_t b2, uint16_t c) { return u16(a).u16(b2).u16(c).u16(0xBEEF); }
};

// The fixture: one object, (0,0,0), (1,0,0), (0,1,0) written in x, z, y order, face (0, 1, 2).
Bytes triangle_file() {
    Bytes f;
    f.u32(1).u32(3).u32(1);
    f.vertex(0, 0, 0, -0.5f, 0.25f).vertex(1, 0, 0, 1, 0).vertex(0, 0, 1, 0, 1);
    f.face(0, 1, 2);
    return f;
}

TEST(Scene3d, LoadsTheTriangleFixture) {
    Bytes f = triangle_file();
    Scene3D scene;
    ASSERT_EQ(sys3d_scene_parse(f.b.data(), f.b.size(), "test\\tri.3d", &scene), 0);
    ASSERT_EQ(scene.object_count, 1);
    EXPECT_STREQ(scene.name, "test\\tri.3d");
    Object3D& o = scene.objects[0];
    // Three vertices from the file and one normal for the single face, which is stored at index 3.
    EXPECT_EQ(o.vertex_count, 4);
    EXPECT_EQ(o.face_count, 1);
    EXPECT_EQ(o.matrix[0], 1);
    EXPECT_EQ(o.matrix[5], 1);
    EXPECT_EQ(o.matrix[12], 0);
    // Written as x 0, z 0, y 1, so the height has to arrive in y.
    EXPECT_EQ(o.vertices[2].y, 1);
    EXPECT_EQ(o.vertices[2].z, 0);
    // A u written as -0.5 is not kept as it stands but comes out as 0.5.
    EXPECT_EQ(o.vertices[0].u, 0.5f);
    EXPECT_EQ(o.vertices[0].shade, 255);
    EXPECT_EQ(o.vertices[1].index, 1);
    Face3D& face = o.faces[0];
    EXPECT_EQ(face.p0, &o.vertices[0]);
    EXPECT_EQ(face.p2, &o.vertices[2]);
    EXPECT_EQ(face.normal, &o.vertices[3]);
    EXPECT_EQ(face.normal->kind, 1);
    // The edges from p0 are (1, 0, 0) and (0, 1, 0), and their cross product is (0, 0, 1).
    // Swapping two corners of the face would turn its sign.
    EXPECT_FLOAT_EQ(face.normal->x, 0);
    EXPECT_FLOAT_EQ(face.normal->y, 0);
    EXPECT_FLOAT_EQ(face.normal->z, 1);
    // Work lists sized from the object: V + 2F vertices, F normals and faces.
    EXPECT_EQ(o.visible_vertex_room, 5);
    EXPECT_EQ(o.visible_normal_room, 1);
    EXPECT_EQ(o.visible_face_room, 1);
    // Freeing twice must do no harm: the first call leaves null pointers and zero room for the
    // second to find.
    sys3d_object_free_lists(&o);
    sys3d_object_free_lists(&o);
    EXPECT_EQ(o.visible_vertices, nullptr);
    EXPECT_EQ(o.visible_face_room, 0);
    sys3d_scene_release(&scene);
    EXPECT_EQ(scene.object_count, 0);
}

TEST(Scene3d, DegenerateFaceGetsAZeroNormal) {
    Bytes f;
    // All three corners are one vertex, so the cross product has length zero. Dividing by that
    // length would give NaN, which does not equal 0 and would fail the checks below.
    f.u32(1).u32(1).u32(1).vertex(2, 2, 2, 0, 0).face(0, 0, 0);
    Scene3D scene;
    ASSERT_EQ(sys3d_scene_parse(f.b.data(), f.b.size(), "flat.3d", &scene), 0);
    Vertex3D* n = scene.objects[0].faces[0].normal;
    EXPECT_EQ(n->x, 0);
    EXPECT_EQ(n->y, 0);
    EXPECT_EQ(n->z, 0);
    sys3d_scene_release(&scene);
}

TEST(Scene3d, MalformedFilesGiveAnEmptyScene) {
    Bytes good = triangle_file();
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.b.begin(), good.b.begin() + n); };
    Bytes bad_index;
    // Valid indexes are 0 to 2. The loaded object does have a vertex 3, the normal, so the index
    // has to be checked against the file's count and not the enlarged one.
    bad_index.u32(1)
        .u32(3)
        .u32(1)
        .vertex(0, 0, 0, 0, 0)
        .vertex(1, 0, 0, 0, 0)
        .vertex(0, 0, 1, 0, 0)
        .face(0, 1, 3);
    Bytes huge_objects;
    huge_objects.u32(0xFFFFFFFFu).u32(0).u32(0);
    // 0x10000000 vertices of 20 bytes need more than 32 bits can count, so the size has to be
    // worked out in a wider type before it is compared with the file's length.
    Bytes huge_vertices;
    huge_vertices.u32(1).u32(0x10000000u).u32(0);
    Bytes huge_faces;
    huge_faces.u32(1).u32(3).u32(0xFFFFFFFFu);
    Bytes second_object_short = triangle_file();
    // The low byte of the object count becomes 2. The second object then announces five vertices,
    // but the file ends after its header.
    second_object_short.b[0] = 2;
    second_object_short.u32(5).u32(0);
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    // The good file has 4 bytes of object count, 8 of vertex and face counts, 60 of vertices and 8
    // of faces, 80 in all. The cuts end inside each of these parts in turn; 4 + 8 + 59 is one byte
    // short of the last vertex.
    const Case cases[] = {
        {"empty", {}},
        {"count only cut", cut(3)},
        {"object header cut", cut(8)},
        {"vertices cut", cut(4 + 8 + 59)},
        {"faces cut", cut(good.b.size() - 1)},
        {"face index at V", bad_index.b},
        {"absurd object count", huge_objects.b},
        {"absurd vertex count", huge_vertices.b},
        {"absurd face count", huge_faces.b},
        {"second object short", second_object_short.b},
    };
    for (const Case& c : cases) {
        // Read anew for each case, so a line logged for an earlier case cannot stand in for this
        // one.
        int64_t lines = log_calls();
        // Only a face index is beyond what the counts tell.
        if (std::string(c.what) != "face index at V")
            EXPECT_EQ(sys3d_scene_bytes(c.data.data(), c.data.size()), -1) << c.what;
        Scene3D scene;
        EXPECT_EQ(sys3d_scene_parse(c.data.data(), c.data.size(), "bad.3d", &scene), -1) << c.what;
        EXPECT_EQ(scene.object_count, 0) << c.what;
        EXPECT_EQ(scene.objects, nullptr) << c.what;
        EXPECT_GT(log_calls(), lines) << c.what;
    }
}

// What a model will cost is known from its counts before it is loaded: the bytes the parse then takes
// from the counted allocator, also for an object whose work lists reach their largest room.
TEST(Scene3d, TheCostOfAParseIsKnownFromTheCounts) {
    // The grid has 200 x 100 x 2 = 40000 faces, enough to reach the list limit, and the empty mesh
    // covers an object without vertices or faces.
    const std::vector<uint8_t> bytes =
        sys3d_scene_encode({sys3d_mesh_cube(2), sys3d_mesh_grid(200, 100, 1), Mesh3D{}});
    const int64_t cost = sys3d_scene_bytes(bytes.data(), bytes.size());
    const int64_t before = MEM_TOTAL.load();
    Scene3D scene;
    ASSERT_EQ(sys3d_scene_parse(bytes.data(), bytes.size(), "cost.3d", &scene), 0);
    // Compared while the scene is still held, because releasing it would give the bytes back.
    EXPECT_EQ(MEM_TOTAL.load() - before, cost);
    EXPECT_EQ(scene.objects[1].visible_face_room, SYS3D_LIST_MAX);
    sys3d_scene_release(&scene);
}

TEST(Scene3d, MissingFileGivesAnEmptyScene) {
    Scene3D scene;
    // A stale count must be overwritten even when the load fails, or a caller would walk objects
    // that do not exist. The name is still filled in.
    scene.object_count = 5;
    sys3d_scene_load(test::dat("no\\such\\model.3d"), &scene);
    EXPECT_EQ(scene.object_count, 0);
    EXPECT_EQ(scene.objects, nullptr);
    EXPECT_STREQ(scene.name, "no\\such\\model.3d");
}

TEST(Scene3d, WriterMeshesRoundTrip) {
    std::vector<Mesh3D> meshes = {sys3d_mesh_cube(2), sys3d_mesh_torus(10, 3, 8, 6),
                                  sys3d_mesh_grid(4, 3, 1)};
    std::vector<uint8_t> bytes = sys3d_scene_encode(meshes);
    Scene3D scene;
    ASSERT_EQ(sys3d_scene_parse(bytes.data(), bytes.size(), "meshes.3d", &scene), 0);
    ASSERT_EQ(scene.object_count, 3);
    for (int i = 0; i < 3; ++i) {
        const Mesh3D& m = meshes[i];
        const Object3D& o = scene.objects[i];
        ASSERT_EQ(o.face_count, int32_t(m.faces.size()));
        ASSERT_EQ(o.vertex_count, int32_t(m.vertices.size() + m.faces.size()));
        // Only the file's own vertices are compared; the normals follow them in the same array.
        for (size_t j = 0; j < m.vertices.size(); ++j) {
            EXPECT_EQ(o.vertices[j].x, m.vertices[j].x);
            EXPECT_EQ(o.vertices[j].y, m.vertices[j].y);
            EXPECT_EQ(o.vertices[j].z, m.vertices[j].z);
            EXPECT_EQ(o.vertices[j].v, m.vertices[j].v);
        }
        // Subtracting the array's start turns the pointer back into the index that was written.
        EXPECT_EQ(o.faces[o.face_count - 1].p1 - o.vertices, m.faces.back().b);
    }
    EXPECT_EQ(scene.objects[0].face_count, 12);
    EXPECT_EQ(scene.objects[1].face_count, 8 * 6 * 2);
    EXPECT_EQ(scene.objects[2].face_count, 4 * 3 * 2);
    // Every cube face points away from the centre.
    const Object3D& cube = scene.objects[0];
    for (int j = 0; j < cube.face_count; ++j) {
        const Face3D& f = cube.faces[j];
        float cx = (f.p0->x + f.p1->x + f.p2->x) / 3, cy = (f.p0->y + f.p1->y + f.p2->y) / 3,
              cz = (f.p0->z + f.p1->z + f.p2->z) / 3;
        // For a unit normal this product is the distance of the face's plane from the centre,
        // positive when the normal points outward and negative when it points inward.
        EXPECT_GT(cx * f.normal->x + cy * f.normal->y + cz * f.normal->z, 0.5f) << j;
    }
    sys3d_scene_release(&scene);
}

} // namespace
} // namespace tv
