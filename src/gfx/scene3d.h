// The 3D engine's in-memory objects and the .3d scene loader.
//
// A .3d file (little-endian, no header): u32 object count, then per object u32 vertex count V,
// u32 face count F, V vertices of 20 bytes (f32 x, z, y, u, v; note z before y) and F faces of
// 8 bytes (three u16 vertex indexes and an unused u16).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/file_names.h"
#include "gfx/picture.h"

namespace tv {

// Room of each work list at most; the lists of an object are sized from its counts.
constexpr int32_t SYS3D_LIST_MAX = 32768;
constexpr size_t SYS3D_NAME_CAPACITY = 260;

struct Vertex3D {
    float x, y, z;    // model position
    float tx, ty, tz; // camera-space position
    int32_t sx, sy;   // screen position
    float u, v;       // texture coordinates
    uint8_t kind;     // 0 model vertex, 1 face normal record
    uint8_t clipped;  // 1 when outside the camera's frustum
    uint8_t shade;
    int32_t index;
};

struct Face3D {
    Vertex3D* p0;
    Vertex3D* p1;
    Vertex3D* p2;
    Vertex3D* normal; // unit normal in model space in x, y, z
    float depth;      // largest tz of the three vertices, set before sorting
    Picture* texture;
    uint8_t state; // 0 outside, 1 inside, 2 partly inside
    int32_t index;
};

struct Object3D {
    float matrix[16];
    int32_t vertex_count; // the model's vertices followed by one normal record per face
    int32_t face_count;
    Vertex3D* vertices;
    Face3D* faces;
    int32_t visible_vertex_count, visible_normal_count, visible_face_count, partial_face_count;
    Vertex3D** visible_vertices;
    Vertex3D** visible_normals;
    Face3D** visible_faces;
    // Room of the three lists: min(32768, V + 2F) vertices (clipped ones of partly visible faces
    // are appended), min(32768, F) normals and faces.
    int32_t visible_vertex_room, visible_normal_room, visible_face_room;
};

struct Scene3D {
    int32_t object_count;
    Object3D* objects;
    char name[SYS3D_NAME_CAPACITY]; // the path the scene was loaded from
};

// Loads a .3d file (data pack first, then dat/) into the scene. A missing file, or one whose counts,
// sizes or face indexes do not fit its data, leaves an empty scene (count 0) with a log line.
void sys3d_scene_load(const DatName& name, Scene3D* scene);
// The same from a block in memory; 0 when loaded, -1 when refused (empty scene).
int sys3d_scene_parse(const uint8_t* data, size_t length, const char* name, Scene3D* scene);
// The memory that parsing the block takes (its objects with their vertices, faces and work lists), or
// -1 when the block would be refused for its counts or its length.
int64_t sys3d_scene_bytes(const uint8_t* data, size_t length);
// Releases every object of the scene and leaves it empty.
void sys3d_scene_release(Scene3D* scene);
// Recomputes every face's unit normal from its vertices; a degenerate face gets (0, 0, 0).
void sys3d_object_normals(Object3D* object);
// Releases the three work lists (each once); the object then lists nothing.
void sys3d_object_free_lists(Object3D* object);
// Stores one texture in every face.
void sys3d_object_set_texture(Object3D* object, Picture* texture);

} // namespace tv
