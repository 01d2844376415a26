/*
 * Turns an object's model-space vertices into a depth-sorted run of face callbacks. The steps pass
 * their results through the object: culling fills the visible lists and face states, transforming
 * and projecting work through those lists, and drawing reads both, so each frame needs cull,
 * transform, project and draw in that order. Camera planes, sort lists and callbacks are global
 * per slot and unlocked, so two threads must not work on one slot at once. The latch at the end is
 * separate and keeps its result per thread.
 */
#include "gfx/pipeline3d.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "base/log.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/pipeline3d_clip.h"

namespace tv {

constexpr Camera3D CAMERA_START = {500, 2000, {}}; // the first camera's start-up planes
// The other slots start with near and far at 0, which leaves everything off z = 0 outside until
// both are set.
Camera3D CAMERAS[SYS3D_CAMERA_SLOTS] = {CAMERA_START};
SortEntry3D* SORT_LISTS[SYS3D_DRAW_SLOTS];
FaceCallback3D FACE_CALLBACKS[SYS3D_DRAW_SLOTS];

// Callbacks must be registered again before anything draws after this, while a sort list is
// allocated anew on demand. No thread may still be drawing, since its list is freed here.
void sys3d_release() {
    for (int slot = 0; slot < SYS3D_DRAW_SLOTS; ++slot) {
        mem_release(&SORT_LISTS[slot]);
        FACE_CALLBACKS[slot] = nullptr;
    }
    for (Camera3D& camera : CAMERAS) camera = Camera3D{};
    CAMERAS[0] = CAMERA_START;
}

thread_local Face3D LATCHED_FACE;
thread_local Vertex3D LATCHED_VERTICES[3];
thread_local double LATCHED_CX, LATCHED_CY;

namespace {

bool camera_slot_ok(int32_t slot) {
    return slot >= 0 && slot < SYS3D_CAMERA_SLOTS;
}

// An object whose matrices cannot be inverted lists nothing this frame.
void object_list_nothing(Object3D* object) {
    object->visible_vertex_count = object->visible_normal_count = 0;
    object->visible_face_count = object->partial_face_count = 0;
    // sys3d_collect_partial scans the states of all faces, not the visible list, so a 2 left from
    // an earlier frame would still be clipped and drawn.
    for (int32_t j = 0; j < object->face_count; ++j) object->faces[j].state = 0;
}

// Depth as a sort key: a depth that is not a number sorts as the nearest.
float depth_key(float d) {
    // NaN compares false with everything, which would break the strict ordering std::sort
    // requires; mapping it to minus infinity restores one.
    return std::isnan(d) ? -std::numeric_limits<float>::infinity() : d;
}

} // namespace

// Takes effect when sys3d_camera_frustum next rebuilds the slot's planes, which both culling and
// clipping do.
void sys3d_camera_set_near(int32_t slot, int32_t near) {
    if (camera_slot_ok(slot)) CAMERAS[slot].near = near;
}

void sys3d_camera_set_far(int32_t slot, int32_t far) {
    if (camera_slot_ok(slot)) CAMERAS[slot].far = far;
}

float sys3d_plane_distance(const Plane3D* p, const Vertex3D* v) {
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}

// Uses the transformed position, so the plane must be in camera space; sys3d_plane_distance is the
// model-space counterpart.
float sys3d_plane_distance_tx(const Plane3D* p, const Vertex3D* v) {
    return p->a * v->tx + p->b * v->ty + p->c * v->tz + p->d;
}

void sys3d_camera_frustum(int32_t slot, const float* m) {
    if (!camera_slot_ok(slot)) return;
    Camera3D& cam = CAMERAS[slot];
    // The half-angle comes from the same 256 as SYS3D_FOCAL, so the side planes agree with the
    // projected screen edges, drawn in by 0.001 radian.
    float ax = static_cast<float>(std::atan2(double(FRAME_WIDTH / 2), 256.0) - 0.001);
    float ay = static_cast<float>(std::atan2(double(FRAME_HEIGHT / 2), 256.0) - 0.001);
    float cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
    // Positive means inside for all six. With near = 500, a point at z = 600 gives 100 and is
    // kept, and one at z = 400 gives -100 and is cut.
    const Plane3D camera_planes[6] = {
        {cx, 0.0f, sx, 0.0f},
        {-cx, 0.0f, sx, 0.0f},
        {0.0f, cy, sy, 0.0f},
        {0.0f, -cy, sy, 0.0f},
        {0.0f, 0.0f, 1.0f, -static_cast<float>(cam.near)},
        {0.0f, 0.0f, -1.0f, static_cast<float>(cam.far)},
    };
    for (int i = 0; i < 6; ++i) sys3d_plane_transform(&camera_planes[i], &cam.planes[i], m);
}

// Carries the six planes into model space once, so that untransformed vertices can be tested and
// those outside the view need no transform unless a partly visible face uses them.
void sys3d_object_cull(int32_t slot, Object3D* object, const float* camera) {
    object->visible_vertex_count = object->visible_normal_count = 0;
    object->visible_face_count = object->partial_face_count = 0;
    float inverse[16], m[16];
    if (!camera_slot_ok(slot) || invert_matrix(object->matrix, inverse) != 0) {
        object_list_nothing(object);
        return;
    }
    // Combines camera-to-world with world-to-model, the reverse of the matrix built in
    // sys3d_object_transform.
    sys3d_mat_multiply(inverse, camera, m);
    sys3d_camera_frustum(slot, m);
    const Plane3D* planes = CAMERAS[slot].planes;
    static constexpr int TEST_ORDER[6] = {PLANE_NEAR,  PLANE_FAR,   PLANE_LEFT,
                                          PLANE_RIGHT, PLANE_LOWER, PLANE_UPPER};

    for (int32_t i = 0; i < object->vertex_count; ++i) {
        Vertex3D* v = &object->vertices[i];
        // Vertices of another kind are not tested or listed and keep their old clipped flag.
        if (v->kind != 0) continue;
        bool inside = true;
        for (int p : TEST_ORDER)
            if (!(sys3d_plane_distance(&planes[p], v) >= 0.0f)) {
                inside = false;
                break;
            }
        v->clipped = inside ? 0 : 1;
        if (inside && object->visible_vertex_count < object->visible_vertex_room)
            object->visible_vertices[object->visible_vertex_count++] = v;
    }
    for (int32_t j = 0; j < object->face_count; ++j) {
        Face3D* f = &object->faces[j];
        // One bit per corner: with p0 and p2 outside the code is 1 + 4 = 5, so the face is
        // partial; 7 drops it.
        int code = f->p0->clipped + 2 * f->p1->clipped + 4 * f->p2->clipped;
        if (code == 7) {
            f->state = 0;
            continue;
        }
        if (code == 0) {
            f->state = 1;
            if (object->visible_face_count < object->visible_face_room)
                object->visible_faces[object->visible_face_count++] = f;
        } else {
            // Clipping needs camera-space positions for the outside corners as well, so they join
            // the transform list. A corner shared by several partial faces is listed again each
            // time, which uses room but gives the same result.
            f->state = 2;
            for (Vertex3D* v : {f->p0, f->p1, f->p2})
                if (v->clipped && object->visible_vertex_count < object->visible_vertex_room)
                    object->visible_vertices[object->visible_vertex_count++] = v;
            ++object->partial_face_count;
        }
        if (object->visible_normal_count < object->visible_normal_room)
            object->visible_normals[object->visible_normal_count++] = f->normal;
    }
}

void sys3d_object_transform(Object3D* object, const float* camera) {
    float inverse[16], m[16];
    if (invert_matrix(camera, inverse) != 0) {
        object_list_nothing(object);
        return;
    }
    sys3d_mat_multiply(inverse, object->matrix, m);
    for (int32_t i = 0; i < object->visible_vertex_count; ++i) {
        Vertex3D* v = object->visible_vertices[i];
        v->tx = v->x * m[0] + v->y * m[4] + v->z * m[8] + m[12];
        v->ty = v->x * m[1] + v->y * m[5] + v->z * m[9] + m[13];
        v->tz = v->x * m[2] + v->y * m[6] + v->z * m[10] + m[14];
    }
    for (int32_t i = 0; i < object->visible_normal_count; ++i) {
        Vertex3D* v = object->visible_normals[i];
        // Normals are directions, so the translation in m[12] to m[14] is left out.
        v->tx = v->x * m[0] + v->y * m[4] + v->z * m[8];
        v->ty = v->x * m[1] + v->y * m[5] + v->z * m[9];
        v->tz = v->x * m[2] + v->y * m[6] + v->z * m[10];
    }
}

void sys3d_project_vertex(Vertex3D* v) {
    // Written as a negation so that a NaN depth also takes this branch instead of reaching the
    // division.
    if (!(v->tz > 0.0f)) {
        v->sx = FRAME_WIDTH / 2;
        v->sy = FRAME_HEIGHT / 2;
        return;
    }
    float inv = 1.0f / v->tz;
    // With tx = 100 and tz = 512 the point lands 256 x 100 / 512 = 50 pixels right of centre. The
    // y term is subtracted because screen rows count downwards.
    v->sx = util_float_to_int(FRAME_WIDTH * 0.5 + SYS3D_FOCAL * v->tx * inv);
    v->sy = util_float_to_int(FRAME_HEIGHT * 0.5 - SYS3D_FOCAL * v->ty * inv);
}

void sys3d_object_project(Object3D* object) {
    for (int32_t i = 0; i < object->visible_vertex_count; ++i)
        sys3d_project_vertex(object->visible_vertices[i]);
}

float sys3d_face_depth(const Face3D* face) {
    // The farthest corner stands for the whole face, so tz must already be set by the transform or
    // by clipping.
    return std::max({face->p0->tz, face->p1->tz, face->p2->tz});
}

int sys3d_face_compare(const SortEntry3D* a, const SortEntry3D* b) {
    float da = depth_key(a->face->depth), db = depth_key(b->face->depth);
    if (db > da) return 1;
    if (db < da) return -1;
    return 0;
}

void sys3d_set_draw_callback(int32_t slot, FaceCallback3D callback) {
    if (slot >= 0 && slot < SYS3D_DRAW_SLOTS) FACE_CALLBACKS[slot] = callback;
}

void sys3d_draw_faces(void* user, int32_t slot, const SortEntry3D* list, int32_t count) {
    if (slot < 0 || slot >= SYS3D_DRAW_SLOTS || FACE_CALLBACKS[slot] == nullptr) return;
    FaceCallback3D callback = FACE_CALLBACKS[slot];
    for (int32_t i = 0; i < count; ++i) callback(user, slot, list[i].face);
}

void sys3d_object_draw(void* user, int32_t slot, Object3D* object, int32_t mode, int32_t fraction) {
    if (!camera_slot_ok(slot)) return;
    ClipList3D copies;
    // Partial faces are clipped as copies, leaving the object's own faces and vertices intact. The
    // copies die with this call, so a callback must not keep the face pointer it receives.
    sys3d_collect_partial(object, &copies);
    sys3d_clip_frustum(slot, &copies);
    sys3d_clip_list_link(&copies);
    if (slot >= SYS3D_DRAW_SLOTS) return; // no sort list or callback for this slot

    // Whole faces are listed first, so when the total exceeds SYS3D_LIST_MAX the clipped pieces
    // are the first to be left out.
    int64_t count =
        std::min<int64_t>(SYS3D_LIST_MAX, int64_t{object->visible_face_count} + int64_t(copies.size()));
    if (SORT_LISTS[slot] == nullptr)
        mem_alloc(&SORT_LISTS[slot], static_cast<uint32_t>(SYS3D_LIST_MAX * sizeof(SortEntry3D)));
    SortEntry3D* list = SORT_LISTS[slot];
    if (list == nullptr) return;
    int32_t n = 0;
    for (int32_t i = 0; i < object->visible_face_count && n < count; ++i)
        list[n++] = {object, object->visible_faces[i]};
    for (size_t i = 0; i < copies.size() && n < count; ++i) list[n++] = {object, &copies[i].face};
    for (int32_t i = 0; i < n; ++i) list[i].face->depth = sys3d_face_depth(list[i].face);
    std::sort(list, list + n,
              [](const SortEntry3D& a, const SortEntry3D& b) { return sys3d_face_compare(&a, &b) < 0; });

    if (mode == 0) {
        sys3d_draw_faces(user, slot, list, n);
    } else if (mode == 1) {
        // The farthest share; a fraction beyond 10000 draws every face, not past the list.
        int64_t share = std::clamp<int64_t>(int64_t{fraction} * n / 10000, 0, n);
        // The list runs far to near, so a fraction of 2500 with 200 faces draws the 50 farthest; a
        // negative fraction draws none.
        sys3d_draw_faces(user, slot, list, static_cast<int32_t>(share));
    }
}

Face3D* sys3d_face_latch(const Face3D* face, float scale) {
    LATCHED_VERTICES[0] = *face->p0;
    LATCHED_VERTICES[1] = *face->p1;
    LATCHED_VERTICES[2] = *face->p2;
    LATCHED_FACE = *face;
    // The copied record still points at the original corners; redirecting it keeps the scaling
    // below away from the object's vertices. The next latch on this thread overwrites the result.
    LATCHED_FACE.p0 = &LATCHED_VERTICES[0];
    LATCHED_FACE.p1 = &LATCHED_VERTICES[1];
    LATCHED_FACE.p2 = &LATCHED_VERTICES[2];
    const float third = 0.33333334f;
    // Summed in 64 bits because three large screen coordinates can overflow an int32_t.
    int64_t sum_x = int64_t{face->p0->sx} + face->p1->sx + face->p2->sx;
    int64_t sum_y = int64_t{face->p0->sy} + face->p1->sy + face->p2->sy;
    LATCHED_CX = static_cast<double>(static_cast<float>(sum_x) * third);
    LATCHED_CY = static_cast<double>(static_cast<float>(sum_y) * third);
    for (Vertex3D& v : LATCHED_VERTICES) {
        // Corners at x = 100, 130 and 160 have their centroid at 130, so a scale of 0.5 moves them
        // to 115, 130 and 145.
        v.sx = util_float_to_int(LATCHED_CX + scale * (v.sx - LATCHED_CX));
        v.sy = util_float_to_int(LATCHED_CY + scale * (v.sy - LATCHED_CY));
    }
    return &LATCHED_FACE;
}

} // namespace tv
