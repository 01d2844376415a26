// The live control screen's pictures: the drawn ones come from the show's data ("tarvelin\gui\live\"),
// the rest are made here: the effect name boxes of the pipeline page in bitmap font 0, the hue and key
// colour strips of the master panel from the mixer's hue wheel. A drawn picture that is missing or of
// another size is replaced by a blank one of the expected size (logged once), so every widget always
// has its picture.
#pragma once

#include <cstdint>

#include "gfx/picture.h"
#include "posteffects/pfx_settings.h"

namespace tv {

struct LivePictures {
    Picture view_strip;   // 640 x 8, under the preview
    Picture view_tabs;    // 476 x 18: the selected look in rows 0..8, the normal one in 9..17
    Picture markers;      // 77 x 11: the 11 x 11 pointer marker of each pointer set 0..6
    Picture info_tabs;    // 152 x 14: selected above normal, with the dividers between the tabs
    Picture channel_tabs; // 318 x 16
    Picture page_tabs;    // 196 x 64: one band of 16 rows per channel
    Picture row_tabs;     // 284 x 16
    Picture fixed_step[2], monoscope[2], saving[2], logo[2]; // off, on
    Picture snapshot, state;                                 // 17 x 16, the animations' bases
    Picture deco[2];                                         // 24 x 17
    Picture quit;                                            // 24 x 17
    Picture fps_graph;                                       // 80 x 31, the graph's empty look
    Picture pipe_in, pipe_out, pipe_mark;                    // 8-bit, 0 transparent
    Picture combo_marks;                                     // 8-bit 9 x 7: delete left, right, none
    Picture autochange;                                      // 64 x 24, key colour (128, 128, 128)
    Picture hue_strip;                                       // 40 x 32
    Picture key_strip;                                       // 16 x 32
};
extern LivePictures LIVE_PICS;

// The pipeline page's name box of each effect: the label in bitmap font 0, 9 pixels high, as wide as
// the text and 3 pixels.
struct EffectNamePicture {
    Picture normal, lit;
    int32_t width;
};
extern EffectNamePicture LIVE_EFFECT_NAMES[PFX_EFFECT_COUNT];

constexpr int32_t EFFECT_BOX_HEIGHT = 9;

// Loads and makes them all (the cell font must be loaded); frees them.
void live_pictures_load();
void live_pictures_release();
// A drawn picture by name, or a blank one of kind and size when the file is missing or does not fit.
void live_picture_load(const char* name, Picture* out, uint8_t kind, int32_t width, int32_t height);
// The strip of hue wheel colours (row 0 the top, the highest value), width x height.
void live_hue_strip(Picture* out, int32_t width, int32_t height);
// The strip row at which a vertical slider of height rows shows value v of 0..max.
int32_t live_strip_row(int32_t v, int32_t max, int32_t height);

} // namespace tv
