// vq-3d on two rows at once, one of them on a render worker: each channel draws with its own model
// copies, draw context and sprite list, and the sequence both rows play starts once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/dots.h"
#include "vq3d_fixture.h"

namespace tv::test {
namespace {

// The cube turned about its upright axis by its height.
Mesh3D twisted_cube() {
    Mesh3D m = sys3d_mesh_cube_cells(60, 3);
    for (MeshVertex& v : m.vertices) {
        const double a = v.y / 60.0, x = v.x, z = v.z;
        v.x = float(x * std::cos(a) + z * std::sin(a));
        v.z = float(z * std::cos(a) - x * std::sin(a));
    }
    return m;
}

TEST_F(Vq3dTest, TwoRowsRenderAtOnceOnThreeWorkersAsTheyDoAlone) {
    write_model("a.3d", sys3d_mesh_cube_cells(60, 3));
    write_model("b.3d", twisted_cube());
    write_model("torus.3d", sys3d_mesh_torus(40, 15, 12, 8));
    gfx_build_dot_bank();
    ASSERT_TRUE(open("a.3d,is,400\nb.3d,if,400\ntorus.3d\n"));
    harness_attach(&h, 1);
    const std::vector<std::string> lines = {"pos_z,2500",
                                            "rot_xadd,3000",
                                            "rot_yadd,5000",
                                            "model_flat,1",
                                            "model_dots,1",
                                            "model_dots_alfa,200",
                                            "fft_distort,1",
                                            "distort_level,1",
                                            "obj_morph,1",
                                            "obj_morph_type,1",
                                            "model2,2",
                                            "model2_on,1",
                                            "model2_dots,1",
                                            "pos_z2,2500",
                                            "rot_zadd2,2000",
                                            "merge_on,1",
                                            "merge_dots,1",
                                            "render_effect,4",
                                            "render_effect_level,30",
                                            "obj2_morph,1",
                                            "render2_effect,3",
                                            "render2_effect_level,5"};
    for (int row : {0, 1}) parse_all(lines, row);
    std::vector<uint32_t> alone[2];
    for (int frame = 0; frame < 6; ++frame) {
        harness_set_time(1000 + 130 * frame);
        harness_render_rows(&h, 0x3, 3);
        // The same state at the same time: the same picture on both channels.
        ASSERT_EQ(std::memcmp(harness_frame(&h, 0), harness_frame(&h, 1), size_t(width) * height * 4), 0)
            << frame;
    }
    EXPECT_EQ(VQ3D_SEQUENCES[0].start.load(), 1000);
    for (int row : {0, 1}) {
        harness_render(&h, row);
        alone[row].assign(harness_frame(&h, row), harness_frame(&h, row) + width * height);
    }
    EXPECT_EQ(alone[0], alone[1]);
    int lit = 0;
    for (uint32_t p : alone[0]) lit += p != 0;
    EXPECT_GT(lit, 500);
}

} // namespace
} // namespace tv::test
