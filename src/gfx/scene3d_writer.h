// Writes triangle meshes as .3d files, for the content generator and the tests.
#pragma once

#include <cstdint>
#include <vector>

namespace tv {

struct MeshVertex {
    float x, y, z; // model position (the file stores x, z, y)
    float u, v;
};

struct MeshFace {
    uint16_t a, b, c;
};

struct Mesh3D {
    std::vector<MeshVertex> vertices;
    std::vector<MeshFace> faces;
};

// A cube of the given edge about the origin: 24 vertices, 12 faces, each side textured 0..1.
Mesh3D sys3d_mesh_cube(float size);
// The same cube with each side split into cells x cells quads (the vertices of a side's grid are its
// own, so each side is textured 0..1).
Mesh3D sys3d_mesh_cube_cells(float size, int32_t cells);
// A torus about the y axis: ring radius R, tube radius r, rings x sides quads split in two faces.
Mesh3D sys3d_mesh_torus(float ring_radius, float tube_radius, int32_t rings, int32_t sides);
// A flat grid in the x-z plane of cols x rows cells of the given spacing, centred on the origin.
Mesh3D sys3d_mesh_grid(int32_t cols, int32_t rows, float spacing);

// The bytes of a .3d file holding the meshes as its objects.
std::vector<uint8_t> sys3d_scene_encode(const std::vector<Mesh3D>& meshes);
// Writes the meshes as a .3d file at path; 0 on success, -1 with a log line on failure.
int sys3d_scene_write(const char* path, const std::vector<Mesh3D>& meshes);

} // namespace tv
