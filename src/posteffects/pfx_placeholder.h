// Stand-ins for the parts of the posteffects that are not built yet. Each does nothing visible and
// logs once, per stage, that the stage is not built yet: the chain applies no effect, the maps and
// tables stay empty, no combo is loaded.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

// The effect chain over the call record's frame.
void pfx_render(ModuleCall* call);
// Key and controller changes of single settings.
void pfx_input(ModuleCall* call);
// The tick's combo morph, SHIFT scroll and autochange; true when the tick ends before the generators.
bool pfx_tick_before_generators(ModuleCall* call);

// Maps and tables built at initialisation, and the zoom map the command lines build.
void pfx_fill_grey3();
void pfx_alloc_lens_twirl_maps();
void pfx_build_twirl_map(int32_t channel, int32_t width, int32_t height, float factor);
void pfx_build_lens_map(int32_t channel, int32_t width, int32_t height, float factor);
void pfx_load_fonts();
void pfx_fill_row_offset();
void pfx_load_emboss_light();
void pfx_build_absdiff_table();
void pfx_alloc_buffers();
void pfx_build_block_tables();
void pfx_load_offset_maps();
void pfx_build_zoom_map(int32_t channel, int32_t amount);

// The VECTORIZE triangulation: 1 when set up, 0 when it could not be.
int32_t pfx_tri_init(int32_t points, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void pfx_tri_release();

// The combo slots: all cleared, and loaded from the combo files.
void combo_clear_all();
void combo_load_all();
// One combo command line (the call's line) for the posteffects of the call's row.
void combo_command(ModuleCall* call);
// The number of stored combos, and the slot of the n-th of them (counted from 1), or -1.
int32_t combo_stored_count();
int32_t combo_stored_slot(int32_t n);
// The number of stored combos, and the slot of the n-th of them (counted from 1), or -1.
int32_t combo_stored_count();
int32_t combo_stored_slot(int32_t n);

} // namespace tv
