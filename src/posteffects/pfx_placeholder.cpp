#include "posteffects/pfx_placeholder.h"

#include <atomic>

#include "base/log.h"

namespace tv {

namespace {
enum Stage { ST_CHAIN, ST_INPUT, ST_TICK, ST_MAPS, ST_TRIANGULATION, ST_COMBOS, ST_COMBO_COMMAND, ST_COMBO_STORE, ST_COUNT };
std::atomic<bool> LOGGED[ST_COUNT];

void not_built(Stage stage, const char* what) {
    if (!LOGGED[stage].exchange(true)) log("> posteffects < %s not built yet", what);
}

void maps() {
    not_built(ST_MAPS, "the maps and tables are");
}
} // namespace

void pfx_render(ModuleCall*) {
    not_built(ST_CHAIN, "the effect chain is");
}
void pfx_input(ModuleCall*) {
    not_built(ST_INPUT, "the input handling is");
}
bool pfx_tick_before_generators(ModuleCall*) {
    not_built(ST_TICK, "the morph, scroll and autochange of the tick are");
    return false;
}

void pfx_fill_grey3() {
    maps();
}
void pfx_alloc_lens_twirl_maps() {
    maps();
}
void pfx_build_twirl_map(int32_t, int32_t, int32_t, float) {
    maps();
}
void pfx_build_lens_map(int32_t, int32_t, int32_t, float) {
    maps();
}
void pfx_load_fonts() {
    maps();
}
void pfx_fill_row_offset() {
    maps();
}
void pfx_load_emboss_light() {
    maps();
}
void pfx_build_absdiff_table() {
    maps();
}
void pfx_alloc_buffers() {
    maps();
}
void pfx_build_block_tables() {
    maps();
}
void pfx_load_offset_maps() {
    maps();
}
void pfx_build_zoom_map(int32_t, int32_t) {
    maps();
}

int32_t pfx_tri_init(int32_t, int32_t, int32_t, int32_t, int32_t) {
    not_built(ST_TRIANGULATION, "the vectorize triangulation is");
    return 0;
}
void pfx_tri_release() {
    not_built(ST_TRIANGULATION, "the vectorize triangulation is");
}

void combo_clear_all() {
    not_built(ST_COMBOS, "combos are");
}
void combo_load_all() {
    not_built(ST_COMBOS, "combos are");
}
void combo_command(ModuleCall*) {
    not_built(ST_COMBO_COMMAND, "combo commands are");
}

int32_t combo_stored_count() {
    not_built(ST_COMBO_STORE, "the combo store is");
    return 0;
}
int32_t combo_stored_slot(int32_t) {
    not_built(ST_COMBO_STORE, "the combo store is");
    return -1;
}

} // namespace tv
