// What the parts of picblur share: the bank (lists, loading, uses, browsing), the render stages, the
// input and the parameter lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/file_names.h"
#include "modules/picture/picblur/picblur.h"

namespace tv {

namespace picblur {
// Bytes each row's fitted picture can hold, and what it holds: the entry and its generation (-1: stale).
extern int64_t fitted_capacity[PICBLUR_ROWS];
struct FittedKey {
    int32_t entry;
    uint32_t generation;
};
extern FittedKey fitted_key[PICBLUR_ROWS];
} // namespace picblur

// Shows the entry on the row, as a selection does, but also while an earlier one is pending.
void picblur_show(PicblurState* st, int32_t index);

// Bank (engine thread, except acquire, which runs in the render).
void picblur_bank_free();
void picblur_read_list(std::string_view prefix, uint8_t group, uint8_t on_use, int32_t depth);
bool picblur_load_entry(const DatName& path, int32_t index, uint8_t on_use);
// A "load" parameter line; false when it adds no entry because it names no picture or its picture
// does not load.
bool picblur_load_line(std::string_view value);
// The row's fitted pictures, (re)allocated to the largest size any entry needs.
void picblur_fitted_alloc();
void picblur_fitted_ensure();
// Takes a use of the shown entry when it is on use; false when it cannot be loaded (error picture).
bool picblur_acquire(PicblurState* st);
void picblur_release(PicblurState* st);
void picblur_unload_entry(PicblurEntry* e);
// Left Alt+W (step 1) or Left Alt+Q (step -1) on a row showing a browse entry.
void picblur_browse_step(PicblurState* st, int32_t step);
// The entry index nearest to the shown one upward (direction 1) or downward (-1) in the row's
// group, or -1.
int32_t picblur_step_in_group(const PicblurState* st, int32_t direction);

// Command 11: the panel over the template and the rows' previews; the release of the previews.
void picblur_panel(PicblurState* st, ModuleCall* call);
void picblur_panel_release();

// Render stages.
void picblur_render(ModuleCall* call, PicblurState* st);
// The zoomed copy of the shown entry in the row's fitted picture; false when it cannot be made.
bool picblur_zoom(int32_t row, PicblurState* st, int32_t sc);
void picblur_fire(uint32_t* work);
void picblur_flash(uint32_t* work);
void picblur_cut(const uint32_t* work, uint32_t* out, const PicblurState* st);

void picblur_input(ModuleCall* call, PicblurState* st);
void picblur_save(ModuleCall* call, const PicblurState* st);
void picblur_parse(ModuleCall* call, PicblurState* st);

} // namespace tv
