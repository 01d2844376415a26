// What the parts of slider share: the bank lists, the render, the input and the parameter lines.
#pragma once

#include "modules/picture/slider/slider.h"

namespace tv {

// Reads the bank list and each bank's folder list; with the GUI shown, the banks' thumbnails.
void slider_read_banks();
void slider_free_banks();
// The list index of the picture the row shows for slot s of the bank.
int32_t slider_slot_picture(const SliderBank& bank, int32_t s, int32_t row);
// A new random order of the bank for the row, keeping the picture at slot s.
void slider_shuffle(const SliderBank& bank, int32_t s, int32_t row);

void slider_tick(ModuleCall* call, SliderState* st);
void slider_render(ModuleCall* call, SliderState* st);
void slider_input(ModuleCall* call, SliderState* st);
void slider_save(ModuleCall* call, const SliderState* st);
void slider_parse(ModuleCall* call, SliderState* st);
// Selects bank b when it has pictures and is not the current one: the row starts it from its first
// picture.
void slider_select_bank(SliderState* st, int32_t b);
// Command 11: the panel over the state template.
void slider_panel(ModuleCall* call, SliderState* st);
// Frees the row's pictures and forgets which they were.
void slider_drop_pictures(SliderState* st);

} // namespace tv
