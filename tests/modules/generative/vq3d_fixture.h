// vq-3d on the module harness, over model files and a model list the tests write under dat/3dview/.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/show_time.h"
#include "gfx/registry.h"
#include "gfx/scene3d_writer.h"
#include "gfx/tri_textured.h"
#include "modules/generative/vq_3d/vq3d_parts.h"
#include "modules/module_harness.h"

namespace tv::test {

// One triangle in the x-y plane: (0, 0, 0), (20, 0, 0), (0, 20, 0).
inline Mesh3D triangle_mesh(float x = 0) {
    Mesh3D m;
    m.vertices = {{x, 0, 0, 0, 0}, {x + 20, 0, 0, 1, 0}, {x, 20, 0, 0, 1}};
    m.faces = {{0, 1, 2}};
    return m;
}

// A flat square grid of cols x rows cells in the x-y plane (faces 2 per cell), facing the camera.
inline Mesh3D wall_mesh(int32_t cols, int32_t rows, float spacing) {
    Mesh3D m = sys3d_mesh_grid(cols, rows, spacing);
    for (MeshVertex& v : m.vertices) std::swap(v.y, v.z);
    return m;
}

inline void write_model(const std::string& name, const Mesh3D& mesh) {
    const std::vector<uint8_t> bytes = sys3d_scene_encode({mesh});
    write_file("dat/3dview/" + name, std::string(bytes.begin(), bytes.end()));
}

class Vq3dTest : public ::testing::Test {
  protected:
    TempFolder folder;
    ModuleHarness h;
    int32_t width = 160, height = 120;

    void TearDown() override {
        harness_close(&h);
        VQ3D_TRI_TEXTURED = gfx_tri_textured;
        harness_set_time(0);
    }

    // Opens vq-3d on the list text (written as dat/3dview/list.txt) and attaches row 0.
    bool open(const std::string& list) {
        write_file("dat/3dview/list.txt", list);
        if (!harness_open(&h, "vq-3d", width, height, {"source_vq-3d"})) return false;
        harness_attach(&h, 0);
        return true;
    }
    Vq3dState* st(int row = 0) { return static_cast<Vq3dState*>(harness_row_state(&h, row)); }
    void parse(const std::string& line, int row = 0) { harness_parse(&h, row, line.c_str()); }
    void parse_all(const std::vector<std::string>& lines, int row = 0) {
        for (const std::string& l : lines) parse(l, row);
    }
    uint32_t pixel(int x, int y, int row = 0) { return harness_frame(&h, row)[y * width + x]; }
};

} // namespace tv::test
