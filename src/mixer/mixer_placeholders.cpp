#include "mixer/mixer_placeholders.h"

#include <atomic>
#include <cstring>

#include "core/frames.h"
#include "core/log.h"
#include "core/startup_state.h"

namespace tv {

namespace {
enum PlaceholderId {
    PH_CUT_MESH,
    PH_FX_ALLOC,
    PH_KEYS_ROUTE,
    PH_LOGO,
    PH_CUT,
    PH_OVERLAY,
    PH_PFX_SWAP,
    PH_PFX_PANEL,
    PH_COUNT
};
std::atomic<bool> LOGGED[PH_COUNT];

void not_built(PlaceholderId id, const char* what) {
    if (!LOGGED[id].exchange(true)) log("> mixer < %s is not built yet", what);
}
} // namespace

void mixer_cut_mesh_init() {
    not_built(PH_CUT_MESH, "the scene-cut mesh");
}
void mixer_fx_alloc() {
    not_built(PH_FX_ALLOC, "the overlay effects");
}
void keys_route() {
    not_built(PH_KEYS_ROUTE, "key routing");
}
void mixer_logo_tick(uint8_t) {
    not_built(PH_LOGO, "the logo show");
}
void mixer_logo_render(uint8_t) {
    not_built(PH_LOGO, "the logo show");
}
void mixer_stage_cut_snapshot() {}
void mixer_stage_overlay_snapshots() {}
void mixer_stage_scene_cut() {
    not_built(PH_CUT, "the scene cuts");
}
void mixer_stage_overlays() {
    not_built(PH_OVERLAY, "the overlay effects");
}
void mixer_pfx_copy_settings(int32_t, int32_t) {
    not_built(PH_PFX_SWAP, "copying posteffect settings between channels");
}
void mixer_pfx_panel_refresh() {
    not_built(PH_PFX_PANEL, "the posteffects panel refresh");
}

} // namespace tv
