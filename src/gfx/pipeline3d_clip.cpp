/*
 * Cuts partly visible triangles against the camera planes, working on copies that carry their own
 * three vertices. Faces are first copied into a list, each plane then replaces that list with what
 * remains inside it, and the survivors are projected. During this the face records still point at
 * the object's vertices; linking comes last, because the list's elements change address while it
 * is rebuilt.
 */
#include "gfx/pipeline3d_clip.h"

#include "base/numeric.h"
#include "gfx/pipeline3d.h"

namespace tv {

// Returns how far along s to e the plane lies: distances of 30 and -10 give 30 / 40 = 0.75. The
// ends must lie on different sides, otherwise the divisor can be zero.
float sys3d_plane_intersect(const Plane3D* p, const Vertex3D* s, const Vertex3D* e) {
    float dx = e->tx - s->tx, dy = e->ty - s->ty, dz = e->tz - s->tz;
    return -(p->a * s->tx + p->b * s->ty + p->c * s->tz + p->d) / (p->a * dx + p->b * dy + p->c * dz);
}

Vertex3D sys3d_clip_vertex(const Vertex3D* s, const Vertex3D* e, float t) {
    // Model and screen coordinates stay zero here; sys3d_clip_frustum fills in the screen position
    // once all planes are done.
    Vertex3D v{};
    v.tx = s->tx + t * (e->tx - s->tx);
    v.ty = s->ty + t * (e->ty - s->ty);
    v.tz = s->tz + t * (e->tz - s->tz);
    v.u = s->u + t * (e->u - s->u);
    v.v = s->v + t * (e->v - s->v);
    v.shade = static_cast<uint8_t>(util_float_to_int(s->shade + t * (e->shade - s->shade)));
    return v;
}

ClipFace3D sys3d_face_copy(const Face3D* face) {
    ClipFace3D copy;
    copy.face = *face;
    copy.vertices[0] = *face->p0;
    copy.vertices[1] = *face->p1;
    copy.vertices[2] = *face->p2;
    return copy;
}

// Relies on the states set by culling and on tx, ty and tz from the transform.
void sys3d_collect_partial(const Object3D* object, ClipList3D* list) {
    for (int32_t j = 0; j < object->face_count; ++j)
        if (object->faces[j].state == 2) list->push_back(sys3d_face_copy(&object->faces[j]));
}

namespace {

// A copy of the face record with three new vertex records.
ClipFace3D make_triangle(const ClipFace3D& from, const Vertex3D& a, const Vertex3D& b, const Vertex3D& c) {
    ClipFace3D t;
    t.face = from.face;
    t.vertices[0] = a;
    t.vertices[1] = b;
    t.vertices[2] = c;
    return t;
}

// Clips one triangle and appends what is left of it to out.
void clip_one(const ClipFace3D& tri, const Plane3D* plane, ClipList3D* out) {
    const Vertex3D* p = tri.vertices;
    bool o[3];
    // A corner exactly on the plane counts as inside, so a triangle that merely touches it is not
    // split.
    for (int k = 0; k < 3; ++k) o[k] = sys3d_plane_distance_tx(plane, &p[k]) < 0.0f;
    int outside = o[0] + o[1] + o[2];
    if (outside == 3) return;
    if (outside == 0) {
        out->push_back(tri);
        return;
    }
    // New vertices on the edges p0-p1, p1-p2, p2-p0 whose ends differ: I1 first, then I2.
    Vertex3D cut[2];
    // Going round three corners, the side changes either twice or not at all, so two slots are
    // enough here.
    int made = 0;
    for (int k = 0; k < 3; ++k) {
        const Vertex3D* s = &p[k];
        const Vertex3D* e = &p[(k + 1) % 3];
        if (o[k] != o[(k + 1) % 3]) cut[made++] = sys3d_clip_vertex(s, e, sys3d_plane_intersect(plane, s, e));
    }
    const Vertex3D &i1 = cut[0], &i2 = cut[1];
    if (outside == 2) {
        if (!o[0])
            out->push_back(make_triangle(tri, p[0], i1, i2));
        else if (!o[1])
            out->push_back(make_triangle(tri, i1, p[1], i2));
        else
            out->push_back(make_triangle(tri, i1, i2, p[2]));
        return;
    }
    // Two inside: the triangle becomes two, the new one right after it.
    if (o[0]) {
        // With p0 outside, I1 lies on p0-p1 and I2 on p2-p0. The remaining quad I1, p1, p2, I2 is
        // split along I2-p1, and both halves keep the original winding.
        out->push_back(make_triangle(tri, i2, p[1], p[2]));
        out->push_back(make_triangle(tri, i2, i1, p[1]));
    } else if (o[1]) {
        out->push_back(make_triangle(tri, p[0], i2, p[2]));
        out->push_back(make_triangle(tri, i1, i2, p[0]));
    } else {
        out->push_back(make_triangle(tri, p[0], p[1], i2));
        out->push_back(make_triangle(tri, p[1], i1, i2));
    }
}

} // namespace

void sys3d_clip_triangle(ClipList3D* list, const Plane3D* plane) {
    ClipList3D out;
    // Room for half as many again is an estimate; a plane can at most double the list, and the
    // vector grows if needed.
    out.reserve(list->size() + list->size() / 2);
    for (const ClipFace3D& tri : *list) clip_one(tri, plane, &out);
    list->swap(out);
}

void sys3d_clip_frustum(int32_t slot, ClipList3D* list) {
    if (slot < 0 || slot >= SYS3D_CAMERA_SLOTS) return;
    float identity[16];
    sys3d_mat_identity(identity);
    // The identity leaves the planes in camera space, where the copies' positions are, and
    // overwrites the model-space planes culling left in the slot.
    sys3d_camera_frustum(slot, identity);
    for (const Plane3D& plane : CAMERAS[slot].planes) sys3d_clip_triangle(list, &plane);
    for (ClipFace3D& tri : *list)
        for (Vertex3D& v : tri.vertices) sys3d_project_vertex(&v);
}

// Must run after the last change to the list, since growing or copying it would leave these
// pointers aimed at old elements.
void sys3d_clip_list_link(ClipList3D* list) {
    for (ClipFace3D& tri : *list) {
        tri.face.p0 = &tri.vertices[0];
        tri.face.p1 = &tri.vertices[1];
        tri.face.p2 = &tri.vertices[2];
    }
}

} // namespace tv
