// The host's copy of the emulated PC's text screen: the teletype output caught at each video-service
// interrupt, the text page at B800 merged over it at every render, and its drawing into the frame.
#pragma once

#include <cstdint>

namespace tv {

constexpr int32_t PCEMU_TEXT_CELLS = 16384;
constexpr int32_t PCEMU_TEXT_COLUMNS = 80;
constexpr int32_t PCEMU_TEXT_ROWS = 25;
constexpr int32_t PCEMU_CELL_PIXELS = 6;  // the grid of the drawn text
constexpr int32_t PCEMU_GLYPHS_TOP = 320; // the characters start this far down
constexpr int32_t PCEMU_TEXT_FONT = 1;    // compiled-in bitmap font

struct PcemuText {
    uint8_t cells[PCEMU_TEXT_CELLS]; // one character a cell, 80 used per row
    uint8_t column, row;             // the teletype cursor
};
extern PcemuText PCEMU_TEXT;

// Spaces everywhere, the cursor at the top left.
void pcemu_text_clear();
// The video service by AH as it is raised: 0 logs the mode, 2 moves the cursor, 0x0E writes AL.
void pcemu_text_capture(uint8_t ah, uint8_t al, uint8_t dl, uint8_t dh);
// Every non-zero character of the 80 x 25 page (character, attribute pairs) replaces its cell.
void pcemu_text_merge(const uint8_t* page);
// The cell grid in black at (6c, 6r) and the characters 32..127 at (6c, 320 + 6r), clipped to the frame.
void pcemu_text_draw(uint32_t* frame);

} // namespace tv
