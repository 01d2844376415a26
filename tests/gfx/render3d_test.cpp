/*
 * Draws a textured cube through the 3D pipeline and compares the pixels with a stored picture,
 * then draws it on four threads at once and compares those frames with a single-threaded one.
 * render_cube parses, draws and releases a scene of its own on each call, so concurrent calls
 * share the texture but no vertices or faces. The draw callback is held per slot and is set before
 * that slot draws. A last test writes a scene file and loads it back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/file_fixture.h"
#include "gfx/pipeline3d.h"
#include "gfx/scene3d_writer.h"
#include "gfx/tri_textured.h"
#include "test_frame.h"
#include "test_texture.h"

namespace tv {
namespace {

// The reference picture lives beside this file; TV_UPDATE_REFERENCE=1 writes it anew.
const std::filesystem::path REFERENCE =
    std::filesystem::path(__FILE__).parent_path() / "data" / "textured_cube.ppm";

std::string ppm_bytes(const TestFrame& f) {
    std::string out = "P6\n" + std::to_string(f.width) + " " + std::to_string(f.height) + "\n255\n";
    // PPM stores red, green, blue, three bytes a pixel. The top byte of a frame pixel is dropped
    // and takes no part in the comparison.
    for (int32_t i = 0; i < f.width * f.height; ++i) {
        uint32_t p = f.pixels[i];
        out += char(p >> 16), out += char(p >> 8), out += char(p);
    }
    return out;
}

void draw_textured(void* user, int32_t slot, Face3D* face) {
    gfx_tri_textured(static_cast<uint32_t*>(user), slot, face);
}

// Cells of 8 x 8 texels alternate between light grey and a gradient. Texel (8, 0) gives 1 + 0,
// odd, so grey; (9, 8) gives 1 + 1, even, so red 72, green 64, blue 64. The gradient shows a
// swapped or mirrored u and v, and stays within a byte up to 31 x 8 = 248.
uint32_t checker(int32_t x, int32_t y) {
    return ((x / 8 + y / 8) & 1) ? 0xE0E0E0u : uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x40u;
}

// Draws the textured cube through cull, transform, projection, clipping and sorting in the slot.
void render_cube(TestFrame* f, int32_t slot, Picture* texture) {
    std::vector<uint8_t> bytes = sys3d_scene_encode({sys3d_mesh_cube(200)});
    Scene3D scene;
    ASSERT_EQ(sys3d_scene_parse(bytes.data(), bytes.size(), "cube.3d", &scene), 0);
    Object3D* cube = &scene.objects[0];
    sys3d_object_set_texture(cube, texture);
    // Turned to show three sides, and far enough left that the left plane cuts it.
    sys3d_mat_translate(cube->matrix, -110, -30, 800);
    sys3d_mat_rotate_y(cube->matrix, 0.7f);
    sys3d_mat_rotate_x(cube->matrix, -0.45f);
    float camera[16];
    sys3d_mat_identity(camera);
    sys3d_object_cull(slot, cube, camera);
    // Without faces cut by a plane the picture could match while the clipping code was never run.
    EXPECT_GT(cube->partial_face_count, 0);
    EXPECT_GT(cube->visible_face_count, 0);
    sys3d_object_transform(cube, camera);
    sys3d_object_project(cube);
    sys3d_object_draw(f->pixels, slot, cube, 0, 0);
    EXPECT_TRUE(f->guards_intact());
    sys3d_scene_release(&scene);
}

TEST(Render3d, TexturedCubeThroughThePipelineMatchesTheReference) {
    TestFrame f(160, 120, 0);
    TestTexture tex(32, 32, checker);
    sys3d_camera_set_near(2, 500);
    sys3d_camera_set_far(2, 2000);
    sys3d_set_draw_callback(2, draw_textured);
    render_cube(&f, 2, &tex.pic);

    std::string actual = ppm_bytes(f);
    // Written before the read below, so an updating run compares the new picture with itself.
    if (std::getenv("TV_UPDATE_REFERENCE")) test::write_file(REFERENCE.string(), actual);
    std::string expected = test::read_file(REFERENCE.string());
    ASSERT_EQ(expected.size(), actual.size()) << "missing reference " << REFERENCE;
    int32_t differing = 0;
    // The header for 160 x 120 is 15 bytes long, a multiple of three, so each later step of three
    // bytes is exactly one pixel and the sum counts pixels, not channels. The size check above
    // keeps both strings in range here.
    for (size_t i = 0; i < actual.size(); i += 3) differing += actual.compare(i, 3, expected, i, 3) != 0;
    if (differing) test::write_file(std::string(TV_BUILD_DIR) + "/textured_cube_actual.ppm", actual);
    EXPECT_EQ(differing, 0);
}

TEST(Render3d, FourChannelsDrawAtOnce) {
    TestFrame single(160, 120, 0);
    TestTexture tex(32, 32, checker);
    sys3d_set_draw_callback(0, draw_textured);
    render_cube(&single, 0, &tex.pic);
    TestFrame frames[4];
    for (int32_t slot = 0; slot < 4; ++slot) {
        sys3d_camera_set_near(slot, 500);
        sys3d_camera_set_far(slot, 2000);
        sys3d_set_draw_callback(slot, draw_textured);
    }
    std::vector<std::thread> threads;
    for (int32_t slot = 0; slot < 4; ++slot)
        threads.emplace_back([&frames, &tex, slot] { render_cube(&frames[slot], slot, &tex.pic); });
    for (std::thread& t : threads) t.join();
    for (const TestFrame& f : frames) EXPECT_TRUE(f.store == single.store);
}

TEST(Render3d, SceneFilesLoadFromTheDatFolder) {
    test::TempFolder dir;
    std::filesystem::create_directories("dat/models");
    ASSERT_EQ(sys3d_scene_write("dat/models/shapes.3d", {sys3d_mesh_cube(1), sys3d_mesh_grid(2, 2, 1)}), 0);
    Scene3D scene;
    sys3d_scene_load(test::dat("models\\shapes.3d"), &scene);
    ASSERT_EQ(scene.object_count, 2);
    // Six sides of two triangles for the cube, and 2 x 2 cells of two triangles for the grid.
    EXPECT_EQ(scene.objects[0].face_count, 12);
    EXPECT_EQ(scene.objects[1].face_count, 8);
    EXPECT_STREQ(scene.name, "models\\shapes.3d");
    sys3d_scene_release(&scene);
    EXPECT_EQ(sys3d_scene_write("no/such/folder/x.3d", {}), -1);
}

} // namespace
} // namespace tv
