/*
 * Builds simple textured meshes and encodes them in the byte layout that the scene parser reads.
 * The generators lay out their vertices first and then join them into quads of two triangles, with
 * a corner order that makes the parser's computed normals point outwards, or up for the flat grid.
 * Vertices are repeated along seams and cube edges, where one position needs several texture
 * coordinates. Face indexes have 16 bits, so generators with a variable vertex count return an
 * empty mesh for sizes beyond that or too small to form the shape.
 */
#include "gfx/scene3d_writer.h"

#include <cmath>
#include <cstring>

#include "base/file_write.h"
#include "base/log.h"

namespace tv {

namespace {

void put_u32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put_u16(std::vector<uint8_t>* out, uint16_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}
void put_f32(std::vector<uint8_t>* out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    put_u32(out, bits);
}

// Cuts to 16 bits without a check; the generators' limit of 65535 vertices keeps the highest index
// at 65534.
uint16_t index_of(size_t i) {
    return static_cast<uint16_t>(i);
}

// Two faces over the quad a, b, c, d (in order around it).
void quad(Mesh3D* m, size_t a, size_t b, size_t c, size_t d) {
    // Both triangles share the diagonal a-c and keep the order around the quad, so they face the
    // same way.
    m->faces.push_back({index_of(a), index_of(b), index_of(c)});
    m->faces.push_back({index_of(a), index_of(c), index_of(d)});
}

} // namespace

namespace {

// Each side of a cube: its outward axis and two in-plane axes (right, up), so that faces wind outwards.
struct CubeSide {
    float n[3], r[3], u[3];
};
// In each row the cross product of up and right equals the outward axis. A new or changed row must
// keep this, or its faces turn inwards.
constexpr CubeSide CUBE_SIDES[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

// The point (a, b) of a side, each -1..1 across it, on a cube of half edge h.
MeshVertex cube_point(const CubeSide& s, float h, float a, float b) {
    // With h = 1, the point (-1, 1) of the first side is (-1, 1, -1) with texture coordinates (0,
    // 0): v runs downwards while b runs up.
    MeshVertex v;
    v.x = h * (s.n[0] + a * s.r[0] + b * s.u[0]);
    v.y = h * (s.n[1] + a * s.r[1] + b * s.u[1]);
    v.z = h * (s.n[2] + a * s.r[2] + b * s.u[2]);
    v.u = (a + 1) / 2;
    v.v = (1 - b) / 2;
    return v;
}

} // namespace

// Each side has four vertices of its own, 24 in all, so that each shows the whole texture.
Mesh3D sys3d_mesh_cube(float size) {
    Mesh3D m;
    static const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const CubeSide& s : CUBE_SIDES) {
        size_t base = m.vertices.size();
        for (const auto& c : corners) m.vertices.push_back(cube_point(s, size / 2, c[0], c[1]));
        quad(&m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

Mesh3D sys3d_mesh_cube_cells(float size, int32_t cells) {
    Mesh3D m;
    // The largest grid accepted is 103 cells: 6 * 104 * 104 = 64896 vertices, while 104 cells
    // would need 66150.
    if (cells < 1 || 6 * int64_t{cells + 1} * (cells + 1) > 65535) return m;
    const size_t row = size_t(cells) + 1;
    for (const CubeSide& s : CUBE_SIDES) {
        const size_t base = m.vertices.size();
        for (int32_t j = 0; j <= cells; ++j)
            for (int32_t i = 0; i <= cells; ++i)
                m.vertices.push_back(cube_point(s, size / 2, 2.0f * i / cells - 1, 2.0f * j / cells - 1));
        for (size_t j = 0; j < size_t(cells); ++j)
            for (size_t i = 0; i < size_t(cells); ++i) {
                // The lower left corner of the cell; going up first, then right, matches the
                // corner order of the plain cube.
                const size_t p = base + j * row + i;
                quad(&m, p, p + row, p + row + 1, p + 1);
            }
    }
    return m;
}

Mesh3D sys3d_mesh_torus(float ring_radius, float tube_radius, int32_t rings, int32_t sides) {
    Mesh3D m;
    if (rings < 3 || sides < 3 || int64_t{rings + 1} * (sides + 1) > 65535) return m;
    const double two_pi = 6.283185307179586;
    // The last ring and the last side repeat the first positions, but with texture coordinate 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int32_t i = 0; i <= rings; ++i) {
        double a = two_pi * i / rings;
        for (int32_t j = 0; j <= sides; ++j) {
            double b = two_pi * j / sides;
            double rr = ring_radius + tube_radius * std::cos(b);
            m.vertices.push_back({static_cast<float>(rr * std::cos(a)),
                                  static_cast<float>(tube_radius * std::sin(b)),
                                  static_cast<float>(rr * std::sin(a)), static_cast<float>(i) / rings,
                                  static_cast<float>(j) / sides});
        }
    }
    size_t row = static_cast<size_t>(sides) + 1;
    for (int32_t i = 0; i < rings; ++i)
        for (int32_t j = 0; j < sides; ++j) {
            size_t a = i * row + j;
            // Steps around the tube first and then along the ring, which turns the normals away
            // from the tube's centre.
            quad(&m, a, a + 1, a + row + 1, a + row);
        }
    return m;
}

Mesh3D sys3d_mesh_grid(int32_t cols, int32_t rows, float spacing) {
    Mesh3D m;
    if (cols < 1 || rows < 1 || int64_t{cols + 1} * (rows + 1) > 65535) return m;
    // Centred on the origin in the plane y = 0: 3 columns at spacing 2 run from x = -3 to 3.
    for (int32_t r = 0; r <= rows; ++r)
        for (int32_t c = 0; c <= cols; ++c)
            m.vertices.push_back({(c - cols / 2.0f) * spacing, 0.0f, (r - rows / 2.0f) * spacing,
                                  static_cast<float>(c) / cols, static_cast<float>(r) / rows});
    size_t row = static_cast<size_t>(cols) + 1;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            size_t a = r * row + c;
            // Going along z before x makes the normals point to positive y.
            quad(&m, a, a + row, a + row + 1, a + 1);
        }
    return m;
}

// An empty mesh still writes its two zero counts, and an empty list gives just four zero bytes. A
// plain cube takes 4 + 8 + 24 * 20 + 12 * 8 = 588 bytes.
std::vector<uint8_t> sys3d_scene_encode(const std::vector<Mesh3D>& meshes) {
    std::vector<uint8_t> out;
    put_u32(&out, static_cast<uint32_t>(meshes.size()));
    for (const Mesh3D& m : meshes) {
        put_u32(&out, static_cast<uint32_t>(m.vertices.size()));
        put_u32(&out, static_cast<uint32_t>(m.faces.size()));
        for (const MeshVertex& v : m.vertices)
            for (float f : {v.x, v.z, v.y, v.u, v.v}) put_f32(&out, f);
        // The zero fills the unused fourth word and keeps each face at 8 bytes.
        for (const MeshFace& f : m.faces)
            for (uint16_t i : {f.a, f.b, f.c, uint16_t{0}}) put_u16(&out, i);
    }
    return out;
}

// The whole scene is encoded in memory before the file is touched. The mode is octal: the owner
// may write, everyone else only read.
int sys3d_scene_write(const char* path, const std::vector<Mesh3D>& meshes) {
    const std::vector<uint8_t> bytes = sys3d_scene_encode(meshes);
    if (!file_write_atomic(path, bytes.data(), bytes.size(), 0644)) {
        log("ERROR (sys3d_scene_write) >> cannot write %s", path);
        return -1;
    }
    return 0;
}

} // namespace tv
