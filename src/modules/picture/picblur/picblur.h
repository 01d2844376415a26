// picblur: one picture of a module-wide picture bank on a channel, run through a persistence blur.
// Every frame the picture (panned, zoomed, shaken, or an animated GIF frame placed on black) is
// blended into the row's work frame, which keeps what earlier frames left; the work frame can be
// smeared upward like fire and inverted, and goes to the channel frame through a colour cut.
//
// The bank is read at init from pictures\<picblur_dir>\list.txt and the lists it includes. An entry is
// resident (loaded at init, registered under the group "picblur"), loaded on use (measured at init,
// loaded by the first row that shows it and freed when the last row leaves it; GIFs always), or a
// folder of JPEG files browsed one file at a time. Rows share the bank; everything else a row needs
// is in its row state or in the per-row arrays below.
#pragma once

#include <cstdint>

#include "base/file_names.h"
#include "base/module_call.h"
#include "gfx/gif.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t PICBLUR_MAX_ENTRIES = 1024;
constexpr int32_t PICBLUR_ROWS = 4;
constexpr int32_t PICBLUR_TEXT = 128;       // name, path and folder: at most 127 characters
constexpr int32_t PICBLUR_ALIAS = 32;       // alias: at most 31 characters
constexpr int32_t PICBLUR_LIST_DEPTH = 16;  // lists included inside included lists, at most
constexpr int32_t PICBLUR_LIST_READS = 256; // lists read in one load of the bank, at most

struct PicblurEntry {
    uint8_t browse;       // a folder of JPEG files (list line "<browse>")
    uint8_t gif;          // an animated GIF (its path holds ".gif")
    uint8_t group;        // from the list that named it (top list 0)
    uint8_t on_use;       // pixels exist only while use_count > 0
    Picture picture;      // for a GIF: kind 2 and the logical screen size, no pixels
    GifFile* gif_source;  // the opened GIF
    Picture** gif_frames; // the decoded frames while a GIF entry is loaded
    int32_t gif_frame_count;
    char bank; // bank letter, upper case
    char name[PICBLUR_TEXT];
    // The names below passed the file layer's gate when the entry's line was read; at most
    // PICBLUR_TEXT - 1 characters, as the entry's texts.
    DatName path; // loads the entry on use
    char alias[PICBLUR_ALIAS];
    DatName folder; // a browse entry's folder
    int32_t browse_index;
    int32_t use_count; // rows holding a use; changed by atomic steps under the entry's guard
    // The picture the registry shows for a browse entry (its first file): a browse step never frees
    // its pixels; freeing the bank does.
    Picture registered;
    // Grows each time the entry's picture is replaced, so that a row's fitted copy is rebuilt.
    uint32_t generation;
};

// The row state: the host copies it in at attach and hands it to every later command of the row.
struct PicblurState {
    int32_t pic;              // the shown entry
    uint8_t gif_mode;         // the shown entry is a GIF
    uint8_t group;            // picture steps stay inside it
    uint8_t pending;          // a picture was selected and not rendered yet; further selections wait
    uint8_t holds_use;        // this row holds one use of the shown on-use entry
    uint8_t load_failed;      // loading on use failed: the error picture until the next selection
    float pos_x, pos_y;       // 0..1: pan position of a picture, centre of a GIF frame
    int32_t shift_size;       // subtracted from both coordinates
    int32_t rand_size;        // shake range
    int32_t rot_size;         // orbit radius
    float rot_pos;            // orbit angle (radians)
    uint8_t blur;             // 0..127: weight of the old work frame
    uint8_t blur_flash;       // one step more source weight (blend-table form)
    uint8_t fire;             // smear the work frame upward before each blend
    uint8_t flash;            // invert the work frame after each blend
    uint8_t color_cut;        // 0..7, index into CUT_MASKS
    uint8_t color_cut_type;   // 0 raise low bits, 1 clear low bits, 2 threshold
    uint8_t color_cut_rand;   // a random cut 0..3 each frame
    uint8_t red, green, blue; // channel switches of cut types 0 and 1
    uint8_t rescale_8bit;
    int32_t scale; // zoom 0..255 of pictures larger than the frame; 255 unscaled
    int32_t cached_scale, cached_pic;
    uint8_t cached_row;
    uint8_t scale_anim;
    int32_t scale_anim_min;
    int32_t anim_scale;
    uint8_t anim_running;
    int32_t scale_anim_time; // ms, 2..99999
    int32_t anim_start;
    float gif_pos;
    int32_t gif_frame;
    int32_t gif_speed;
};

void picblur_dispatch(uint8_t command, ModuleCall* call);

// Selects an entry for the row: refused (false) while a selection is pending; otherwise the row's use
// of its shown entry is released first.
bool picblur_select(PicblurState* state, int32_t index);

// The module-wide items, shared by every row.
namespace picblur {
extern PicblurEntry entries[PICBLUR_MAX_ENTRIES];
extern int32_t entry_count;
extern const uint8_t CUT_MASKS[8];
// Per row: the size of the picture as last shown, the work frame, the fitted or zoomed copy.
extern int32_t kept_width[PICBLUR_ROWS], kept_height[PICBLUR_ROWS];
extern uint32_t* work[PICBLUR_ROWS];
extern Picture fitted[PICBLUR_ROWS];
} // namespace picblur

} // namespace tv
