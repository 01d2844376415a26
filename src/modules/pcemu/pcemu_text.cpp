/*
 * Keeps a character grid of the emulated PC's screen and paints it into a frame. Two sources fill
 * the same cells: teletype writes, caught one video-service call at a time, which move a shared
 * cursor and can scroll the grid, and the text page, whose non-zero characters overwrite what the
 * teletype left. Drawing reads its characters from the grid alone, so merged text shows at the
 * next draw.
 */
#include "modules/pcemu/pcemu_text.h"

#include <cstring>

#include "base/log.h"
#include "base/startup_state.h"
#include "gfx/bitmap_font.h"
#include "gfx/shapes.h"
#include "modules/pcemu/pcemu_core.h"

namespace tv {

PcemuText PCEMU_TEXT;

namespace {

// Cursor positions can point past the buffer (rows beyond 204): such a cell is not there.
uint8_t* cell_at(uint32_t row, uint32_t column) {
    uint32_t at = row * PCEMU_TEXT_COLUMNS + column;
    if (at < uint32_t(PCEMU_TEXT_CELLS)) return &PCEMU_TEXT.cells[at];
    pcemu_note(PCEMU_NOTE_TEXT_BOUNDS, "> ms-dos < text positions past the host's 16384 cells are ignored");
    return nullptr;
}

void teletype(uint8_t al) {
    PcemuText& t = PCEMU_TEXT;
    if (al == 13) {
        t.column = 0;
        ++t.row;
    } else if (al == 8) {
        if (t.column) --t.column;
        if (uint8_t* c = cell_at(t.row, t.column)) *c = ' ';
    } else {
        if (uint8_t* c = cell_at(t.row, t.column)) *c = al;
        // Column 79 wraps to 0 and moves on to the next row; a cursor placed past the right edge
        // is folded back too, so 100 becomes 21.
        t.column = uint8_t((t.column + 1) % PCEMU_TEXT_COLUMNS);
        if (t.column == 0) ++t.row;
    }
    // Reaching row 25 moves rows 1 to 24 up by one, 1920 bytes. The two ranges overlap, which
    // memmove allows and memcpy does not.
    if (t.row == PCEMU_TEXT_ROWS) {
        std::memmove(t.cells, t.cells + PCEMU_TEXT_COLUMNS, (PCEMU_TEXT_ROWS - 1) * PCEMU_TEXT_COLUMNS);
        std::memset(t.cells + (PCEMU_TEXT_ROWS - 1) * PCEMU_TEXT_COLUMNS, ' ', PCEMU_TEXT_COLUMNS);
        t.row = PCEMU_TEXT_ROWS - 1;
    }
}

} // namespace

void pcemu_text_clear() {
    std::memset(PCEMU_TEXT.cells, ' ', sizeof PCEMU_TEXT.cells);
    PCEMU_TEXT.column = PCEMU_TEXT.row = 0;
}

void pcemu_text_capture(uint8_t ah, uint8_t al, uint8_t dl, uint8_t dh) {
    switch (ah) {
    case 0x00: log("mode: %x", al); break;
    case 0x02:
        PCEMU_TEXT.column = dl;
        PCEMU_TEXT.row = dh;
        break;
    case 0x0E: teletype(al); break;
    default: break;
    }
}

void pcemu_text_merge(const uint8_t* page) {
    for (int32_t i = 0; i < PCEMU_TEXT_COLUMNS * PCEMU_TEXT_ROWS; ++i)
        if (page[2 * i]) PCEMU_TEXT.cells[i] = page[2 * i];
}

void pcemu_text_draw(uint32_t* frame) {
    const Rgb black{0, 0, 0};
    const int32_t step = PCEMU_CELL_PIXELS;
    // Runs over the whole buffer rather than 25 rows, since cell_at also accepts lower rows; the
    // frame height ends the loop.
    for (int32_t i = 0; i < PCEMU_TEXT_CELLS; ++i) {
        int32_t c = i % PCEMU_TEXT_COLUMNS, r = i / PCEMU_TEXT_COLUMNS;
        // Both the cell and its character lie below the frame from here on.
        if (step * r >= FRAME_HEIGHT) break;
        uint8_t ch = PCEMU_TEXT.cells[i];
        if (ch < 32 || ch > 127) continue;
        gfx_rect(frame, step * c, step * r, step * c + step - 1, step * r + step - 1, &black);
        if (PCEMU_GLYPHS_TOP + step * r < FRAME_HEIGHT)
            font_printf(frame, step * c, PCEMU_GLYPHS_TOP + step * r, PCEMU_TEXT_FONT, "%c", ch);
    }
}

} // namespace tv
