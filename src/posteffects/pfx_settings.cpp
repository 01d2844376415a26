/*
 * Holds the state the posteffect channels share and fills records with their starting values. Both
 * default routines zero the whole record first and then set what must not be 0, so a new field
 * starts at 0 unless it is listed.
 */
#include "posteffects/pfx_settings.h"

#include <cstring>

#include "base/startup_state.h"

namespace tv {

// Null until a record is assigned, so test an entry before using it.
PfxSettings* PFX_CHANNEL[PFX_CHANNELS] = {};
PfxSettings PFX_EDIT = {};
PfxRuntime PFX_RUNTIME[PFX_CHANNELS] = {};
int32_t PFX_LENS_LEVEL = 64;
int32_t PFX_TWIRL_LEVEL = 64;
std::atomic<uint8_t> PFX_PANEL_REFRESH{0};
std::atomic<uint8_t> PFX_PIPELINE_CHANGED{0};
int32_t PFX_GENS_ALL = 0;

void pfx_settings_clear_caches(PfxSettings* s) {
    s->zoom_map_size = -1;
    s->emboss_built_level = -1;
    s->emboss_built_x = -1;
    s->emboss_built_y = -1;
    s->offset_built_level = -1;
    s->offset_built_map = -1;
    s->offset_built_antialias = -1;
}

void pfx_settings_defaults(PfxSettings* s) {
    std::memset(s, 0, sizeof *s);
    s->allfx = 1;
    s->zoom = 1;
    s->zoom2x_pos_x = FRAME_WIDTH / 2;
    s->zoom2x_pos_y = FRAME_HEIGHT / 2;
    s->zoom2x_mouse = 1;
    s->mosaic = 1;
    s->vectorize_level = 200;
    s->vectorize_type = 1;
    s->blur_size = 1;
    s->trashhold_level = 128;
    s->high_color_r = s->high_color_g = s->high_color_b = 255;
    s->posterize_level = 64;
    s->red_level = s->green_level = s->blue_level = 255;
    s->emboss_level = 127;
    s->offset_antialias = 1;
    s->offset_level = 255;
    s->gausian_size = 32;
    s->countour_step = 64;
    s->gapper_xfd = 1;
    s->gapper_frames = 8;
    // Kept equal to gapper_frames, so the count in use matches the setting from the start.
    s->gapper_frames_now = 8;
    s->gamma_level = 128;
    s->saturation_level = 64;
    s->plane3d_angle_control = 2;
    s->kaleido_size = 256;
    s->plane3d_angle_x = s->plane3d_angle_y = s->plane3d_angle_z = 256;
    s->plane3d_scale = 64;
    s->stretch_level = 128;
    // Must follow the memset: a cache left at 0 would claim a table built for level 0 or map 0.
    pfx_settings_clear_caches(s);
    for (Generator& g : s->gen) gen_clear(&g);
    // All zeros would name effect 0 in every place; this makes order a valid permutation.
    for (int i = 0; i < PFX_EFFECT_COUNT; ++i) s->order[i] = i;
}

void pfx_runtime_defaults(PfxRuntime* r) {
    std::memset(r, 0, sizeof *r);
    r->autochange_time = 1;
    // 0 is a real cycle position, so -1 stands for none yet.
    r->autochange_index = -1;
    r->morph_length = 5;
}

} // namespace tv
