// v_bmove: an animated data picture. 512 small blocks race from left to right and light up in a wave
// that runs through them, blocks of one speed are joined by lines, a panel near the bottom shows rows
// of random hexadecimal digits from which pieces are picked and highlighted, the picked pieces scroll
// up a text log at the top left and marks of their lengths gather across the frame. With only_hex the
// picture is the text log on black.
//
// The blocks, the text log and the hexadecimal rows are module-wide (one lock keeps two rows that
// show the module memory-safe); each row keeps its own marks.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t BMOVE_BLOCKS = 512;
constexpr int32_t BMOVE_MARK_ROWS = 720;
constexpr int32_t BMOVE_LOG_LINES = 64;
constexpr int32_t BMOVE_LINE_CHARS = 256; // the terminator included
constexpr int32_t BMOVE_HEX_ROWS = 10;
constexpr int32_t BMOVE_MAX_HEX_COLS = BMOVE_LINE_CHARS - 1;

struct BmoveState {
    int32_t panel_y;                   // the panel covers panel_y - 201 .. panel_y - 65
    int32_t wave;                      // grows by a quarter of the tick time
    int32_t mark_len[BMOVE_MARK_ROWS]; // characters of the mark on each frame row
    int32_t mark_pos;                  // row offset of the next marks (kept below 720)
    int32_t hex_cols;                  // characters per hexadecimal row, at most 255
    int32_t hex_rows;
    uint8_t only_hex;
};

struct BmoveBlock {
    float x, y;
    int32_t w, h;
    float speed; // the block moves 0.5 x speed pixels per ms
    uint8_t red;
};

extern BmoveBlock BMOVE_BLOCK[BMOVE_BLOCKS];
extern char BMOVE_LOG[BMOVE_LOG_LINES][BMOVE_LINE_CHARS]; // line 63 newest
extern char BMOVE_HEX[BMOVE_HEX_ROWS][BMOVE_LINE_CHARS];

void v_bmove_dispatch(uint8_t command, ModuleCall* call);

// One pick of a hexadecimal row of hex_cols characters: the length n (8 .. hex_cols - 2) and the start b
// (0 .. hex_cols - n - 1), drawn in this order from the calling thread's generator. False, drawing
// nothing, while hex_cols is 9 or less.
bool bmove_pick(int32_t hex_cols, int32_t* n, int32_t* b);
// The links between blocks of one column band and one speed band (for the benchmark and the render).
void bmove_draw_links(uint32_t* frame);

} // namespace tv
