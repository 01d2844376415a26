// The Launchpad's lights: note-ons for the grid and the scene column, controllers 104..111 for the
// mode buttons, each colour sent with the flags 0x0C.
#include <cstdint>
#include <string>

#include "base/log.h"
#include "control/launchpad.h"
#include "control/launchpad_parts.h"
#include "os/midi.h"

namespace tv {

// The first index is the mode, the second normally the scene. The records' selection view, and
// launchpad_show_pad for samples and records, use just entries 0 and 1 of the second index. In
// 0x13 red is 3 and green is 1; launchpad_led adds the flags when sending.
const uint8_t LP_BRIGHT[LP_SIZE][LP_SIZE] = {
    {0x03, 0x03, 0x30, 0x30, 0x33, 0x33, 0x13, 0x13}, {0x03, 0x03, 0x30, 0x30, 0x33, 0x33, 0x13, 0x13},
    {0x02, 0x02, 0x20, 0x20, 0x13, 0x13, 0x33, 0x33}, {0x02, 0x02, 0x20, 0x20, 0x13, 0x13, 0x33, 0x33},
    {0x13, 0x31, 0x20, 0x20, 0x13, 0x13, 0x33, 0x33}, {0x13, 0x31, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32},
    {0x13, 0x31, 0x22, 0x22, 0x11, 0x11, 0x00, 0x00}, {0x02, 0x02, 0x20, 0x20, 0x13, 0x13, 0x33, 0x33},
};
// Same indexing, for pads that are filled but not selected.
const uint8_t LP_DIM[LP_SIZE][LP_SIZE] = {
    {0x01, 0x01, 0x10, 0x10, 0x11, 0x11, 0x22, 0x22}, {0x01, 0x01, 0x10, 0x10, 0x11, 0x11, 0x22, 0x22},
    {0x01, 0x01, 0x10, 0x10, 0x12, 0x12, 0x11, 0x11}, {0x01, 0x01, 0x10, 0x10, 0x12, 0x12, 0x11, 0x11},
    {0x11, 0x11, 0x10, 0x10, 0x12, 0x12, 0x11, 0x11}, {0x11, 0x11, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}, {0x01, 0x01, 0x10, 0x10, 0x12, 0x12, 0x11, 0x11},
};
const uint8_t LP_MODE_COLOUR[LP_SIZE] = {0x13, 0x31, 0x33, 0x30, 0x03, 0x13, 0x23, 0x30};

namespace {

// 0 while no output is open. The cursor and grid state is still kept then, and just the messages
// are dropped.
MidiHandle LP_OUT = 0;

// Packs the three bytes with the status lowest. Row 2, column 3 in colour 0x13 is note 35 with
// velocity 0x1F, sent as 0x1F2390.
void send(uint32_t status, uint32_t data1, uint32_t data2) {
    if (LP_OUT) midi_out_short(LP_OUT, status | data1 << 8 | data2 << 16);
}

bool records_mode(uint8_t mode) {
    return mode >= LP_MODE_RECORDS1 && mode <= LP_MODE_RECORDS3;
}

// Whether the pad is the cursor of the current slot, as the grid shows it.
bool pad_selected(int32_t column, int32_t row) {
    const uint8_t mode = LP_MODE, s = launchpad_scene();
    // A redraw marks no cursor in these two modes, so their filled pads are all dim in scene 0.
    if (mode == LP_MODE_RECORDS2 || mode == LP_MODE_RECORDS3) return false;
    const int32_t slot = launchpad_slot();
    // Sources and combos store the cursor row with its page. Row 2 pressed in scene 3 is kept as
    // 10 in slot 1, so scene 2, which shares that slot, does not show it as selected.
    const int32_t page_row = mode <= LP_MODE_COMBOS ? row + 8 * (s % 2) : row;
    return LP_GRID.cursor_col[mode][slot] == column && LP_GRID.cursor_row[mode][slot] == page_row;
}

} // namespace

bool launchpad_open_output(int32_t port) {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    std::string error;
    // The previous output is closed first, so its handle is not lost when LP_OUT is overwritten.
    launchpad_close_output();
    LP_OUT = midi_out_open(port, &error);
    if (!LP_OUT)
        log("> midi < the Launchpad's output %d does not open: %s; going on without it", port, error.c_str());
    return LP_OUT != 0;
}

void launchpad_close_output() {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    if (LP_OUT) midi_out_close(LP_OUT);
    LP_OUT = 0;
}

// Column 8 addresses the scene button of the row. A negative row selects the mode button, whose
// controller number is 104 + column.
void launchpad_led(int32_t column, int32_t row, uint8_t colour) {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    if (row < 0)
        send(0xB0, 104 + column, colour | 0x0C);
    else
        send(0x90, row * 16 + column, colour | 0x0C);
}

void launchpad_leds_off() {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    // Runs through column 8 to darken the scene buttons as well.
    for (int32_t row = 0; row < LP_SIZE; ++row)
        for (int32_t column = 0; column <= LP_SIZE; ++column) send(0x90, row * 16 + column, 0);
    for (int32_t c = 104; c <= 111; ++c) send(0xB0, c, 0);
}

void launchpad_show_mode_row() {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    for (int32_t m = 0; m < LP_SIZE; ++m) launchpad_led(m, -1, m == LP_MODE ? LP_MODE_COLOUR[m] : 0);
}

void launchpad_show_scenes() {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    const uint8_t s = launchpad_scene();
    for (int32_t row = 0; row < LP_SIZE; ++row) launchpad_led(8, row, row == s ? LP_BRIGHT[LP_MODE][s] : 0);
}

void launchpad_show_grid() {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    const uint8_t mode = LP_MODE, s = launchpad_scene();
    // These modes draw no pads, so the grid lights stay as they were.
    if (mode == 2 || mode == LP_MODE_MIXER) return;
    for (int32_t row = 0; row < LP_SIZE; ++row) {
        for (int32_t column = 0; column < LP_SIZE; ++column) {
            uint8_t colour = 0;
            if (launchpad_pad_filled(column, row)) {
                // In the selection view the colour tells whether the record is marked for the
                // random launch; the cursor plays no part.
                if (records_mode(mode) && s != 0)
                    colour = LP_GRID.toggles[mode][row][column] ? LP_BRIGHT[mode][1] : LP_DIM[mode][0];
                else
                    colour = pad_selected(column, row) ? LP_BRIGHT[mode][s] : LP_DIM[mode][s];
            }
            launchpad_led(column, row, colour);
        }
    }
}

void launchpad_show_pad(int32_t column, int32_t row) {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    const uint8_t mode = LP_MODE, s = launchpad_scene();
    const int32_t slot = launchpad_slot();
    // References into the grid: the old cursor is read through them to repaint its pad, and
    // assigning to them moves the cursor. The old pad therefore has to be repainted first.
    uint8_t& cursor_col = LP_GRID.cursor_col[mode][slot];
    uint8_t& cursor_row = LP_GRID.cursor_row[mode][slot];
    if (mode == LP_MODE_SOURCES || mode == LP_MODE_COMBOS) {
        const int32_t page = s % 2;
        // The old cursor may lie on the page that is not showing. A stored row of 10 is page 1,
        // row 2; repainting it while page 0 shows would change the light of an unrelated pad.
        if (cursor_col != LP_NO_CURSOR && cursor_row / 8 == page) {
            const int32_t old_row = cursor_row % 8;
            launchpad_led(cursor_col, old_row,
                          launchpad_pad_filled(cursor_col, old_row) ? LP_DIM[mode][s] : 0);
        }
        cursor_col = static_cast<uint8_t>(column);
        cursor_row = static_cast<uint8_t>(row + 8 * page);
        // Comes after the old pad is dimmed, so pressing the selected pad again leaves it bright.
        launchpad_led(column, row, LP_BRIGHT[mode][s]);
        return;
    }
    if (mode != LP_MODE_SAMPLES && !records_mode(mode)) return;
    const int32_t view = s != 0 ? 1 : 0; // 1: the records' selection view
    auto toggled = [mode](int32_t c, int32_t r) { return records_mode(mode) && LP_GRID.toggles[mode][r][c]; };
    if (cursor_col != LP_NO_CURSOR) {
        const bool plain =
            !launchpad_pad_filled(cursor_col, cursor_row) || (view && !toggled(cursor_col, cursor_row));
        launchpad_led(cursor_col, cursor_row, plain ? LP_DIM[mode][0] : LP_DIM[mode][view]);
    }
    // Presses in any scene but 0 leave the cursor alone, so marking records does not move the
    // launch cursor.
    if (!view) {
        cursor_col = static_cast<uint8_t>(column);
        cursor_row = static_cast<uint8_t>(row);
    }
    // press_grid has already flipped the mark, so a record that was just unmarked is drawn dim and
    // a newly marked one bright.
    const bool dim = records_mode(mode) && view && !toggled(column, row);
    launchpad_led(column, row, dim ? LP_DIM[mode][view] : LP_BRIGHT[mode][view]);
}

uint8_t launchpad_refresh_wanted() {
    return LP_REFRESH_REQUEST.load();
}

void launchpad_refresh() {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    launchpad_show_mode_row();
    launchpad_show_scenes();
    launchpad_show_grid();
    // Cleared under the lock that launchpad_pad holds when it raises the flag, so a mode or scene
    // change cannot slip in between the drawing and the clearing and be lost.
    LP_REFRESH_REQUEST = 0;
}

} // namespace tv
