// The 3D models: the model viewer's list and meshes in 3dview/, and the wire grid's point grid.
#include <cmath>
#include <vector>

#include "gfx/scene3d_writer.h"
#include "tvcontent.h"

namespace tv {

namespace {

constexpr double PI = 3.141592653589793;

std::string scene_bytes(const Mesh3D& mesh) {
    const std::vector<uint8_t> b = sys3d_scene_encode({mesh});
    return std::string(b.begin(), b.end());
}

Mesh3D content_twisted(const Mesh3D& mesh, float height, double turn) {
    Mesh3D m = mesh;
    for (MeshVertex& v : m.vertices) {
        const double a = turn * v.y / height;
        const double x = v.x * std::cos(a) + v.z * std::sin(a), z = v.z * std::cos(a) - v.x * std::sin(a);
        v.x = float(x);
        v.z = float(z);
    }
    return m;
}

} // namespace

bool content_models(const std::string& pack) {
    const Mesh3D cube = sys3d_mesh_cube_cells(160, 4);
    // The cube turned about its upright axis, a quarter turn from its bottom to its top.
    const Mesh3D twist = content_twisted(cube, 160, PI / 2);
    const Mesh3D torus = sys3d_mesh_torus(80, 30, 24, 12);
    Mesh3D grid = sys3d_mesh_grid(16, 16, 12);
    for (MeshVertex& v : grid.vertices) v.y = float(12 * std::sin(v.x / 30.0) * std::cos(v.z / 30.0));
    const std::string list =
        "; The model viewer's models: the cube turns into the twisted cube every 2000 ms (one\n"
        "; bar of the show), then starts again; the torus and the wavy grid stand alone.\n"
        "cube.3d,is,2000\n"
        "twist.3d,if,2000\n"
        "torus.3d\n"
        "grid.3d\n";
    return content_write(pack, "3dview/list.txt", list) &&
           content_write(pack, "3dview/cube.3d", scene_bytes(cube)) &&
           content_write(pack, "3dview/twist.3d", scene_bytes(twist)) &&
           content_write(pack, "3dview/torus.3d", scene_bytes(torus)) &&
           content_write(pack, "3dview/grid.3d", scene_bytes(grid)) &&
           // The wire grid's walls: 11 x 11 points over 200 x 200 units.
           content_write(pack, "gridconnect/grid.3d", scene_bytes(sys3d_mesh_grid(10, 10, 20)));
}

} // namespace tv
