// slider: the pictures of one of 36 banks shown one after another, each for a set time and then
// faded into the next, in list order or in a random order kept per row. Banks are chosen with the
// keys 0..9 and A..Z; knobs and the controller's touch-pad change the timing.
//
// slider\list.txt names the banks ("<key> <folder> <show_ms> <fade_ms> [rand]"), and each bank's
// folder slider\<folder>\ lists its pictures in its own list.txt. The names of the files a bank reads
// passed the file layer's gate when their lines were read. A row loads the pictures it
// shows into its own state while it renders. With the GUI shown, each bank has a 36 x 27
// thumbnail (kept beside its first picture under dat/) and the current row an 80 x 60 preview.
#pragma once

#include <cstdint>

#include "base/file_names.h"
#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t SLIDER_BANKS = 36; // keys '0'..'9', then 'A'..'Z'
constexpr int32_t SLIDER_MAX_PICTURES = 2048;
constexpr int32_t SLIDER_ROWS = 4;
constexpr int32_t SLIDER_TEXT = 130;

struct SliderBank {
    char key;                 // the bank's key as the list gives it, upper case
    uint8_t has_pictures;     // the folder list gave at least one picture
    char folder[SLIDER_TEXT]; // folder under slider\ (at most 129 characters)
    int32_t count;            // pictures of the bank
    int32_t first;            // list index of its first picture; the others follow it
    int32_t show_ms;          // time a picture stands alone
    int32_t fade_ms;          // time of the fade into the next picture
    uint8_t fade_mode;        // 0 crossfade, 1 saturating add fade, 2 keyed crossfade
    uint8_t random;           // random order ("rand")
    DatName list;             // "slider\<folder>\list.txt"
    DatName thumb_name;       // the first picture's name ending "_t.tga"
    Picture thumb;            // 36 x 27, or no pixels
};

struct SliderPicture {
    uint8_t bank;
    DatName file;               // "slider\<folder>\<file>", at most SLIDER_TEXT characters
    int32_t order[SLIDER_ROWS]; // random-order entry per row, first the picture's own list index
};

struct SliderState {
    int32_t bank;          // current bank, -1 none
    int32_t time;          // position in the bank's cycle, ms
    int32_t drift;         // milliseconds added each tick (touch-pad x)
    int32_t slot_offset;   // slots added to the slot number (touch-pad y)
    int32_t paused;        // the time stands still
    Picture current;       // the picture of the current slot, fitted to the frame
    int32_t current_index; // list index held in current, -1 none
    Picture next;          // the picture of the following slot
    int32_t next_index;    // list index held in next, -1 none
    uint8_t centre;        // tall pictures centred instead of panning
};

void slider_dispatch(uint8_t command, ModuleCall* call);

// The slide timing of a bank for a row's time: the slot shown (after the offset), the slot that
// follows it, the position d inside the slot's period and the fade level 0..255 (0 while the picture
// stands alone).
struct SliderTiming {
    int32_t slot, next_slot, d, level;
};
SliderTiming slider_timing(const SliderBank& bank, int32_t time, int32_t slot_offset);
// The tick's time step: time + step, wrapped into the bank's cycle (a time below 0 counts back from
// the cycle's end).
int32_t slider_advance(const SliderBank& bank, int32_t time, int32_t step);

namespace slider {
extern SliderBank banks[SLIDER_BANKS];
extern SliderPicture pictures[SLIDER_MAX_PICTURES];
extern int32_t picture_count;
// Each row's 80 x 60 preview, written while the GUI is shown and the row is the current one.
extern uint32_t previews[SLIDER_ROWS][80 * 60];
extern uint8_t preview_made[SLIDER_ROWS];
} // namespace slider

} // namespace tv
