// poemviz: a poem as a cloud of words floating in 3D space. Every word is rendered once as its own
// small TrueType picture and given a position; each frame the cloud is turned about three axes, moved
// by slow sine motions and projected, and the words are drawn with depth-dependent size and
// brightness, consecutive words joined by thin white lines. The poems come from poemviz\list.txt (the
// text list format of banner), their fonts from fonts\.
#pragma once

#include <cstdint>
#include <vector>

#include "base/module_call.h"
#include "gfx/picture.h"
#include "modules/picture/banner/text_list.h"

namespace tv {

constexpr int32_t POEM_WORD_CHARS = 1024; // characters kept of one word

struct PoemWord {
    uint16_t* text;  // the word's 16-bit characters, with a terminating zero
    int32_t length;  // characters of text
    Picture picture; // 8-bit rendering of the word
    float x, y, z;   // position in the cloud, each -512..512
};

struct PoemEntry {
    TextEntry text;
    PoemWord* words; // in text order
    int32_t word_count;
};

// The row state: the poem shown (entry) and whether it is drawn; its start time, typing time and
// position are stored and not read by the render. Then the motion of the cloud.
struct PoemvizState : TextShow {
    float angle1, angle2, angle3; // turn angles of the frame (radians)
    float cam_x, cam_y, cam_z;    // cloud offset of the frame
    float zoom;                   // projection zoom of the frame
    int32_t level;                // brightness of the nearest words
    int32_t zoom_base, zoom_period, zoom_amp;
    int32_t near_depth, far_depth; // depth range in which words are drawn
    int32_t x_base, x_period, x_amp;
    int32_t y_base, y_period, y_amp;
    int32_t z_base, z_period, z_amp;
    int32_t a1_const, a1_period, a1_amp, a1_spin;
    int32_t a2_const, a2_period, a2_amp, a2_spin;
    int32_t a3_const, a3_period, a3_amp, a3_spin;
    int32_t scale; // word size factor in 1/128
};

extern PoemEntry POEMS[TEXT_ENTRIES];
extern int32_t POEM_COUNT;

void poemviz_dispatch(uint8_t command, ModuleCall* call);
// Command 11: the panel over the state template.
void poemviz_panel(ModuleCall* call, PoemvizState* st);
// The motion fields back to their reset values, the spins kept; the position unset.
void poemviz_motion_reset(PoemvizState* st);

// Splits 16-bit text into words (ending at code 19, blank, ',' or '.'; characters after the last of
// them form no word), each cut to POEM_WORD_CHARS characters.
std::vector<std::vector<uint16_t>> poemviz_split(const uint16_t* text, int32_t count);
// A word's place on the screen for the frame's angles, offsets and zoom.
struct PoemPlace {
    float tx, ty, tz;
    int32_t sx, sy;
};
PoemPlace poemviz_place(const PoemvizState* st, float x, float y, float z);
// The frame's angles, offsets and zoom at show time t.
void poemviz_motion(PoemvizState* st, int32_t t);
// Keys '1' and '2': the words placed again along a random walk, or each at random.
void poemviz_scatter(PoemEntry* poem, bool walk);
// The poem's words from its loaded text, each rendered and placed along a random walk from the middle;
// once the font fails to open, the words after it are placed without being rendered.
void poemviz_words_make(PoemEntry* poem);
// Releases the poem's words and their pictures.
void poemviz_words_free(PoemEntry* poem);

// The render into the frame of a row; the row's work picture receives each scaled word.
void poemviz_render(uint32_t* frame, int32_t row, PoemvizState* st);
bool poemviz_work_alloc();
void poemviz_work_free();

} // namespace tv
