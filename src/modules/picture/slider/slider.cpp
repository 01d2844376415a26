/*
 * Joins the slider's parts into one constant table and passes each command with it to the shared
 * picture-module dispatcher. Data lives in two places: bank lists, thumbnails and random orders
 * are global, while a SliderState holds a row's time and its loaded pictures. So release frees the
 * shared part, and detach and reattach deal with the pictures of one state.
 */
#include "modules/picture/slider/slider.h"

#include "modules/picture/pic_module.h"
#include "modules/picture/slider/slider_parts.h"

namespace tv {

using namespace slider;

namespace {

SliderState TEMPLATE{};

void defaults(SliderState* st) {
    *st = SliderState{};
    // Index 0 is a real bank and a real picture, so "none" has to be -1.
    st->bank = -1;
    st->current_index = st->next_index = -1;
}

// Row 1 takes row 0's random order.
void swap_rows() {
    for (int32_t i = 0; i < picture_count; ++i) pictures[i].order[1] = pictures[i].order[0];
}

void reset(int32_t) {
    defaults(&TEMPLATE);
}

// The row's state was copied onto another row, which now owns these pixels: this row loads its
// pictures again.
void reattach(SliderState* st) {
    // Cleared without gfx_pic_free, which would free pixels the other row now uses.
    st->current = st->next = Picture{};
    st->current_index = st->next_index = -1;
}

constexpr PicModule<SliderState> MODULE{.name = "slider",
                                        .state = &TEMPLATE,
                                        .init = slider_read_banks,
                                        .reset = reset,
                                        .release = slider_free_banks,
                                        .swap_rows = swap_rows,
                                        .tick = slider_tick,
                                        .input = slider_input,
                                        .render = slider_render,
                                        .save = slider_save,
                                        .parse = slider_parse,
                                        .detach = slider_drop_pictures,
                                        .reattach = reattach,
                                        .panel = slider_panel};

} // namespace

void slider_dispatch(uint8_t command, ModuleCall* call) {
    pic_module_dispatch(MODULE, command, call);
}

} // namespace tv
