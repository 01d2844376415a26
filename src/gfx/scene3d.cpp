/*
 * Turns a block of scene bytes into objects with linked faces, unit normals and work lists, and
 * frees them again. Loading reads the whole file and passes it to the parser, which takes each
 * object in turn: check the counts, allocate, fill the vertices, link the faces, compute the
 * normals, reserve the lists. Faces point into their object's own vertex array, so that array must
 * stay where it is as long as the faces are used. A refusal during parsing goes through the
 * ordinary release, and the size calculation shares the parser's count check and list sizes so
 * that both agree.
 */
#include "gfx/scene3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/files.h"
#include "base/log.h"
#include "base/mem.h"
#include "gfx/matrix3d.h"

namespace tv {

namespace {

// Building the value from single bytes makes it independent of the host's byte order and of the
// alignment of p.
uint32_t read_u32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t read_u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
float read_f32(const uint8_t* p) {
    uint32_t bits = read_u32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Only resets the fields and frees nothing; the name stays as it was.
void scene_empty(Scene3D* scene) {
    scene->object_count = 0;
    scene->objects = nullptr;
}

// Returns -1 so that the parser can log, clean up and leave in one statement. The scene keeps its
// name.
int refuse(Scene3D* scene, const char* name, const char* why) {
    log("ERROR (sys3d_scene_load) >> %s: %s", name, why);
    sys3d_scene_release(scene);
    return -1;
}

// A count of zero succeeds with a null pointer, so callers must go by the count and not by the
// pointer. The size is checked before it is narrowed to 32 bits, where it would otherwise wrap to
// a small allocation.
template <class T> bool alloc_array(T** slot, int64_t count) {
    *slot = nullptr;
    if (count <= 0) return true;
    int64_t bytes = count * static_cast<int64_t>(sizeof(T));
    if (bytes > 0xFFFFFFFFll) return false;
    mem_alloc(slot, static_cast<uint32_t>(bytes));
    return *slot != nullptr;
}

// The counts of the object block at data[at]; false when the block does not fit the data.
bool object_counts(const uint8_t* data, size_t length, size_t at, uint64_t* v_count, uint64_t* f_count,
                   const char** why) {
    // The subtraction is unsigned and needs at <= length. This holds because callers move on only
    // past blocks that were checked here.
    if (length - at < 8) {
        *why = "file shorter than its counts";
        return false;
    }
    *v_count = read_u32(data + at);
    *f_count = read_u32(data + at + 4);
    // The sum is taken in 64 bits, where the largest 32-bit counts cannot overflow it. For 8
    // vertices and 12 faces it is 160 + 96 = 256 bytes.
    if (*v_count * 20 + *f_count * 8 > length - at - 8) {
        *why = "file shorter than its counts";
        return false;
    }
    // Keeps the vertex array, normal records included, below 2 GiB, and so both counts within
    // int32_t.
    if (*v_count + *f_count > 0x7FFFFFFFull / sizeof(Vertex3D)) {
        *why = "counts too large";
        return false;
    }
    return true;
}

// Room of the work lists of an object of these counts.
int64_t vertex_room_of(uint64_t v_count, uint64_t f_count) {
    // 8 vertices and 12 faces give room for 32; 20000 and 10000 would give 40000 and are held to
    // 32768.
    return std::min<int64_t>(SYS3D_LIST_MAX, static_cast<int64_t>(v_count + 2 * f_count));
}
int64_t face_room_of(uint64_t f_count) {
    return std::min<int64_t>(SYS3D_LIST_MAX, static_cast<int64_t>(f_count));
}

// Reads one object block at data[*pos]; false when it does not fit the data.
bool object_parse(const uint8_t* data, size_t length, size_t* pos, Object3D* object, const char** why) {
    size_t at = *pos;
    uint64_t v_count = 0, f_count = 0;
    if (!object_counts(data, length, at, &v_count, &f_count, why)) return false;
    at += 8;
    sys3d_mat_identity(object->matrix);
    object->vertex_count = static_cast<int32_t>(v_count);
    object->face_count = static_cast<int32_t>(f_count);
    // One array takes the vertices and the normal records, so a single free covers both.
    if (!alloc_array(&object->vertices, static_cast<int64_t>(v_count + f_count)) ||
        !alloc_array(&object->faces, static_cast<int64_t>(f_count))) {
        *why = "out of memory";
        return false;
    }
    for (uint64_t j = 0; j < v_count; ++j) {
        const uint8_t* p = data + at + 20 * j;
        Vertex3D& v = object->vertices[j];
        // The file stores z before y, hence the swapped offsets.
        v.x = read_f32(p);
        v.z = read_f32(p + 4);
        v.y = read_f32(p + 8);
        // The sign of a texture coordinate is dropped: -0.25 loads as 0.25.
        v.u = std::fabs(read_f32(p + 12));
        v.v = std::fabs(read_f32(p + 16));
        v.shade = 255;
        v.kind = 0;
        v.index = static_cast<int32_t>(j);
    }
    at += 20 * v_count;
    for (uint64_t j = 0; j < f_count; ++j) {
        const uint8_t* p = data + at + 8 * j;
        uint16_t i0 = read_u16(p), i1 = read_u16(p + 2), i2 = read_u16(p + 4);
        // The test is against the model's vertices alone, so a face cannot name a normal record as
        // a corner. With no vertices, the first face is refused.
        if (i0 >= v_count || i1 >= v_count || i2 >= v_count) {
            *why = "face index beyond the vertices";
            return false;
        }
        Face3D& f = object->faces[j];
        f.index = static_cast<int32_t>(j);
        f.p0 = &object->vertices[i0];
        f.p1 = &object->vertices[i1];
        f.p2 = &object->vertices[i2];
        // The normal record of face j follows the model's vertices.
        f.normal = &object->vertices[v_count + j];
    }
    at += 8 * f_count;
    // From here the count includes the normal records: 8 vertices and 12 faces make 20.
    object->vertex_count = static_cast<int32_t>(v_count + f_count);
    // Needs every face linked and every position filled in, so it cannot move above the loops.
    sys3d_object_normals(object);

    const int64_t vertex_room = vertex_room_of(v_count, f_count);
    const int32_t face_room = static_cast<int32_t>(face_room_of(f_count));
    if (!alloc_array(&object->visible_vertices, vertex_room) ||
        !alloc_array(&object->visible_normals, face_room) ||
        !alloc_array(&object->visible_faces, face_room)) {
        *why = "out of memory";
        return false;
    }
    object->visible_vertex_room = static_cast<int32_t>(vertex_room);
    object->visible_normal_room = face_room;
    object->visible_face_room = face_room;
    *pos = at;
    return true;
}

} // namespace

int sys3d_scene_parse(const uint8_t* data, size_t length, const char* name, Scene3D* scene) {
    scene_empty(scene);
    size_t name_length = std::strlen(name);
    if (name_length >= SYS3D_NAME_CAPACITY) {
        log("WARNING (sys3d_scene_load) >> name cut to %d characters: %s", int(SYS3D_NAME_CAPACITY - 1),
            name);
        // At most 259 characters are kept, leaving one for the terminator.
        name_length = SYS3D_NAME_CAPACITY - 1;
    }
    std::memcpy(scene->name, name, name_length);
    scene->name[name_length] = 0;
    if (data == nullptr || length < 4) return refuse(scene, name, "file shorter than its counts");
    uint64_t count = read_u32(data);
    // Every object block takes at least 8 bytes.
    if (count > (length - 4) / 8) return refuse(scene, name, "file shorter than its counts");
    if (!alloc_array(&scene->objects, static_cast<int64_t>(count)))
        return refuse(scene, name, "out of memory");
    // Set before any object is parsed, so a refusal halfway releases the unparsed objects too;
    // their pointers must already be null by then.
    scene->object_count = static_cast<int32_t>(count);
    size_t pos = 4;
    for (uint64_t i = 0; i < count; ++i) {
        const char* why = "";
        if (!object_parse(data, length, &pos, &scene->objects[i], &why)) return refuse(scene, name, why);
    }
    return 0;
}

// Follows the parser's steps without allocating. Face indexes are not looked at, so a block that
// gets a size here can still be refused by the parser.
int64_t sys3d_scene_bytes(const uint8_t* data, size_t length) {
    if (data == nullptr || length < 4) return -1;
    const uint64_t count = read_u32(data);
    if (count > (length - 4) / 8) return -1;
    int64_t bytes = static_cast<int64_t>(count * sizeof(Object3D));
    size_t pos = 4;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t v_count = 0, f_count = 0;
        const char* why = "";
        if (!object_counts(data, length, pos, &v_count, &f_count, &why)) return -1;
        // Must advance exactly as object_parse does, or the next counts would be read from the
        // wrong place.
        pos += 8 + 20 * v_count + 8 * f_count;
        bytes += static_cast<int64_t>((v_count + f_count) * sizeof(Vertex3D) + f_count * sizeof(Face3D));
        // Three pointer lists: 8 vertices and 12 faces need 32 + 2 * 12 = 56 pointers.
        bytes += (vertex_room_of(v_count, f_count) + 2 * face_room_of(f_count)) *
                 static_cast<int64_t>(sizeof(void*));
    }
    return bytes;
}

// Whatever the scene held before is overwritten without being freed, so a loaded scene has to be
// released first. An unreadable file still leaves its path in the name.
void sys3d_scene_load(const DatName& name, Scene3D* scene) {
    const char* path = name.c_str();
    uint8_t* data = nullptr;
    int32_t length = file_read_all(name, &data);
    if (length < 0 || data == nullptr) {
        scene_empty(scene);
        std::free(data);
        size_t n = std::min(std::strlen(path), SYS3D_NAME_CAPACITY - 1);
        std::memcpy(scene->name, path, n);
        scene->name[n] = 0;
        log("ERROR (sys3d_scene_load) >> %s: cannot read the file", path);
        return;
    }
    sys3d_scene_parse(data, static_cast<size_t>(length), path, scene);
    // The parser copies all it needs, so the file's bytes can go whether it succeeded or not.
    std::free(data);
}

// Textures are left alone, since faces only refer to them. A second call finds no objects and
// frees nothing.
void sys3d_scene_release(Scene3D* scene) {
    if (scene->objects) {
        for (int32_t i = 0; i < scene->object_count; ++i) {
            Object3D& o = scene->objects[i];
            sys3d_object_free_lists(&o);
            std::free(o.vertices);
            std::free(o.faces);
        }
        std::free(scene->objects);
    }
    scene_empty(scene);
}

void sys3d_object_normals(Object3D* object) {
    for (int32_t j = 0; j < object->face_count; ++j) {
        Face3D& f = object->faces[j];
        float ax = f.p1->x - f.p0->x, ay = f.p1->y - f.p0->y, az = f.p1->z - f.p0->z;
        float bx = f.p2->x - f.p0->x, by = f.p2->y - f.p0->y, bz = f.p2->z - f.p0->z;
        // Cross product of the edges p0-p1 and p0-p2, so the corner order decides the side:
        // (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and swapping the last two gives (0,0,-1).
        float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
        float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        float inv = 1.0f / len;
        // Catches zero length, a length so small that its inverse overflows, and infinite or NaN
        // results. The components are cleared as well, because infinity times 0 would be NaN.
        if (len == 0.0f || !std::isfinite(inv) || !std::isfinite(len)) inv = 0.0f, nx = ny = nz = 0.0f;
        f.normal->x = nx * inv;
        f.normal->y = ny * inv;
        f.normal->z = nz * inv;
        f.normal->kind = 1;
    }
}

// Pointers, rooms and counts are cleared together, so a repeated call frees only null pointers.
void sys3d_object_free_lists(Object3D* object) {
    std::free(object->visible_vertices);
    std::free(object->visible_normals);
    std::free(object->visible_faces);
    object->visible_vertices = nullptr;
    object->visible_normals = nullptr;
    object->visible_faces = nullptr;
    object->visible_vertex_room = object->visible_normal_room = object->visible_face_room = 0;
    object->visible_vertex_count = object->visible_normal_count = object->visible_face_count = 0;
    object->partial_face_count = 0;
}

void sys3d_object_set_texture(Object3D* object, Picture* texture) {
    for (int32_t j = 0; j < object->face_count; ++j) object->faces[j].texture = texture;
}

} // namespace tv
