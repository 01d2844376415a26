// Fuzz target: a .3d scene file. A loaded scene is drawn into a small frame through the whole object
// path (cull, transform, project, clip, sort, draw), once textured from afar and once filled from
// close by, so that whatever the loader lets through is also what the renderer meets.
#include <cstdint>
#include <vector>

#include "base/mem.h"
#include "base/startup_state.h"
#include "fuzz_target.h"
#include "gfx/matrix3d.h"
#include "gfx/pipeline3d.h"
#include "gfx/scene3d.h"
#include "gfx/tri_textured.h"
#include "gfx/triangle.h"

namespace {

constexpr int32_t W = 160, H = 120;
std::vector<uint32_t> FRAME;
std::vector<uint32_t> TEXELS(16 * 16);
tv::Picture TEXTURE{};

void draw_textured(void* user, int32_t slot, tv::Face3D* face) {
    tv::gfx_tri_textured(static_cast<uint32_t*>(user), slot, face);
}

void draw_filled(void* user, int32_t slot, tv::Face3D* face) {
    static const tv::Rgb colour{200, 100, 50};
    tv::gfx_tri_fill(static_cast<uint32_t*>(user), slot, face, &colour);
}

void draw_scene(tv::Scene3D* scene, int32_t slot, float z, float angle) {
    float camera[16];
    tv::sys3d_mat_identity(camera);
    for (int32_t i = 0; i < scene->object_count; ++i) {
        tv::Object3D* object = &scene->objects[i];
        tv::sys3d_object_set_texture(object, &TEXTURE);
        tv::sys3d_mat_identity(object->matrix);
        tv::sys3d_mat_translate(object->matrix, 0, 0, z);
        tv::sys3d_mat_rotate_y(object->matrix, angle);
        tv::sys3d_mat_rotate_x(object->matrix, angle / 2);
        tv::sys3d_object_cull(slot, object, camera);
        tv::sys3d_object_transform(object, camera);
        tv::sys3d_object_project(object);
        tv::sys3d_object_draw(FRAME.data(), slot, object, 0, 0);
    }
}

void scene3d_init() {
    tv::FRAME_WIDTH = W;
    tv::FRAME_HEIGHT = H;
    FRAME.assign(size_t(W) * (H + 1), 0);
    for (size_t i = 0; i < TEXELS.size(); ++i) TEXELS[i] = uint32_t(i * 0x010203u);
    TEXTURE = tv::Picture{tv::PIC_32, 16, 16, reinterpret_cast<uint8_t*>(TEXELS.data()), nullptr, nullptr, 0};
    for (int32_t slot = 0; slot < 2; ++slot) {
        tv::sys3d_camera_set_near(slot, 10);
        tv::sys3d_camera_set_far(slot, 4000);
    }
    tv::sys3d_set_draw_callback(0, draw_textured);
    tv::sys3d_set_draw_callback(1, draw_filled);
}

void scene3d_one(const uint8_t* data, size_t size) {
    tv::Scene3D scene;
    // The cost told from the counts is what a load then takes; a file refused by its counts never loads.
    const int64_t cost = tv::sys3d_scene_bytes(data, size);
    const int64_t before = tv::MEM_TOTAL.load();
    const bool loaded = tv::sys3d_scene_parse(data, size, "fuzz.3d", &scene) == 0;
    tv::fuzz::fuzz_check(!loaded || tv::MEM_TOTAL.load() - before == cost,
                         "a load takes the cost its counts tell");
    if (loaded) {
        draw_scene(&scene, 0, 800, 0.7f);
        draw_scene(&scene, 1, 20, 2.1f);
    }
    tv::fuzz::fuzz_check(scene.object_count >= 0, "object count not negative");
    tv::sys3d_scene_release(&scene);
    tv::fuzz::fuzz_check(scene.object_count == 0 && scene.objects == nullptr, "a released scene is empty");
}

} // namespace

TV_FUZZ_TARGET(scene3d, scene3d_init, scene3d_one);
