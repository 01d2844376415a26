// The per-frame path of a 3D object: cull in model space, transform and project the listed vertices,
// then clip the faces that cross the view, sort far to near and hand each face to the slot's callback.
// Camera slots 0..9 and draw slots 0..3 (the render channels) keep render threads apart.
#pragma once

#include <cstdint>

#include "gfx/matrix3d.h"
#include "gfx/scene3d.h"

namespace tv {

constexpr int SYS3D_CAMERA_SLOTS = 10;
constexpr int SYS3D_DRAW_SLOTS = 4;
constexpr float SYS3D_FOCAL = 256.0f;

enum FrustumPlane { PLANE_LEFT, PLANE_RIGHT, PLANE_LOWER, PLANE_UPPER, PLANE_NEAR, PLANE_FAR };

struct Camera3D {
    int32_t near;
    int32_t far;
    Plane3D planes[6]; // left, right, lower, upper, near, far
};

struct SortEntry3D {
    Object3D* object;
    Face3D* face;
};

using FaceCallback3D = void (*)(void* user, int32_t slot, Face3D* face);

extern Camera3D CAMERAS[SYS3D_CAMERA_SLOTS];
extern SortEntry3D* SORT_LISTS[SYS3D_DRAW_SLOTS]; // 32768 entries each, made on the slot's first draw
extern FaceCallback3D FACE_CALLBACKS[SYS3D_DRAW_SLOTS];

// The face that sys3d_face_latch fills, with its three vertices and its centroid; one per thread.
extern thread_local Face3D LATCHED_FACE;
extern thread_local Vertex3D LATCHED_VERTICES[3];
extern thread_local double LATCHED_CX, LATCHED_CY;

void sys3d_camera_set_near(int32_t slot, int32_t near);
void sys3d_camera_set_far(int32_t slot, int32_t far);
float sys3d_plane_distance(const Plane3D* plane, const Vertex3D* vertex);
float sys3d_plane_distance_tx(const Plane3D* plane, const Vertex3D* vertex);
// The slot's six planes built in camera space and mapped through m.
void sys3d_camera_frustum(int32_t slot, const float* m);

void sys3d_object_cull(int32_t slot, Object3D* object, const float* camera);
void sys3d_object_transform(Object3D* object, const float* camera);
void sys3d_object_project(Object3D* object);
// Screen position of one camera-space vertex; a vertex at or behind the eye goes to the centre.
void sys3d_project_vertex(Vertex3D* vertex);
// mode 0 draws every visible face, mode 1 the farthest fraction / 10000 of them, others none.
void sys3d_object_draw(void* user, int32_t slot, Object3D* object, int32_t mode, int32_t fraction);
void sys3d_set_draw_callback(int32_t slot, FaceCallback3D callback);
// Releases the sort lists and clears the draw callbacks and cameras (at the end of the show).
void sys3d_release();
void sys3d_draw_faces(void* user, int32_t slot, const SortEntry3D* list, int32_t count);
float sys3d_face_depth(const Face3D* face);
// 1 when b is deeper than a, -1 when nearer, 0 when equal.
int sys3d_face_compare(const SortEntry3D* a, const SortEntry3D* b);

// Copies the face into this thread's latched face, its screen triangle scaled about its centroid.
Face3D* sys3d_face_latch(const Face3D* face, float scale);

} // namespace tv
