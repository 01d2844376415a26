/*
 * Turns controller messages into launcher actions: launchpad_pad decodes a message as a mode
 * change, a scene change or a pad press, and press_grid acts on the press according to LP_MODE and
 * that mode's scene. Mode and scene changes just raise LP_REFRESH_REQUEST, while an accepted press
 * redraws its pad at once. Scripts and stored combos are left in the request globals to be picked
 * up; samples and combo resets are carried out directly. launchpad_init has to run first, because
 * the zeroed grid would otherwise read as cursors on pad 0.
 */
#include "control/launchpad.h"

#include "base/frames.h"
#include "base/log.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "control/launchpad_parts.h"
#include "control/media_slots.h"
#include "control/midi_hooks.h"
#include "gfx/picture_ops.h"

namespace tv {

uint8_t LP_MODE = 0;
LaunchpadGrid LP_GRID;
std::atomic<uint8_t> LP_REFRESH_REQUEST{0};
LaunchRequest LP_SOURCE_REQUEST;
LaunchRequest LP_COMBO_REQUEST;
LaunchRequest LP_RECORD_REQUEST;
int32_t LAUNCHPAD_DEVICE = -1;

namespace {

bool records_mode(uint8_t mode) {
    return mode >= LP_MODE_RECORDS1 && mode <= LP_MODE_RECORDS3;
}

// The number of a combos pad: 0 resets the row's posteffects, n > 0 is the n-th stored combo.
int32_t combo_number(int32_t column, int32_t row) {
    // Odd scenes show the second page of 64. Scene 3, row 2, column 5 gives (2 + 8) * 8 + 5 = 85.
    return (row + 8 * (launchpad_scene() % 2)) * 8 + column;
}

void request(LaunchRequest* r, int32_t row, const std::string& script, int32_t combo) {
    r->pending = 1;
    r->row = row;
    r->script = script;
    r->combo = combo;
}

void press_grid(int32_t column, int32_t row) {
    const uint8_t mode = LP_MODE, s = launchpad_scene();
    // The eight scenes are four target rows with two pages each: scene 5 is row 2, page 1.
    const int32_t target_row = s / 2;
    switch (mode) {
    case LP_MODE_SOURCES: {
        const LaunchpadPad& pad = LP_GRID.pads[s % 2][row][column];
        if (!pad.filled) return;
        launchpad_show_pad(column, row);
        request(&LP_SOURCE_REQUEST, target_row, pad.script, -1);
        return;
    }
    case LP_MODE_COMBOS: {
        const int32_t n = combo_number(column, row);
        // Number 0 passes even when no combos are stored, so the reset pad keeps working.
        if (n > MIDI_HOOKS.combo_count()) return;
        launchpad_show_pad(column, row);
        if (n == 0)
            MIDI_HOOKS.pfx_reset(target_row);
        else
            request(&LP_COMBO_REQUEST, target_row, std::string(), MIDI_HOOKS.combo_slot(n));
        return;
    }
    case LP_MODE_SAMPLES: {
        const LaunchpadPad& pad = LP_GRID.pads[LP_MODE_SAMPLES][row][column];
        if (row * 8 + column >= LP_GRID.sample_count || pad.sample < 0) return;
        launchpad_show_pad(column, row);
        LaunchpadSample& sample = LP_GRID.samples[pad.sample];
        // Sample n uses media slot n + 4. The flag picks stop or run and is flipped afterwards, so
        // the next press does the opposite.
        if (sample.playing)
            media_stop(pad.sample + 4);
        else
            media_run(pad.sample + 4);
        sample.playing ^= 1;
        return;
    }
    default: break;
    }
    if (!records_mode(mode)) return;
    const LaunchpadPad& pad = LP_GRID.pads[mode][row][column];
    if (!pad.filled) return;
    // Outside scene 0 a press marks the record for launchpad_launch_random instead of launching
    // it. The flip comes before launchpad_show_pad, which reads the mark to choose the colour.
    if (s != 0) LP_GRID.toggles[mode][row][column] ^= 1;
    launchpad_show_pad(column, row);
    if (MIX_FRAME) gfx_clear(MIX_FRAME);
    if (s == 0) request(&LP_RECORD_REQUEST, -1, pad.script, -1);
}

// Every table empty, every cursor none.
void grid_clear() {
    LaunchpadGrid& g = LP_GRID;
    for (int32_t a = 0; a < LP_SIZE; ++a) {
        g.scene[a] = 0;
        for (int32_t b = 0; b < LP_SIZE; ++b) {
            g.cursor_col[a][b] = g.cursor_row[a][b] = LP_NO_CURSOR;
            for (int32_t c = 0; c < LP_SIZE; ++c) {
                g.pads[a][b][c] = LaunchpadPad{0, std::string(), -1};
                g.toggles[a][b][c] = 0;
                g.names[a][b][c].clear();
            }
        }
    }
    for (LaunchpadSample& sample : g.samples) sample = LaunchpadSample{};
    g.record_count = g.sample_count = 0;
}

} // namespace

// Recursive because functions that hold it call others that take it again, as launchpad_init does
// with launchpad_led.
std::recursive_mutex& launchpad_lock() {
    static std::recursive_mutex lock;
    return lock;
}

uint8_t launchpad_scene() {
    return LP_GRID.scene[LP_MODE % LP_SIZE];
}

// Scenes 2k and 2k + 1 share a cursor slot. The first records mode has one slot for all its
// scenes, so its cursor is the same in the launch and selection views.
int32_t launchpad_slot() {
    return LP_MODE == LP_MODE_RECORDS1 ? 0 : launchpad_scene() / 2;
}

bool launchpad_pad_filled(int32_t column, int32_t row) {
    // This check also makes a cursor of LP_NO_CURSOR (255) read as an unfilled pad.
    if (column < 0 || column >= LP_SIZE || row < 0 || row >= LP_SIZE) return false;
    const uint8_t mode = LP_MODE, s = launchpad_scene();
    switch (mode) {
    case LP_MODE_SOURCES: return LP_GRID.pads[s % 2][row][column].filled;
    case LP_MODE_COMBOS: return combo_number(column, row) <= MIDI_HOOKS.combo_count();
    case LP_MODE_SAMPLES: return row * 8 + column < LP_GRID.sample_count;
    default: return records_mode(mode) && LP_GRID.pads[mode][row][column].filled;
    }
}

void launchpad_init() {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    log("> midi < launch pad init");
    for (int32_t row = 0; row < LP_SIZE; ++row)
        for (int32_t column = 0; column < LP_SIZE; ++column) launchpad_led(column, row, 0);
    LP_MODE = 0;
    grid_clear();
    for (LaunchRequest* r : {&LP_SOURCE_REQUEST, &LP_COMBO_REQUEST, &LP_RECORD_REQUEST}) *r = LaunchRequest{};
    launchpad_show_mode_row();
    launchpad_show_scenes();
    // Has to follow grid_clear, which would wipe whatever the list had put on the pads.
    launchpad_read_list();
}

void launchpad_pad(int32_t status, int32_t data1, int32_t data2) {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    if (status == 0xB0 && data1 >= 104 && data1 <= 111) {
        LP_MODE = static_cast<uint8_t>(data1 - 104);
        LP_REFRESH_REQUEST = 1;
        return;
    }
    // A press is a note-on with velocity 127; releases and other velocities are dropped. Notes up
    // to 127 keep the row within 0..7.
    if (status != 0x90 || data2 != 127 || data1 < 0 || data1 > 127) return;
    const int32_t row = data1 / 16, column = data1 % 16;
    if (column == 8) {
        LP_GRID.scene[LP_MODE % LP_SIZE] = static_cast<uint8_t>(row);
        LP_REFRESH_REQUEST = 1;
        return;
    }
    if (column & 8) return;
    press_grid(column, row);
}

void launchpad_launch_random() {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    if (LP_GRID.record_count <= 0) return;
    auto chosen = [](int32_t mode, int32_t row, int32_t column) {
        return LP_GRID.pads[mode][row][column].filled && LP_GRID.toggles[mode][row][column];
    };
    int32_t n = 0;
    for (int32_t mode = LP_MODE_RECORDS1; mode <= LP_MODE_RECORDS3; ++mode)
        for (int32_t row = 0; row < LP_SIZE; ++row)
            for (int32_t column = 0; column < LP_SIZE; ++column) n += chosen(mode, row, column);
    if (n == 0) return;
    // The second scan repeats the order of the first and counts k down on marked pads alone, since
    // && skips the decrement for the rest. With n = 3 and k = 1, the second marked pad is
    // launched.
    int32_t k = rand_next() % n;
    for (int32_t mode = LP_MODE_RECORDS1; mode <= LP_MODE_RECORDS3; ++mode)
        for (int32_t row = 0; row < LP_SIZE; ++row)
            for (int32_t column = 0; column < LP_SIZE; ++column)
                if (chosen(mode, row, column) && k-- == 0)
                    return request(&LP_RECORD_REQUEST, -1, LP_GRID.pads[mode][row][column].script, -1);
}

void launchpad_shutdown() {
    std::lock_guard<std::recursive_mutex> hold(launchpad_lock());
    // The lights go off while the output is still open; once it is closed, send drops every
    // message.
    if (LAUNCHPAD_DEVICE != -1) {
        launchpad_leds_off();
        launchpad_close_output();
        LAUNCHPAD_DEVICE = -1;
    }
    // The pads' scripts and samples go with the device: a later start reads its list into an empty
    // grid.
    grid_clear();
}

} // namespace tv
