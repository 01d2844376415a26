// Clipping of partly visible faces against the camera's planes: each face becomes a private copy
// with its own three vertices, and a clip leaves none, one or two triangles in its place.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/matrix3d.h"
#include "gfx/scene3d.h"

namespace tv {

struct ClipFace3D {
    Face3D face; // face.p0..p2 name vertices[] once sys3d_clip_list_link has run
    Vertex3D vertices[3];
};

using ClipList3D = std::vector<ClipFace3D>;

float sys3d_plane_intersect(const Plane3D* plane, const Vertex3D* point, const Vertex3D* end);
// The vertex at t along s..e: camera position, texture coordinates and shade interpolated, all else 0.
Vertex3D sys3d_clip_vertex(const Vertex3D* s, const Vertex3D* e, float t);
ClipFace3D sys3d_face_copy(const Face3D* face);
// Appends a copy of every face in state 2, in face order.
void sys3d_collect_partial(const Object3D* object, ClipList3D* list);
void sys3d_clip_triangle(ClipList3D* list, const Plane3D* plane);
// Clips against the slot's camera-space planes, then projects every vertex left.
void sys3d_clip_frustum(int32_t slot, ClipList3D* list);
// Points each copy's vertex pointers at its own vertices (after the list stops moving).
void sys3d_clip_list_link(ClipList3D* list);

} // namespace tv
